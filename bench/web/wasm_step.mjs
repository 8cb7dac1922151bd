// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's step as the page calls it, in the WebAssembly module under
// Node.js: kl_slider_step and the changed pixels (kl_take_changed), over sweeps
// 0 .. 100 .. 0 of level 1; the twin of bench/bench_web_step.cpp, which
// times the same calls natively.
//
//   node bench/web/wasm_step.mjs <engine folder> [samples]
//
// The engine folder holds kennlinien_engine.mjs and kennlinien_engine.wasm
// (scripts/web.sh builds them). Prints "median_us <median time of one step>".
import { loadEngine, sweepEngine } from '../../tests/web/parity.mjs';

const folder = process.argv[2];
const samples = Math.max(1, Number(process.argv[3] ?? 15));
if (!folder) {
  console.error('usage: node wasm_step.mjs <engine folder> [samples]');
  process.exit(2);
}
const engine = await loadEngine(folder);

// The separator as a C string, written once into the module's memory.
const separator = engine._malloc(2);
engine.stringToUTF8(',', separator, 2);

/** @param {number} sweeps */
function secondsOf(sweeps) {
  const start = process.hrtime.bigint();
  for (let i = 0; i < sweeps; ++i) sweepEngine(engine, separator);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

engine._kl_start(separator);
engine._kl_take_changed(0);
// As many sweeps as last about 20 ms; then a warm-up of about 0.2 s, which
// gives the engine's hot code time to be compiled by the optimising tier.
let sweeps = 1;
while (secondsOf(sweeps) < 0.02 && sweeps < 1 << 20) sweeps *= 2;
for (let i = 0; i < 10; ++i) secondsOf(sweeps);
const perStep = [];
for (let i = 0; i < samples; ++i) perStep.push((secondsOf(sweeps) * 1e6) / (200 * sweeps));
perStep.sort((a, b) => a - b);
const middle = perStep.length >> 1;
const median = perStep.length % 2 ? perStep[middle] : (perStep[middle - 1] + perStep[middle]) / 2;
console.log(`median_us ${median.toFixed(4)}`);
