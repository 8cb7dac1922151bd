// SPDX-License-Identifier: GPL-3.0-or-later
// The random session's scripts (parity/random_script.mjs): for several seeds
// the native runner plays every line (it checks each position the script
// names against the one the input reaches), the session holds every kind of
// action the page must take, and its checkpoints are where they belong.
//
//   KENNLINIEN_PARITY_RUNNER  the native runner (required; scripts/test-web-engines.sh sets it)
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomScript, randomScriptText } from './parity/random_script.mjs';

const runner = process.env.KENNLINIEN_PARITY_RUNNER;

/** What a session must hold at least once, and how to find it among the lines. */
const kinds = [
  ...['ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End']
    .map((key) => ({ name: `key ${key}`, found: (/** @type {string[]} */ lines) => lines.some((l) => l.startsWith(`key ${key} `)) })),
  { name: 'a mouse drag', found: (/** @type {string[]} */ lines) => lines.some((l) => l.startsWith('press mouse ')) },
  { name: 'a touch drag', found: (/** @type {string[]} */ lines) => lines.some((l) => l.startsWith('press touch ')) },
  { name: 'a level chosen while a finger holds the thumb', found: (/** @type {string[]} */ lines) => {
    let held = '';
    for (const line of lines) {
      if (line.startsWith('press ')) held = line.split(' ')[1];
      else if (line === 'release') held = '';
      else if (line.startsWith('level ') && held === 'touch') return true;
    }
    return false;
  } },
  { name: 'a click left in the channel', found: (/** @type {string[]} */ lines) => lines.some((l) => l.startsWith('channel left ')) },
  { name: 'a click right in the channel', found: (/** @type {string[]} */ lines) => lines.some((l) => l.startsWith('channel right ')) },
  { name: 'a new diagram', found: (/** @type {string[]} */ lines) => lines.includes('button BitBtn_Neu') },
  { name: 'the circuit button', found: (/** @type {string[]} */ lines) => lines.includes('button BitBtn_Schaltplan') },
  { name: 'a click on the circuit', found: (/** @type {string[]} */ lines) => lines.includes('circuit-click') },
  { name: 'a resize', found: (/** @type {string[]} */ lines) => lines.some((l) => l.startsWith('resize ')) },
  ...[1, 2, 3, 4, 5, 6].map((level) => ({ name: `level ${level}`, found: (/** @type {string[]} */ lines) => lines.includes(`level ${level}`) })),
];

describe('the random session\'s script', () => {
  it('is the same for the same seed and another for another seed', () => {
    assert.deepEqual(randomScript({ seed: 11, actions: 500 }), randomScript({ seed: 11, actions: 500 }));
    assert.notDeepEqual(randomScript({ seed: 11, actions: 500 }), randomScript({ seed: 12, actions: 500 }));
  });

  for (const { seed, actions, every } of [
    { seed: 1, actions: 3000, every: 1000 },
    { seed: 2, actions: 3000, every: 1000 },
    { seed: 4294967295, actions: 2500, every: 700 },
    { seed: 0, actions: 1, every: 1000 },
    { seed: 3, actions: 2, every: 1 },
  ]) {
    it(`of seed ${seed}, ${actions} action(s), is played by the native runner to the end`, { skip: !runner && 'KENNLINIEN_PARITY_RUNNER is not set' }, () => {
      const work = mkdtempSync(path.join(tmpdir(), 'kennlinien-random-'));
      try {
        const script = path.join(work, 'random.txt');
        writeFileSync(script, randomScriptText({ seed, actions, every }));
        execFileSync(/** @type {string} */ (runner), [script, path.join(work, 'native')], { stdio: ['ignore', 'ignore', 'pipe'] });
        const run = JSON.parse(readFileSync(path.join(work, 'native', 'native.json'), 'utf8'));
        const events = run.records.map((/** @type {{ event: string }} */ record) => record.event);
        const lines = randomScript({ seed, actions, every });
        assert.deepEqual(events, lines);
        // Every line but the first and the checkpoints is one action; a
        // checkpoint follows every `every` actions and the last one.
        const checkpoints = [];
        let done = 0;
        for (const line of lines.slice(1)) {
          if (line.startsWith('checkpoint ')) checkpoints.push(done);
          else ++done;
        }
        assert.equal(done, actions);
        const wanted = [];
        for (let at = every; at < actions; at += every) wanted.push(at);
        assert.deepEqual(checkpoints, [...wanted, actions]);
        // The runner accepts a script that ends with the thumb held; the
        // session must not.
        let held = false;
        for (const line of lines) {
          if (line.startsWith('press ')) held = true;
          else if (line === 'release') held = false;
        }
        assert.equal(held, false, 'the session ends with the pointer down');
      } finally {
        rmSync(work, { recursive: true, force: true });
      }
    });
  }

  it('holds every kind of action in a session of 3000', () => {
    for (const seed of [1, 2, 3]) {
      const lines = randomScript({ seed, actions: 3000 });
      const missingKinds = kinds.filter((kind) => !kind.found(lines)).map((kind) => kind.name);
      assert.deepEqual(missingKinds, [], `seed ${seed}`);
    }
  });
});
