// SPDX-License-Identifier: GPL-3.0-or-later
// The page's engine through a long lesson: the plot keeps every line it drew
// (to draw them again at another screen scale), so its memory grows with the
// lesson, past the engine's first 16 MB. The engine must take the memory it
// needs and go on drawing the same picture, and a new scale afterwards must
// draw all those lines again.
//
//   KENNLINIEN_PARITY_ENGINE  the engine's folder (default build-web/engine)
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadEngine, sweepEngine } from './parity.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const engineFolder = process.env.KENNLINIEN_PARITY_ENGINE || path.join(root, 'build-web', 'engine');

/**
 * A fresh engine, started, with its separator in its memory.
 * @returns {Promise<{ engine: any, separator: number }>}
 */
async function startedEngine() {
  const engine = await loadEngine(engineFolder);
  const separator = engine._malloc(2);
  engine.stringToUTF8(',', separator, 2);
  engine._kl_start(separator);
  engine._kl_take_changed(1);
  return { engine, separator };
}

/**
 * Sweeps of the slider up and down, each step painted as the page does.
 * @param {{ engine: any, separator: number }} run
 * @param {number} sweeps
 */
function sweep({ engine, separator }, sweeps) {
  for (let k = 0; k < sweeps; ++k) sweepEngine(engine, separator);
}

/**
 * The whole plot's device pixels as the page would put them.
 * @param {any} engine
 */
function wholePlot(engine) {
  const pixels = engine._kl_take_changed(1);
  assert.notEqual(pixels, 0, 'the plot has pixels');
  const size = engine._kl_plot_device_width() * engine._kl_plot_device_height() * 4;
  return Buffer.from(engine.HEAPU8.slice(pixels, pixels + size));
}

describe('the engine through a long lesson', () => {
  it('draws on past its first memory, and again at a new scale, the picture of a short lesson', async () => {
    // Two sweeps: the first leaves one pixel that later ones change.
    const short = await startedEngine();
    sweep(short, 2);
    const long = await startedEngine();
    const firstMemory = long.engine.HEAPU8.buffer.byteLength;
    // 500 sweeps are 100,000 steps, several lines each: far more lines
    // than the first memory holds besides the pictures.
    sweep(long, 500);
    assert.ok(long.engine.HEAPU8.buffer.byteLength > firstMemory, 'the memory grew');
    assert.ok(wholePlot(long.engine).equals(wholePlot(short.engine)), 'the same picture as after two sweeps');
    for (const run of [short, long]) {
      run.engine._kl_set_device_scale(2);
    }
    assert.ok(wholePlot(long.engine).equals(wholePlot(short.engine)), 'the same picture at scale 2');
  });
});
