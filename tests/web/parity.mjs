// SPDX-License-Identifier: GPL-3.0-or-later
// The parity run's record as the native runner wrote it (parity_runner:
// native.json and one file of RGBA pixels per checkpoint), and the comparison
// of what the page shows with it: the first display text, slider position or
// circuit state that differs, and the first pixel that differs; and the
// window's controls by id, which every check of the page expects.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

/** The value displays, in the record's words, and the page's element ids. */
export const displays = ['UL', 'Ik', 'MPP', 'U', 'I', 'P', 'R'];

/** Every control of the window by its id, as the page must have them all. */
export const controlIds = ['Form_Main', 'Panel_Graph', 'MyGraph_Graph', 'Image_Plan', 'TrackBar_I', 'GroupBox_Legende',
  'Label_Generator', 'Label_Lastwiderstand', 'Label_Leistung', 'Label_ab', 'Panel_Eingabe',
  'RadioGroup_Beleuchtung', 'LabeledEdit_UL', 'LabeledEdit_Ik', 'LabeledEdit_MPP', 'BitBtn_Beenden',
  'BitBtn_Neu', 'BitBtn_Schaltplan', 'GroupBox_Daten', 'LabeledEdit_U', 'LabeledEdit_I', 'LabeledEdit_P',
  'LabeledEdit_R', 'level-1', 'level-2', 'level-3', 'level-4', 'level-5', 'level-6'];
/** @param {string} display */
export const displayId = (display) => `LabeledEdit_${display}`;

/**
 * @typedef {object} Shown   what the page shows after one line of the script
 * @property {Record<string, string>} texts  display -> text
 * @property {number} slider
 * @property {boolean} circuit
 */

/**
 * @typedef {Shown & { line: number, event: string, closed: boolean, errors: string[],
 *   checkpoint?: string }} NativeRecord
 */

/**
 * @typedef {object} NativeRun
 * @property {number} width
 * @property {number} height
 * @property {string} separator
 * @property {NativeRecord[]} records
 * @property {(checkpoint: string) => Uint8Array} pixels  RGBA, row after row
 * @property {() => { width: number, height: number, data: Uint8Array }} circuit  the circuit picture, RGBA
 */

/**
 * Reads the runner's output folder.
 * @param {string} folder
 * @returns {NativeRun}
 */
export function readNativeRun(folder) {
  const run = JSON.parse(readFileSync(path.join(folder, 'native.json'), 'utf8'));
  return {
    ...run,
    pixels: (checkpoint) => new Uint8Array(readFileSync(path.join(folder, `${checkpoint}.rgba`))),
    circuit: () => ({
      width: run.circuitWidth,
      height: run.circuitHeight,
      data: new Uint8Array(readFileSync(path.join(folder, 'circuit.rgba'))),
    }),
  };
}

/**
 * The first difference between what the native run records and what the page
 * shows, as a sentence naming the script's line; null when they agree.
 * @param {NativeRecord} native
 * @param {Shown} page
 * @returns {string | null}
 */
export function firstShownDifference(native, page) {
  const where = `line ${native.line} (${native.event})`;
  for (const display of displays) {
    const want = native.texts[display];
    const got = page.texts[display];
    if (got !== want) {
      return `${where}: ${displayId(display)} shows ${JSON.stringify(got)}, the native run ${JSON.stringify(want)}`;
    }
  }
  if (page.slider !== native.slider) {
    return `${where}: the slider stands at ${page.slider}, in the native run at ${native.slider}`;
  }
  if (page.circuit !== native.circuit) {
    const shown = (/** @type {boolean} */ on) => (on ? 'shown' : 'hidden');
    return `${where}: the circuit is ${shown(page.circuit)}, in the native run ${shown(native.circuit)}`;
  }
  return null;
}

/**
 * The first pixel, in reading order, whose RGBA differs; null when all agree.
 * A size that differs is reported as such. `who` names the side compared
 * with the native run in the message.
 * @param {{ width: number, height: number, data: Uint8Array | Uint8ClampedArray }} native
 * @param {{ width: number, height: number, data: Uint8Array | Uint8ClampedArray }} page
 * @param {string} [who]
 * @returns {{ x: number, y: number, native: number[], page: number[], message: string } | null}
 */
export function firstPixelDifference(native, page, who = 'the page') {
  if (native.width !== page.width || native.height !== page.height) {
    return {
      x: -1,
      y: -1,
      native: [],
      page: [],
      message: `${who}'s plot is ${page.width} x ${page.height}, the native plot ${native.width} x ${native.height}`,
    };
  }
  const size = native.width * native.height * 4;
  if (native.data.length !== size || page.data.length !== size) {
    throw new Error(`pixel data of ${native.data.length} and ${page.data.length} bytes, not ${size}`);
  }
  for (let at = 0; at < size; at += 4) {
    if (
      native.data[at] !== page.data[at] ||
      native.data[at + 1] !== page.data[at + 1] ||
      native.data[at + 2] !== page.data[at + 2] ||
      native.data[at + 3] !== page.data[at + 3]
    ) {
      const pixel = at / 4;
      const x = pixel % native.width;
      const y = Math.floor(pixel / native.width);
      const nativeColour = Array.from(native.data.subarray(at, at + 4));
      const pageColour = Array.from(page.data.subarray(at, at + 4));
      return {
        x,
        y,
        native: nativeColour,
        page: pageColour,
        message: `pixel (${x}, ${y}): ${who} has rgba(${pageColour.join(', ')}), the native run rgba(${nativeColour.join(', ')})`,
      };
    }
  }
  return null;
}

/**
 * Loads the page's engine (kennlinien_engine.mjs and .wasm of `folder`)
 * under Node.js, given its bytes so that it reads no file.
 * @param {string} folder
 * @returns {Promise<any>} the module with the C functions of web_core.h
 */
export async function loadEngine(folder) {
  // The module's code for Node.js names __dirname and require, which an ES
  // module does not have; it reads no file when it is given the binary.
  Object.assign(globalThis, { __dirname: path.resolve(folder), require: createRequire(import.meta.url) });
  const createEngine = (await import(pathToFileURL(path.join(folder, 'kennlinien_engine.mjs')).href)).default;
  return createEngine({ wasmBinary: readFileSync(path.join(folder, 'kennlinien_engine.wasm')) });
}

/**
 * One sweep of the slider through the engine, as the page drives it: up
 * from 0 to 100 and back to 0 a step at a time, each step's changed pixels
 * taken as the page takes them to paint.
 * @param {any} engine  the module loadEngine gives
 * @param {number} separator  the decimal separator as a C string in its memory
 */
export function sweepEngine(engine, separator) {
  for (let position = 1; position <= 100; ++position) {
    engine._kl_slider_step(position, separator);
    engine._kl_take_changed(0);
  }
  for (let position = 99; position >= 0; --position) {
    engine._kl_slider_step(position, separator);
    engine._kl_take_changed(0);
  }
}
