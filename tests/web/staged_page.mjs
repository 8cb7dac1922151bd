// SPDX-License-Identifier: GPL-3.0-or-later
// A packed page made from the staged page (what scripts/web.sh packs, in
// build-web/page-staging) after a change to it, such as the engine wrapped by
// one that fails on purpose: how the checks reach what a working engine never
// does.
import { spawnSync } from 'node:child_process';
import { copyFileSync, cpSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

/**
 * Copies the staged page into `work`, lets `change` change the copy, packs it
 * and returns the packed file's path; throws with the packer's message when it
 * fails.
 * @param {string} staging  the staged page's folder
 * @param {string} work     an empty folder of the caller's
 * @param {(stage: string) => void} change
 */
export function packChanged(staging, work, change) {
  const stage = path.join(work, 'page');
  cpSync(staging, stage, { recursive: true });
  change(stage);
  const packed = path.join(work, 'changed.html');
  const made = spawnSync('/usr/bin/python3',
    [path.join(here, '..', '..', 'web', 'tools', 'pack_page.py'), path.join(stage, 'index.html'), packed],
    { encoding: 'utf8' });
  if (made.status !== 0) throw new Error(`pack_page.py failed: ${made.stderr}`);
  return packed;
}

/**
 * The page with its engine wrapped by one whose step at slider position 7
 * reports two errors (tests/web/fixtures/failing-engine).
 * @param {string} staging
 * @param {string} work
 */
export function packWithFailingEngine(staging, work) {
  return packChanged(staging, work, (stage) => {
    const engine = path.join(stage, 'engine');
    copyFileSync(path.join(engine, 'kennlinien_engine.mjs'), path.join(engine, 'real_engine.mjs'));
    copyFileSync(path.join(here, 'fixtures', 'failing-engine', 'kennlinien_engine.mjs'),
      path.join(engine, 'kennlinien_engine.mjs'));
  });
}
