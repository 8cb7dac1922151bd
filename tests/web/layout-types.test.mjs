// SPDX-License-Identifier: GPL-3.0-or-later
// The layout table's JSON, as the engine writes it (web/bindings/
// layout_json.cpp), has exactly the shape of the page's type for it (Layout
// in web/page/engine.js): the engine's real text is handed to TypeScript's
// checker as a value of that type, which refuses a key the type lacks, a key
// the text lacks and a value of another kind.
//
//   KENNLINIEN_PAGE_ENGINE  the engine's folder (default build-web/engine)
import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadEngine } from './parity.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const engineFolder = process.env.KENNLINIEN_PAGE_ENGINE || path.join(root, 'build-web', 'engine');
const tsc = path.join(root, 'web', 'node_modules', 'typescript', 'bin', 'tsc');

/**
 * Checks `value` as a Layout; returns the checker's status and messages.
 * @param {unknown} value
 */
function checkAsLayout(value) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'kennlinien-layout-'));
  try {
    const file = path.join(folder, 'layout_value.js');
    writeFileSync(file, `/** @type {import(${JSON.stringify(path.join(root, 'web', 'page', 'engine.js'))}).Layout} */\n` +
      `export const layout = ${JSON.stringify(value, null, 1)};\n`);
    const run = spawnSync(process.execPath, [tsc, '--noEmit', '--allowJs', '--checkJs', '--strict',
      '--target', 'ES2022', '--module', 'ES2022', '--moduleResolution', 'Bundler',
      '--lib', 'ES2023,DOM,DOM.Iterable', '--types', 'node',
      '--typeRoots', path.join(root, 'web', 'node_modules', '@types'), '--skipLibCheck', file], { encoding: 'utf8' });
    return { status: run.status, output: `${run.stdout}${run.stderr}` };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

describe("the layout's JSON and the page's type for it", () => {
  /** @type {any} */
  let layout;

  before(async () => {
    const engine = await loadEngine(engineFolder);
    layout = JSON.parse(engine.UTF8ToString(engine._kl_layout()));
  });

  it('the engine writes a value of the type, key for key', () => {
    const { status, output } = checkAsLayout(layout);
    assert.equal(status, 0, output);
  });

  /** @type {{ what: string, change: (l: any) => void, message: RegExp }[]} */
  const faults = [
    { what: 'a key the type does not know', change: (l) => { l.unknownKey = 1; }, message: /unknownKey/ },
    { what: 'a control with a key the type does not know', change: (l) => { l.controls[0].unknownKey = ''; },
      message: /unknownKey/ },
    { what: 'a key missing', change: (l) => { delete l.sliderPageStep; }, message: /sliderPageStep/ },
    { what: 'a number as a text', change: (l) => { l.clientWidth = '646'; },
      message: /'string' is not assignable to type 'number'/ },
    { what: 'a kind of control the type does not know', change: (l) => { l.controls[0].kind = 'knob'; },
      message: /knob/ },
  ];
  for (const { what, change, message } of faults) {
    it(`the check refuses ${what}`, () => {
      const changed = structuredClone(layout);
      change(changed);
      const { status, output } = checkAsLayout(changed);
      assert.notEqual(status, 0, 'the checker took the changed value');
      assert.match(output, message);
    });
  }
});
