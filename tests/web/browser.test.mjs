// SPDX-License-Identifier: GPL-3.0-or-later
// The packed fixture page in Chromium with the network refused: from file://
// and inside an iframe of a local server, it must show its text, draw its
// picture with the wasm module's help, load its font, and do so without a
// failed request or a console error. Pages that do load from elsewhere must
// be reported, and the accessibility check must find a fault where there is
// one.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { axeViolations, openFile, openInIframe, waitFor } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const fixtures = path.join(here, 'fixtures');
// Generous: Chromium starts slowly on a busy machine. Only a page that never
// gets ready runs into it.
const readyTimeout = 120_000;

/** @type {string} */
let work;
/** @type {string} */
let packed;
/** @type {string} */
let unpacked;

before(() => {
  work = mkdtempSync(path.join(tmpdir(), 'kennlinien-web-'));
  unpacked = path.join(work, 'page', 'index.html');
  packed = path.join(work, 'packed.html');
  const made = spawnSync('/usr/bin/python3', [path.join(here, 'fixture.py'), path.join(work, 'page'), packed], {
    encoding: 'utf8',
  });
  assert.equal(made.status, 0, `packing the fixture failed: ${made.stderr}`);
});

after(() => rmSync(work, { recursive: true, force: true }));

/**
 * Opens a page from file:// or inside an iframe; `target` is where the page's
 * document is.
 * @param {string} file
 * @param {{ iframe: boolean, sandbox?: string, scale?: number, locale?: string }} way
 * @returns {Promise<{ session: import('./browser.mjs').Session,
 *   target: import('playwright-core').Page | import('playwright-core').Frame }>}
 */
async function open(file, way) {
  const options = { deviceScaleFactor: way.scale, locale: way.locale, sandbox: way.sandbox };
  if (way.iframe) {
    const session = await openInIframe(file, options);
    return { session, target: session.frame };
  }
  const session = await openFile(file, options);
  return { session, target: session.page };
}

/**
 * What the fixture page shows, read from its DOM and its canvas.
 * @param {import('playwright-core').Page | import('playwright-core').Frame} target
 */
async function pageState(target) {
  await target.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
  return target.evaluate(async () => {
    const status = /** @type {HTMLElement} */ (document.getElementById('status'));
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('picture'));
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    const pixel = context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
    await document.fonts.ready;
    const icon = document.querySelector('link[rel="icon"]');
    return {
      text: status.textContent,
      sharedEvaluations: status.dataset.sharedEvaluations,
      wasmSize: status.dataset.wasmSize,
      canvasWidth: canvas.width,
      pixel: Array.from(pixel),
      fonts: [...document.fonts].map((face) => `${face.family}: ${face.status}`),
      iconScheme: icon?.getAttribute('href')?.slice(0, 15),
    };
  });
}

describe('the packed page', () => {
  const ways = [
    { name: 'from file://', iframe: false, locale: 'de-DE', scale: 2, text: 'Summe 42, Anteil 1,5' },
    { name: 'inside an iframe', iframe: true, locale: 'en-US', scale: 1, text: 'Summe 42, Anteil 1.5' },
    {
      name: 'inside a sandboxed iframe (scripts only, opaque origin)',
      iframe: true,
      sandbox: 'allow-scripts',
      locale: 'de-DE',
      scale: 1.5,
      text: 'Summe 42, Anteil 1,5',
    },
  ];
  for (const way of ways) {
    it(`runs ${way.name}`, async () => {
      const { session, target } = await open(packed, way);
      try {
        const state = await pageState(target);
        assert.deepEqual(
          { ...state, log: session.log },
          {
            text: way.text,
            // Imported by two modules, evaluated once.
            sharedEvaluations: '1',
            wasmSize: '41',
            // 40 CSS pixels wide, in device pixels.
            canvasWidth: Math.round(40 * way.scale),
            // The red part is add(100, 20) from the wasm module.
            pixel: [120, 40, 200, 255],
            fonts: ['Probe Sans: loaded'],
            iconScheme: 'data:image/png;',
            log: { refused: [], failed: [], errors: [] },
          },
        );
      } finally {
        await session.close();
      }
    });
  }

  it('has no accessibility violation', async () => {
    const session = await openFile(packed);
    try {
      await session.page.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
      const violations = await axeViolations(session.page);
      assert.deepEqual(
        violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`),
        [],
      );
    } finally {
      await session.close();
    }
  });
});

describe('the harness', () => {
  const fetchWays = [
    { name: 'from file://', iframe: false },
    { name: 'inside an iframe', iframe: true },
    { name: 'inside a sandboxed iframe', iframe: true, sandbox: 'allow-scripts' },
  ];
  for (const way of fetchWays) {
    it(`reports a page that fetches from the web and fails ${way.name}`, async () => {
      const { session, target } = await open(path.join(fixtures, 'web-fetch.html'), way);
      try {
        await target.waitForSelector('html[data-fetch]', { timeout: readyTimeout, state: 'attached' });
        const url = 'https://example.org/kennlinien/daten.json';
        assert.deepEqual(session.log.refused, [url]);
        assert.ok(
          session.log.failed.some((entry) => entry.startsWith(url)),
          `no failed request reported: ${JSON.stringify(session.log)}`,
        );
        assert.equal(await target.getAttribute('html', 'data-fetch'), 'failed');
        // The page's own console error and its uncaught error, from whichever
        // frame and process the page runs in.
        await waitFor(() => session.log.errors.includes('page: Abbruch'), 'the uncaught error', readyTimeout);
        assert.ok(session.log.errors.includes('console: Die Daten fehlen'), JSON.stringify(session.log.errors));
      } finally {
        await session.close();
      }
    });
  }

  it('reports the unpacked page, whose modules a file:// page may not load', async () => {
    const session = await openFile(unpacked);
    try {
      // The module load fails; the page never gets ready.
      await waitFor(() => session.log.failed.length > 0, 'a failed request', readyTimeout);
      assert.ok(
        session.log.failed.some((entry) => entry.includes('/js/main.js')),
        `the module's failed load is not reported: ${JSON.stringify(session.log)}`,
      );
      assert.ok(session.log.errors.length > 0, 'no console error reported');
      assert.deepEqual(session.log.refused, []);
    } finally {
      await session.close();
    }
  });

  it('finds an accessibility violation', async () => {
    const session = await openFile(path.join(fixtures, 'a11y-violation.html'));
    try {
      const violations = await axeViolations(session.page);
      assert.deepEqual(
        violations.map((v) => v.id),
        ['image-alt'],
      );
    } finally {
      await session.close();
    }
  });
});
