// SPDX-License-Identifier: GPL-3.0-or-later
// The parity run through the page's engine alone: the WebAssembly module
// (the portable arithmetic) under Node.js gets, line by line, the calls the
// native runner made to the native C functions, and must give the same
// display texts, slider position and circuit state after every line and the
// same painted pixels at every checkpoint. Where the browser run differs and
// this one does not, the page's own code is at fault, not the engine.
//
//   KENNLINIEN_PARITY_NATIVE  the runner's output folder (required)
//   KENNLINIEN_PARITY_ENGINE  the engine's folder (default build-web/engine)
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { displays, firstPixelDifference, firstShownDifference, loadEngine, readNativeRun } from './parity.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeFolder = process.env.KENNLINIEN_PARITY_NATIVE;
const engineFolder = process.env.KENNLINIEN_PARITY_ENGINE || path.join(root, 'build-web', 'engine');

/**
 * The engine as the page drives it: the effects applied to the displays,
 * the changed rectangles painted over one picture.
 */
class EngineWindow {
  /** @param {any} engine @param {string} separator */
  constructor(engine, separator) {
    this.engine = engine;
    this.separator = engine._malloc(8);
    engine.stringToUTF8(separator, this.separator, 8);
    /** @type {Record<string, string>} */
    this.texts = {};
    this.level = 1;
    this.width = 0;
    this.height = 0;
    this.painted = new Uint8Array(0);
  }

  /** @param {number} json  the C string of an event's effects */
  apply(json) {
    for (const effect of JSON.parse(this.engine.UTF8ToString(json))) {
      if ('write' in effect) this.texts[effect.write] = effect.text;
    }
  }

  paint() {
    const pixels = this.engine._kl_take_changed(0);
    if (!pixels) return;
    // The engine's copy is the whole picture; only the changed rectangles of
    // it are painted, as the page puts them.
    const list = this.engine._kl_changed_rects() >> 2;
    const heap = this.engine.HEAP32;
    for (let i = 0; i < heap[list]; ++i) {
      const [left, top, width, height] = heap.subarray(list + 1 + 4 * i, list + 5 + 4 * i);
      for (let y = 0; y < height; ++y) {
        const at = ((top + y) * this.width + left) * 4;
        this.painted.set(this.engine.HEAPU8.subarray(pixels + at, pixels + at + width * 4), at);
      }
    }
  }

  /** @param {number} position */
  step(position) {
    this.apply(this.engine._kl_slider(position, this.separator));
  }

  /**
   * The calls of one line of the script, as the native runner makes them.
   * @param {string} event
   */
  play(event) {
    const [what, word, value] = event.split(' ');
    const e = this.engine;
    const position = e._kl_slider_position();
    switch (what) {
      case 'start':
        for (const display of displays) this.texts[display] = '';
        this.apply(e._kl_start(this.separator));
        this.width = e._kl_plot_width();
        this.height = e._kl_plot_height();
        this.painted = new Uint8Array(this.width * this.height * 4);
        this.level = 1;
        break;
      case 'key':
      case 'channel':
        this.step(Number(value));
        this.step(Number(value));  // the end of the key or the click
        break;
      case 'move':
        this.step(Number(word));
        break;
      case 'release':
        this.step(position);
        break;
      case 'level':
        if (Number(word) !== this.level) this.apply(e._kl_level(Number(word) - 1, this.separator));
        this.level = Number(word);
        break;
      case 'button':
        this.apply(word === 'BitBtn_Neu' ? e._kl_new_diagram() : e._kl_circuit_button());
        break;
      case 'circuit-click':
        this.apply(e._kl_circuit_click());
        break;
      case 'press':
      case 'checkpoint':
        break;
      default:
        throw new Error(`no event "${what}"`);
    }
    this.paint();
    return { texts: { ...this.texts }, slider: e._kl_slider_position(), circuit: e._kl_circuit_shown() !== 0 };
  }
}

describe('parity of the engine with the native run', { skip: !nativeFolder && 'KENNLINIEN_PARITY_NATIVE is not set' }, () => {
  /** @type {import('./parity.mjs').NativeRun} */
  let native;
  /** @type {EngineWindow} */
  let window;

  before(async () => {
    native = readNativeRun(/** @type {string} */ (nativeFolder));
    window = new EngineWindow(await loadEngine(engineFolder), native.separator);
  });

  it('gives after every line the native run\'s texts and at every checkpoint its pixels', () => {
    let checkpoints = 0;
    for (const record of native.records) {
      const difference = firstShownDifference(record, window.play(record.event));
      assert.equal(difference, null, difference ?? '');
      if (!record.checkpoint) continue;
      ++checkpoints;
      const pixel = firstPixelDifference(
        { width: native.width, height: native.height, data: native.pixels(record.checkpoint) },
        { width: window.width, height: window.height, data: window.painted },
        'the engine',
      );
      assert.equal(pixel, null, pixel ? `line ${record.line} (checkpoint ${record.checkpoint}): ${pixel.message}` : undefined);
    }
    assert.ok(checkpoints > 0);
  });
});
