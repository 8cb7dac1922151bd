// SPDX-License-Identifier: GPL-3.0-or-later
// The types of the WebAssembly engine's module (build-web/engine/
// kennlinien_engine.mjs, made by scripts/web.sh), as the page uses it: the
// C functions of web/bindings/web_core.h with a leading underscore, pointers
// as numbers, and the helpers for strings and memory. Written by
// web/tools/engine_interface.py from web_core.h; do not edit by hand:
//   python3 web/tools/engine_interface.py types web/bindings/web_core.h \
//     --write web/page/engine/kennlinien_engine.d.mts

export interface Engine {
  _kl_start(separator: number): number;
  _kl_level(itemIndex: number, separator: number): number;
  _kl_slider(position: number, separator: number): number;
  _kl_slider_step(position: number, separator: number): number;
  _kl_step_texts(): number;
  _kl_display_name(display: number): number;
  _kl_new_diagram(): number;
  _kl_circuit_button(): number;
  _kl_circuit_click(): number;
  _kl_quit(): number;
  _kl_slider_position(): number;
  _kl_circuit_shown(): number;
  _kl_plot_width(): number;
  _kl_plot_height(): number;
  _kl_set_device_scale(factor: number): void;
  _kl_plot_device_width(): number;
  _kl_plot_device_height(): number;
  _kl_take_changed(everything: number): number;
  _kl_changed_rect(): number;
  _kl_changed_rects(): number;
  _kl_circuit_picture(factor: number): number;
  _kl_circuit_width(): number;
  _kl_circuit_height(): number;
  _kl_glyph(which: number, factor: number): number;
  _kl_glyph_side(): number;
  _kl_stroke_width(factor: number): number;
  _kl_stroke_start(p: number, factor: number): number;
  _kl_edge(p: number, factor: number): number;
  _kl_access_key(letter: number, alt: number, otherModifier: number, focusTakesText: number, repeat: number): number;
  _kl_layout(): number;
  _malloc(size: number): number;
  UTF8ToString(pointer: number, maxBytes?: number): string;
  stringToUTF8(text: string, pointer: number, maxBytes: number): void;
  lengthBytesUTF8(text: string): number;
  HEAPU8: Uint8Array;
  HEAP32: Int32Array;
}

export interface EngineOptions {
  wasmBinary?: Uint8Array;
  instantiateWasm?: (imports: WebAssembly.Imports,
    receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object;
  locateFile?: (path: string) => string;
  print?: (text: string) => void;
  printErr?: (text: string) => void;
}

export default function createEngine(options: EngineOptions): Promise<Engine>;
