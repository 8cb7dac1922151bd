// SPDX-License-Identifier: GPL-3.0-or-later
// The window's core, compiled to WebAssembly, as the page calls it: one
// function per window event, each returning the event's effects in order,
// and the plot's changed pixels.
import createEngine from './engine/kennlinien_engine.mjs';
import { assetBytes } from './assets.js';

/**
 * @typedef {{ write: string, text: string } | { error: string } | { slider: number }
 *   | { circuit: boolean } | { close: true } | { announce: string }} Effect
 */

/**
 * What carries out effects, a method for each kind, called in the effects'
 * order: the slider's step calls them straight from the engine's numbers.
 * @typedef {object} EffectSink
 * @property {(display: string, text: string) => void} writeText
 * @property {(text: string) => void} reportError
 * @property {(position: number) => void} moveSlider
 * @property {(shown: boolean) => void} showCircuit
 * @property {() => void} close
 * @property {(sentence: string) => void} announce
 */

/**
 * @typedef {object} Font
 * @property {number} px    character height in pixels; 0: the parent's
 * @property {boolean} bold
 */

/**
 * @typedef {object} Control
 * @property {string} name
 * @property {'panel'|'groupBox'|'plot'|'circuit'|'slider'|'label'|'radioGroup'|'display'|'button'} kind
 * @property {string} parent   "" for the client area
 * @property {number} left
 * @property {number} top
 * @property {number} width
 * @property {number} height
 * @property {string} caption  "&" marks the access key
 * @property {string} accessKey  the letter "&" marks, lower case; "" for none
 * @property {Font} font
 * @property {string} colour   "#rrggbb"
 * @property {string} accessibleName
 * @property {string} accessibleDescription
 * @property {''|'close'|'retry'} glyph
 */

/**
 * @typedef {object} Layout
 * @property {string} title
 * @property {number} clientWidth
 * @property {number} clientHeight
 * @property {number} innerBorder
 * @property {number} levels
 * @property {number} sliderMax
 * @property {number} sliderSingleStep
 * @property {number} sliderPageStep
 * @property {number} sliderThumbLength  the thumb's length along the channel
 * @property {number} sliderTickLength   the tick marks' length below the channel
 * @property {number[]} sliderPixels  the thumb's pixel offset for each value, as the core rounds it
 * @property {number[]} sliderValues  the value for each pixel offset of the thumb's travel
 * @property {{ x: number, inset: number }[]} sliderTicks  the tick marks: column, rows left free
 *   at the channel's end (1 for the first and the last, else 2)
 * @property {number} buttonGlyphSize
 * @property {number} displayCaptionSpacing
 * @property {number} subscriptInset
 * @property {number} subscriptDrop
 * @property {{ columns: number, left: number, columnStep: number, top: number, rowStep: number,
 *   width: number, height: number }} levelCells
 * @property {{ window: Font, display: Font, displayCaption: Font }} fonts
 * @property {{ window: string, display: string, displayText: string, text: string }} colours
 * @property {Control[]} controls
 * @property {string[]} focusOrder
 */

/**
 * @typedef {object} ChangedPixels
 * @property {ImageData} image  the whole plot, kept up to date by the engine
 * @property {number} left      the rectangle of `image` that changed
 * @property {number} top
 * @property {number} width
 * @property {number} height
 * @property {Int32Array} rects  the few rectangles that hold the changed pixels,
 *   four numbers each: left, top, width, height
 */

export class Core {
  /** @param {import('./engine/kennlinien_engine.mjs').Engine} engine */
  constructor(engine) {
    this.engine = engine;
    /** @type {Map<string, number>} texts handed to the engine, kept for the run */
    this.strings = new Map();
    /** @type {string[]} the displays' names by their numbers */
    this.displayNames = [];
    /**
     * The engine's RGBA copy of the plot, wrapped without a copy; wrapped
     * again only when it moves or the engine's memory grows (which detaches
     * the old buffer).
     * @type {ImageData | null}
     */
    this.plotImage = null;
    /**
     * The core's answers to key presses, by the press: the answer depends
     * on the press alone (the layout table does not change), and every key
     * on the page asks, the slider's too.
     * @type {Map<number, string>}
     */
    this.accessKeys = new Map();
    this.utf8 = new TextDecoder();
  }

  /**
   * Loads the engine from the page's asset "engine"; its code compiles in
   * the browser's background threads.
   */
  static async load() {
    const module = await WebAssembly.compile(await assetBytes('engine'));
    /** @type {import('./engine/kennlinien_engine.mjs').Engine} */
    const engine = await new Promise((resolve, reject) => {
      createEngine({
        // The compiled module is instantiated with the glue's imports (a
        // failure there fails the load); the module's own file name is never
        // looked up.
        instantiateWasm: (imports, receive) => {
          WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), reject);
          return {};
        },
        locateFile: (file) => file,
      }).then(resolve, reject);
    });
    return new Core(engine);
  }

  /**
   * A C string of the text in the engine's memory; each text is allocated
   * once (the page uses a separator or two).
   * @param {string} text
   */
  cString(text) {
    let pointer = this.strings.get(text);
    if (pointer === undefined) {
      const size = this.engine.lengthBytesUTF8(text) + 1;
      pointer = this.engine._malloc(size);
      this.engine.stringToUTF8(text, pointer, size);
      this.strings.set(text, pointer);
    }
    return pointer;
  }

  /**
   * @param {number} pointer a JSON text returned by the engine
   * @returns {Effect[]}
   */
  effects(pointer) {
    return JSON.parse(this.engine.UTF8ToString(pointer));
  }

  /** @returns {Layout} */
  layout() {
    return JSON.parse(this.engine.UTF8ToString(this.engine._kl_layout()));
  }

  /** @param {string} separator */
  start(separator) {
    return this.effects(this.engine._kl_start(this.cString(separator)));
  }

  /**
   * @param {number} itemIndex
   * @param {string} separator
   */
  level(itemIndex, separator) {
    return this.effects(this.engine._kl_level(itemIndex, this.cString(separator)));
  }

  /**
   * The slider's step, its effects handed to `sink` one by one as they come:
   * they cross from the engine as numbers (kl_slider_step), not as a text to
   * parse, since it is the most frequent event.
   * @param {number} position
   * @param {string} separator
   * @param {EffectSink} sink
   */
  slider(position, separator, sink) {
    const e = this.engine;
    const at = e._kl_slider_step(position, this.cString(separator)) >> 2;
    const texts = e._kl_step_texts();
    const heap = e.HEAP32;
    // The texts lie one after another: read as one text and cut, where each
    // byte is a character (the numbers and the sentence in ASCII); else one
    // by one.
    const count = heap[at];
    const last = at + 1 + 5 * (count - 1);
    const bytes = count > 0 ? heap[last + 3] + heap[last + 4] : 0;
    const all = bytes > 0 ? this.utf8.decode(e.HEAPU8.subarray(texts, texts + bytes)) : '';
    const oneByteEach = all.length === bytes;
    const text = (/** @type {number} */ p) => (oneByteEach
      ? all.slice(heap[p + 3], heap[p + 3] + heap[p + 4])
      : e.UTF8ToString(texts + heap[p + 3], heap[p + 4]));
    for (let i = 0, p = at + 1; i < count; ++i, p += 5) {
      switch (heap[p]) {
        case 0: sink.writeText(this.displayName(heap[p + 1]), text(p)); break;
        case 1: sink.reportError(text(p)); break;
        case 2: sink.moveSlider(heap[p + 2]); break;
        case 3: sink.showCircuit(true); break;
        case 4: sink.showCircuit(false); break;
        case 5: sink.close(); break;
        case 6: sink.announce(text(p)); break;
        default: throw new Error(`unknown effect ${heap[p]}`);
      }
    }
  }

  /**
   * A display's name as the engine writes it, asked once.
   * @param {number} display
   */
  displayName(display) {
    let name = this.displayNames[display];
    if (name === undefined) {
      name = this.engine.UTF8ToString(this.engine._kl_display_name(display));
      this.displayNames[display] = name;
    }
    return name;
  }

  newDiagram() {
    return this.effects(this.engine._kl_new_diagram());
  }

  circuitButton() {
    return this.effects(this.engine._kl_circuit_button());
  }

  circuitClick() {
    return this.effects(this.engine._kl_circuit_click());
  }

  quit() {
    return this.effects(this.engine._kl_quit());
  }

  /**
   * The name of the button a key press activates by its access key, as the
   * core decides; "" for none.
   * @param {{ letter: string, alt: boolean, otherModifier: boolean, focusTakesText: boolean,
   *   repeat: boolean }} press  `letter`: the key's letter, "" for another key
   */
  accessKey(press) {
    const code = press.letter.length === 1 ? press.letter.charCodeAt(0) : 0;
    const flags = (press.alt ? 8 : 0) | (press.otherModifier ? 4 : 0) | (press.focusTakesText ? 2 : 0)
      | (press.repeat ? 1 : 0);
    const key = code * 16 + flags;
    let name = this.accessKeys.get(key);
    if (name === undefined) {
      name = this.engine.UTF8ToString(this.engine._kl_access_key(code, Number(press.alt),
        Number(press.otherModifier), Number(press.focusTakesText), Number(press.repeat)));
      this.accessKeys.set(key, name);
    }
    return name;
  }

  /**
   * The circuit picture the core draws, as an image at a device pixel ratio.
   * @param {number} ratio
   * @returns {ImageData}
   */
  circuitPicture(ratio) {
    const pixels = this.engine._kl_circuit_picture(ratio);
    const width = this.engine._kl_circuit_width();
    const height = this.engine._kl_circuit_height();
    const bytes = new Uint8ClampedArray(this.engine.HEAPU8.buffer, pixels, width * height * 4);
    return new ImageData(new Uint8ClampedArray(bytes), width, height);
  }

  /**
   * A button glyph the core draws, at a device pixel ratio.
   * @param {'close'|'retry'|'fullScreen'} kind
   * @param {number} ratio
   * @returns {ImageData}
   */
  glyph(kind, ratio) {
    const pixels = this.engine._kl_glyph({ close: 0, retry: 1, fullScreen: 2 }[kind], ratio);
    const side = this.engine._kl_glyph_side();
    const bytes = new Uint8ClampedArray(this.engine.HEAPU8.buffer, pixels, side * side * 4);
    return new ImageData(new Uint8ClampedArray(bytes), side, side);
  }

  /**
   * A column of the page's own, one layout pixel wide from row `top` to row
   * `bottom`, in device pixels at a device pixel ratio: one stroke wide, as
   * the core draws its lines.
   * @param {number} x
   * @param {number} top
   * @param {number} bottom
   * @param {number} ratio
   */
  strokeColumn(x, top, bottom, ratio) {
    const e = this.engine;
    const y = e._kl_edge(top, ratio);
    return { x: e._kl_stroke_start(x, ratio), y, width: e._kl_stroke_width(ratio),
      height: e._kl_edge(bottom + 1, ratio) - y };
  }

  plotSize() {
    return { width: this.engine._kl_plot_width(), height: this.engine._kl_plot_height() };
  }

  /**
   * The plot draws at this device pixel ratio from now on.
   * @param {number} ratio
   */
  setDeviceScale(ratio) {
    this.engine._kl_set_device_scale(ratio);
  }

  /**
   * The plot's device pixels that changed since the last call, or null;
   * all of them with `everything`.
   * @param {boolean} [everything]
   * @returns {ChangedPixels | null}
   */
  takeChanged(everything = false) {
    const e = this.engine;
    const pixels = e._kl_take_changed(everything ? 1 : 0);
    const rect = e._kl_changed_rect() >> 2;
    const heap = e.HEAP32;
    const width = heap[rect + 2];
    const height = heap[rect + 3];
    if (!pixels || width <= 0 || height <= 0) return null;
    let image = this.plotImage;
    // Not shared: the engine runs without threads.
    const buffer = /** @type {ArrayBuffer} */ (e.HEAPU8.buffer);
    const w = e._kl_plot_device_width();
    const h = e._kl_plot_device_height();
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== pixels
        || image.width !== w || image.height !== h) {
      image = new ImageData(new Uint8ClampedArray(buffer, pixels, w * h * 4), w, h);
      this.plotImage = image;
    }
    const list = e._kl_changed_rects() >> 2;
    const rects = heap.subarray(list + 1, list + 1 + 4 * heap[list]);
    return { image, left: heap[rect], top: heap[rect + 1], width, height, rects };
  }
}
