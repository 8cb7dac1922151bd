// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures in headless Chromium (German, the network refused),
// each against a floor taken in the same run, in turns:
//
// - the page's step: a key on the slider as the page handles it (the
//   engine's step, the four texts written into the displays, the changed
//   rectangle of the plot put into the canvas), over sweeps 0 .. 100 .. 0,
//   against a floor page that writes the same four texts into four read-only
//   fields and puts a rectangle of the same place and size into a canvas of
//   the plot's size, step by step as the page did;
// - the start: the time from opening the file to the window being ready for
//   keys (the page marks <html data-ready="yes">), against a twin page: the
//   page's own document as it stands when ready (every control, its styles,
//   fonts and pictures) without the engine and its modules, filled up to the
//   page's file size, which marks itself ready once its pictures are decoded
//   and its fonts loaded.
//
//   node bench/web/page_bench.mjs <page> [rounds] [starts]
//
// Prints the rounds, then the lines "page_<figure> <value>" that
// scripts/bench.sh reads; each ratio is the median of the rounds' ratios.
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser } from '../../tests/web/browser.mjs';

const pageFile = process.argv[2];
const rounds = Math.max(1, Number(process.argv[3] ?? 15));
const starts = Math.max(1, Number(process.argv[4] ?? 15));
if (!pageFile) {
  console.error('usage: node page_bench.mjs <page> [rounds] [starts]');
  process.exit(2);
}
const readyTimeout = 120_000;

/** @param {number[]} values */
function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/** @typedef {import('playwright-core').Page} Page */

/**
 * Records, in reading order, where the page puts pixels into the plot
 * canvas and what the four data displays show, for one sweep up and down by
 * keys; leaves the slider at 0.
 * @param {Page} page
 */
function recordSweep(page) {
  return page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    const slider = /** @type {HTMLElement} */ (document.getElementById('TrackBar_I'));
    /** @type {{ rect: number[], texts: string[] }[]} */
    const steps = [];
    /** @type {number[]} */
    let rect = [0, 0, 0, 0];
    const put = context.putImageData;
    // The rectangle put, in either form: a whole image at (x, y), or a part
    // (left, top, width, height) of an image placed at (x, y).
    context.putImageData = function (/** @type {ImageData} */ image, /** @type {number[]} */ ...place) {
      const [x, y, left = 0, top = 0, width = image.width, height = image.height] = place;
      rect = [x + left, y + top, width, height];
      return Reflect.apply(put, this, [image, ...place]);
    };
    const texts = () =>
      ['U', 'I', 'P', 'R'].map((d) => /** @type {HTMLInputElement} */ (document.getElementById(`LabeledEdit_${d}`)).value);
    for (const key of [...Array(100).fill('ArrowRight'), ...Array(100).fill('ArrowLeft')]) {
      rect = [0, 0, 0, 0];
      slider.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      steps.push({ rect, texts: texts() });
    }
    delete (/** @type {any} */ (context)).putImageData;
    return steps;
  });
}

/**
 * The floor page: four read-only fields in the displays' font and a canvas
 * of the plot's size; window.floorSweeps(n) does n sweeps of the recorded
 * steps and returns the milliseconds.
 * @param {{ rect: number[], texts: string[] }[]} steps
 * @param {{ width: number, height: number }} plot
 */
function floorPage(steps, plot) {
  return `<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Boden</title>
<style>input { font: 13px sans-serif; width: 105px; height: 20px; display: block; margin: 4px; }</style></head>
<body>
<input id="U" readonly><input id="I" readonly><input id="P" readonly><input id="R" readonly>
<canvas id="plot" width="${plot.width}" height="${plot.height}"></canvas>
<script>
const steps = ${JSON.stringify(steps)};
const fields = ['U', 'I', 'P', 'R'].map((id) => document.getElementById(id));
const context = document.getElementById('plot').getContext('2d');
const images = steps.map((s) => (s.rect[2] > 0 ? new ImageData(s.rect[2], s.rect[3]) : null));
window.floorSweeps = (n) => {
  const start = performance.now();
  for (let k = 0; k < n; ++k) {
    for (let i = 0; i < steps.length; ++i) {
      const texts = steps[i].texts;
      for (let f = 0; f < 4; ++f) fields[f].value = texts[f];
      if (images[i]) context.putImageData(images[i], steps[i].rect[0], steps[i].rect[1]);
    }
  }
  return performance.now() - start;
};
</script></body></html>`;
}

/** @param {Page} page @param {number} sweeps */
function pageSweeps(page, sweeps) {
  return page.evaluate((n) => {
    const slider = /** @type {HTMLElement} */ (document.getElementById('TrackBar_I'));
    const keys = [...Array(100).fill('ArrowRight'), ...Array(100).fill('ArrowLeft')];
    const start = performance.now();
    for (let k = 0; k < n; ++k) {
      for (const key of keys) slider.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    }
    return performance.now() - start;
  }, sweeps);
}

/** @param {Page} page @param {number} sweeps */
const floorSweeps = (page, sweeps) => page.evaluate((n) => /** @type {any} */ (window).floorSweeps(n), sweeps);

/**
 * As many sweeps as last about 50 ms, after a warm-up of about half a
 * second, which gives the hot code time to be compiled by the optimising
 * tiers.
 * @param {(n: number) => Promise<number>} time
 */
async function sweepsFor(time) {
  let n = 1;
  while ((await time(n)) < 50 && n < 1 << 16) n *= 2;
  for (let i = 0; i < 10; ++i) await time(n);
  return n;
}

/**
 * Opens `file` in a new tab and returns the time from the navigation's start
 * to the page's mark of readiness, as the page's own clock tells it.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} file
 */
async function startTime(context, file) {
  const page = await context.newPage();
  try {
    await page.addInitScript(() => {
      new MutationObserver((_, observer) => {
        if (document.documentElement.dataset.ready === 'yes') {
          /** @type {any} */ (window).readyAt = performance.now();
          observer.disconnect();
        }
        // The document, not its root: the script runs before the root exists.
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
    });
    await page.goto(pathToFileURL(path.resolve(file)).href);
    await page.waitForSelector('html[data-ready="yes"]', { state: 'attached', timeout: readyTimeout });
    return await page.evaluate(() => /** @type {any} */ (window).readyAt);
  } finally {
    await page.close();
  }
}

const work = mkdtempSync(path.join(tmpdir(), 'kennlinien-page-bench-'));
const session = await openBrowser({ locale: 'de-DE' });
try {
  const { page, context, log } = session;
  await page.goto(pathToFileURL(path.resolve(pageFile)).href);
  await page.waitForSelector('html[data-ready="yes"]', { state: 'attached', timeout: readyTimeout });

  // The twin of the start: the page's document as it stands now, without
  // its scripts, filled up to the page's size.
  const twinDocument = await page.evaluate(() => {
    const copy = /** @type {HTMLElement} */ (document.documentElement.cloneNode(true));
    for (const script of copy.querySelectorAll('script')) {
      if (script.type !== 'application/json') script.remove();
    }
    copy.removeAttribute('data-ready');
    return `<!DOCTYPE html>\n${copy.outerHTML}`;
  });
  const ready = `<script>
Promise.all([...document.images].map((image) => image.decode().catch(() => undefined)))
  .then(() => document.fonts.ready)
  .then(() => { document.documentElement.dataset.ready = 'yes'; });
</script>`;
  const twinFile = path.join(work, 'twin.html');
  const bare = twinDocument.replace('</body>', `${ready}</body>`);
  const fill = Math.max(0, statSync(pageFile).size - Buffer.byteLength(bare));
  writeFileSync(twinFile, bare.replace('</body>', `<script type="text/plain">${'A'.repeat(fill)}</script></body>`));

  // The steps, recorded once, and the floor page beside the page.
  const plot = await page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
    return { width: canvas.width, height: canvas.height };
  });
  const steps = await recordSweep(page);
  const floorFile = path.join(work, 'floor.html');
  writeFileSync(floorFile, floorPage(steps, plot));
  const floor = await context.newPage();
  await floor.goto(pathToFileURL(floorFile).href);

  await page.bringToFront();
  const nPage = await sweepsFor((n) => pageSweeps(page, n));
  await floor.bringToFront();
  const nFloor = await sweepsFor((n) => floorSweeps(floor, n));
  const stepRows = [];
  for (let round = 1; round <= rounds; ++round) {
    await page.bringToFront();
    const pageUs = ((await pageSweeps(page, nPage)) * 1000) / (200 * nPage);
    await floor.bringToFront();
    const floorUs = ((await floorSweeps(floor, nFloor)) * 1000) / (200 * nFloor);
    stepRows.push({ pageUs, floorUs, ratio: pageUs / floorUs });
    console.log(`step round ${round}: page ${pageUs.toFixed(2)} us, floor ${floorUs.toFixed(2)} us`);
  }
  await floor.close();

  const startRows = [];
  for (let round = 1; round <= starts; ++round) {
    // In turns, the first of each round alternating.
    const order = round % 2 ? ['page', 'twin'] : ['twin', 'page'];
    /** @type {Record<string, number>} */
    const ms = {};
    for (const which of order) ms[which] = await startTime(context, which === 'page' ? pageFile : twinFile);
    startRows.push({ pageMs: ms.page, twinMs: ms.twin, ratio: ms.page / ms.twin });
    console.log(`start round ${round}: page ${ms.page.toFixed(1)} ms, twin ${ms.twin.toFixed(1)} ms`);
  }
  if (log.errors.length || log.refused.length || log.failed.length) {
    throw new Error(`the pages did not run cleanly: ${[...log.errors, ...log.refused, ...log.failed].join('; ')}`);
  }

  console.log(`page_step_us ${median(stepRows.map((r) => r.pageUs)).toFixed(3)}`);
  console.log(`page_floor_us ${median(stepRows.map((r) => r.floorUs)).toFixed(3)}`);
  console.log(`page_step_ratio ${median(stepRows.map((r) => r.ratio)).toFixed(3)}`);
  console.log(`page_ready_ms ${median(startRows.map((r) => r.pageMs)).toFixed(2)}`);
  console.log(`page_twin_ready_ms ${median(startRows.map((r) => r.twinMs)).toFixed(2)}`);
  console.log(`page_ready_ratio ${median(startRows.map((r) => r.ratio)).toFixed(3)}`);
} finally {
  await session.close();
  rmSync(work, { recursive: true, force: true });
}
