// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures in headless Chromium (German, the network refused),
// each against a floor taken in the same run, in turns:
//
// - the page's step at each level (1 .. 6): a key on the slider as the page
//   handles it (the engine's step, the four texts written into the displays,
//   the changed rectangle of the plot put into the canvas), over sweeps
//   0 .. 100 .. 0, against a floor page that takes the same key events and
//   at each writes the same four texts into four read-only fields and puts
//   the rectangles of the same places and sizes into a canvas of the plot's
//   size, step by step as the page did; and the
//   engine's own part of it (kl_slider_step and kl_take_changed of the
//   same engine, loaded into the floor's tab), reported apart; and the page's
//   step against a floor that puts the whole plot at each step;
// - the page's step at level 1 with the window zoomed by 1.5 (the browser's
//   window 1.5 times the window's size) against the step at zoom 1;
// - a resize of the browser's window that changes the zoom (every picture
//   drawn again for the new device pixels) against a twin page that only
//   zooms its boxes, from the resize event to the frame that shows it;
// - the time from the slider's key event to the frame that shows it (the
//   first task after the next animation frame's rendering), in a browser
//   whose frames are not held to the screen's rate, against the same for the
//   floor page's step;
// - the start: the time from opening the file to the window being ready for
//   keys (the page marks <html data-ready="yes">), against a twin page: the
//   page's own document as it stands when ready (every control, its styles,
//   fonts and pictures) without the engine and its modules, filled up to the
//   page's file size, which marks itself ready once its pictures are decoded
//   and its fonts loaded.
//
//   node bench/web/page_bench.mjs <page> [rounds] [starts] [engine folder]
//
// The engine folder (default: "engine" beside the page) holds
// kennlinien_engine.mjs and .wasm. Prints the rounds, then the lines
// "page_<figure> <value>" that scripts/bench.sh reads, "page_<figure>_l<level>"
// for each level; each ratio is the median of the rounds' ratios.
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { openBrowser } from '../../tests/web/browser.mjs';

const pageFile = process.argv[2];
const rounds = Math.max(1, Number(process.argv[3] ?? 15));
const starts = Math.max(1, Number(process.argv[4] ?? 15));
const engineFolder = process.argv[5] ?? path.join(path.dirname(pageFile), 'engine');
const levels = [1, 2, 3, 4, 5, 6];
if (!pageFile) {
  console.error('usage: node page_bench.mjs <page> [rounds] [starts] [engine folder]');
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
 * Chooses a level in the page as the user does (the slider goes back to 0).
 * @param {Page} page
 * @param {number} level
 */
function chooseLevel(page, level) {
  return page.evaluate((n) => {
    const radio = /** @type {HTMLInputElement} */ (document.getElementById(`level-${n}`));
    if (!radio.checked) radio.click();
  }, level);
}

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
    /** @type {{ rects: number[][], texts: string[] }[]} */
    const steps = [];
    /** @type {number[][]} */
    let rects = [];
    const put = context.putImageData;
    // The rectangles put, in either form: a whole image at (x, y), or a part
    // (left, top, width, height) of an image placed at (x, y).
    context.putImageData = function (/** @type {ImageData} */ image, /** @type {number[]} */ ...place) {
      const [x, y, left = 0, top = 0, width = image.width, height = image.height] = place;
      rects.push([x + left, y + top, width, height]);
      return Reflect.apply(put, this, [image, ...place]);
    };
    const texts = () =>
      ['U', 'I', 'P', 'R'].map((d) => /** @type {HTMLInputElement} */ (document.getElementById(`LabeledEdit_${d}`)).value);
    for (const key of [...Array(100).fill('ArrowRight'), ...Array(100).fill('ArrowLeft')]) {
      rects = [];
      slider.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      steps.push({ rects, texts: texts() });
    }
    delete (/** @type {any} */ (context)).putImageData;
    return steps;
  });
}

/**
 * The floor page: four read-only fields in the displays' font, a canvas of
 * the plot's size and one image of that size, whose recorded rectangles it
 * puts. A key on #key does the level's next step (window.floorLevel says
 * which level), so that the floor's step starts with the same key event as
 * the page's; window.floorSweeps(level, n, whole) sends the keys of n sweeps
 * and returns the milliseconds. With `whole`, each step puts the whole plot
 * instead of the page's rectangles (the floor of a page that repaints all).
 * @param {Record<number, { rects: number[][], texts: string[] }[]>} steps
 * @param {{ width: number, height: number }} plot
 */
function floorPage(steps, plot) {
  return `<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Boden</title>
<style>input { font: 13px sans-serif; width: 105px; height: 20px; display: block; margin: 4px; }</style></head>
<body>
<input id="U" readonly><input id="I" readonly><input id="P" readonly><input id="R" readonly>
<canvas id="plot" width="${plot.width}" height="${plot.height}"></canvas><div id="key" tabindex="0"></div>
<script>
const steps = ${JSON.stringify(steps)};
const fields = ['U', 'I', 'P', 'R'].map((id) => document.getElementById(id));
const context = document.getElementById('plot').getContext('2d');
const image = new ImageData(${plot.width}, ${plot.height});
window.floorWhole = false;
const step = (s) => {
  for (let f = 0; f < 4; ++f) fields[f].value = s.texts[f];
  if (window.floorWhole) {
    context.putImageData(image, 0, 0);
  } else {
    for (const r of s.rects) context.putImageData(image, 0, 0, r[0], r[1], r[2], r[3]);
  }
};
window.floorLevel = 1;
let next = 0;
const key = document.getElementById('key');
key.addEventListener('keydown', () => {
  const sweep = steps[window.floorLevel];
  step(sweep[next++ % sweep.length]);
});
window.floorSweeps = (level, n, whole = false) => {
  window.floorLevel = level;
  window.floorWhole = whole;
  next = 0;
  const keys = [...Array(100).fill('ArrowRight'), ...Array(100).fill('ArrowLeft')];
  const start = performance.now();
  for (let k = 0; k < n; ++k) {
    for (const name of keys) key.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true }));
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

/**
 * Resizes the tab's viewport and returns the milliseconds from the resize
 * event to the first task after the frame that shows its result.
 * @param {Page} tab
 * @param {{ width: number, height: number }} size
 */
async function resizeTime(tab, size) {
  await tab.evaluate(() => {
    /** @type {any} */ (window).resized = new Promise((resolve) => {
      addEventListener('resize', (event) => {
        requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - event.timeStamp), 0));
      }, { once: true });
    });
  });
  await tab.setViewportSize(size);
  return tab.evaluate(() => /** @type {any} */ (window).resized);
}

/** @param {Page} page @param {number} level @param {number} sweeps @param {boolean} [whole] */
const floorSweeps = (page, level, sweeps, whole = false) =>
  page.evaluate(({ l, n, w }) => /** @type {any} */ (window).floorSweeps(l, n, w), { l: level, n: sweeps, w: whole });

/**
 * Loads the engine into the floor's tab: window.engineSweeps(level, n) then
 * does n sweeps of the engine's own step at the level (kl_slider_step and
 * kl_take_changed, as the page calls them) and returns the milliseconds.
 * @param {Page} page
 */
function loadEngineInto(page) {
  const glue = readFileSync(path.join(engineFolder, 'kennlinien_engine.mjs'), 'utf8');
  const wasm = readFileSync(path.join(engineFolder, 'kennlinien_engine.wasm')).toString('base64');
  return page.evaluate(async ([code, binary]) => {
    const url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    const createEngine = (await import(url)).default;
    const wasmBinary = Uint8Array.from(atob(binary), (c) => c.charCodeAt(0));
    const e = await createEngine({ wasmBinary, locateFile: (/** @type {string} */ file) => file });
    const separator = e._malloc(2);
    e.stringToUTF8(',', separator, 2);
    e._kl_start(separator);
    e._kl_take_changed(1);
    const positions = [...Array(100).keys()].map((i) => i + 1).concat([...Array(100).keys()].map((i) => 99 - i));
    /** @type {any} */ (window).engineSweeps = (/** @type {number} */ level, /** @type {number} */ n) => {
      e._kl_level(level - 1, separator);
      e._kl_take_changed(0);
      const start = performance.now();
      for (let k = 0; k < n; ++k) {
        for (const p of positions) {
          e._kl_slider_step(p, separator);
          e._kl_take_changed(0);
        }
      }
      return performance.now() - start;
    };
  }, [glue, wasm]);
}

/** @param {Page} page @param {number} level @param {number} sweeps */
const engineSweeps = (page, level, sweeps) =>
  page.evaluate(([l, n]) => /** @type {any} */ (window).engineSweeps(l, n), [level, sweeps]);

/**
 * The median time, in milliseconds, from a key event on `selector` to the
 * first task after the next frame's rendering, over `count` keys (whole
 * sweeps up and down, which leave the slider where it was), each sent once
 * the frame of the last has been rendered.
 * @param {Page} page
 * @param {string} selector
 * @param {number} count
 */
function keyToFrame(page, selector, count) {
  return page.evaluate(async ({ target, n }) => {
    const element = /** @type {HTMLElement} */ (document.querySelector(target));
    /** @returns {Promise<number>} */
    const afterFrame = () => new Promise((resolve) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(0);
    }));
    /** @type {number[]} */
    const times = [];
    await afterFrame();
    for (let i = 0; i < n; ++i) {
      const key = i % 200 < 100 ? 'ArrowRight' : 'ArrowLeft';
      const start = performance.now();
      element.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
      times.push((await afterFrame()) - start);
    }
    times.sort((a, b) => a - b);
    return times[times.length >> 1];
  }, { target: selector, n: count });
}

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
    // The page's policy runs only the page's own script, by its hash: the
    // twin's script that marks it ready would be refused.
    copy.querySelector('meta[http-equiv="Content-Security-Policy"]')?.remove();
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

  // The steps of each level, recorded once, and the floor page beside the page.
  const plot = await page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
    return { width: canvas.width, height: canvas.height };
  });
  /** @type {Record<number, { rects: number[][], texts: string[] }[]>} */
  const steps = {};
  for (const level of levels) {
    await chooseLevel(page, level);
    steps[level] = await recordSweep(page);
  }
  const floorFile = path.join(work, 'floor.html');
  writeFileSync(floorFile, floorPage(steps, plot));
  const floor = await context.newPage();
  await floor.goto(pathToFileURL(floorFile).href);
  await loadEngineInto(floor);

  /** @type {Record<number, { pageUs: number, floorUs: number, wholeUs: number, engineUs: number, ratio: number }[]>} */
  const stepRows = {};
  for (const level of levels) {
    await page.bringToFront();
    await chooseLevel(page, level);
    const nPage = await sweepsFor((n) => pageSweeps(page, n));
    await floor.bringToFront();
    const nFloor = await sweepsFor((n) => floorSweeps(floor, level, n));
    const nWhole = await sweepsFor((n) => floorSweeps(floor, level, n, true));
    const nEngine = await sweepsFor((n) => engineSweeps(floor, level, n));
    stepRows[level] = [];
    for (let round = 1; round <= rounds; ++round) {
      await page.bringToFront();
      const pageUs = ((await pageSweeps(page, nPage)) * 1000) / (200 * nPage);
      await floor.bringToFront();
      const floorUs = ((await floorSweeps(floor, level, nFloor)) * 1000) / (200 * nFloor);
      const wholeUs = ((await floorSweeps(floor, level, nWhole, true)) * 1000) / (200 * nWhole);
      const engineUs = ((await engineSweeps(floor, level, nEngine)) * 1000) / (200 * nEngine);
      stepRows[level].push({ pageUs, floorUs, wholeUs, engineUs, ratio: pageUs / floorUs });
      console.log(`step level ${level} round ${round}: page ${pageUs.toFixed(2)} us, floor ${floorUs.toFixed(2)} us, `
        + `whole-plot floor ${wholeUs.toFixed(2)} us, engine ${engineUs.toFixed(2)} us`);
    }
  }
  await chooseLevel(page, 1);
  await floor.close();

  // The step at level 1 with the window zoomed by 1.5 (a browser window 1.5
  // times the window's size): 2.25 times the device pixels to draw and put.
  /** @type {{ oneUs: number, zoomedUs: number, ratio: number }[]} */
  const zoomRows = [];
  const zoomedTab = await context.newPage();
  await zoomedTab.setViewportSize({ width: 969, height: 926 });
  await zoomedTab.goto(pathToFileURL(path.resolve(pageFile)).href);
  await zoomedTab.waitForSelector('html[data-ready="yes"]', { state: 'attached', timeout: readyTimeout });
  const zoomed = await zoomedTab.evaluate(() => Number(document.getElementById('window')?.style.zoom));
  if (zoomed !== 1.5) throw new Error(`the zoomed tab shows the window at ${zoomed}, not 1.5`);
  const nZoomed = await sweepsFor((n) => pageSweeps(zoomedTab, n));
  for (let round = 1; round <= rounds; ++round) {
    await page.bringToFront();
    const oneUs = ((await pageSweeps(page, nZoomed)) * 1000) / (200 * nZoomed);
    await zoomedTab.bringToFront();
    const zoomedUs = ((await pageSweeps(zoomedTab, nZoomed)) * 1000) / (200 * nZoomed);
    zoomRows.push({ oneUs, zoomedUs, ratio: zoomedUs / oneUs });
    console.log(`zoom round ${round}: step at 1 ${oneUs.toFixed(2)} us, at 1.5 ${zoomedUs.toFixed(2)} us`);
  }
  await zoomedTab.close();

  // A resize that changes the zoom (all pictures drawn anew for the new
  // device pixels) against a twin page that only zooms its boxes: from the
  // resize event to the first task after the frame that shows it. The page
  // in a fresh tab after a lesson's worth of drawing, one sweep up and down
  // at each level (the tab above holds thousands of sweeps, all of which a
  // new zoom draws again).
  const resizeTab = await context.newPage();
  await resizeTab.goto(pathToFileURL(path.resolve(pageFile)).href);
  await resizeTab.waitForSelector('html[data-ready="yes"]', { state: 'attached', timeout: readyTimeout });
  for (const level of levels) {
    await chooseLevel(resizeTab, level);
    await pageSweeps(resizeTab, 1);
  }
  const resizeTwinFile = path.join(work, 'resize-twin.html');
  writeFileSync(resizeTwinFile, twinDocument.replace('</body>', `<script>
const frame = document.getElementById('window');
const size = { width: frame.offsetWidth + 2, height: frame.offsetHeight + 2 };
addEventListener('resize', () => {
  const page = document.documentElement;
  const zoom = Math.min(page.clientWidth / size.width, page.clientHeight / size.height);
  frame.style.zoom = String(zoom);
  frame.style.left = \`\${(page.clientWidth - size.width * zoom) / 2 / zoom + 1}px\`;
  frame.style.top = \`\${(page.clientHeight - size.height * zoom) / 2 / zoom + 1}px\`;
});
</script></body>`));
  const resizeTwin = await context.newPage();
  await resizeTwin.goto(pathToFileURL(resizeTwinFile).href);
  /** @type {{ pageMs: number, twinMs: number, ratio: number }[]} */
  const resizeRows = [];
  const sizes = [{ width: 800, height: 700 }, { width: 1000, height: 820 }];
  for (let round = 1; round <= rounds; ++round) {
    /** @type {Record<string, number>} */
    const ms = { page: 0, twin: 0 };
    for (const [which, tab] of /** @type {[string, Page][]} */ ([['page', resizeTab], ['twin', resizeTwin]])) {
      await tab.bringToFront();
      for (const size of sizes) ms[which] += await resizeTime(tab, size);
    }
    resizeRows.push({ pageMs: ms.page / sizes.length, twinMs: ms.twin / sizes.length, ratio: ms.page / ms.twin });
    console.log(`resize round ${round}: page ${(ms.page / 2).toFixed(2)} ms, twin ${(ms.twin / 2).toFixed(2)} ms`);
  }
  await resizeTwin.close();
  await resizeTab.close();

  // From a key to its frame at level 1, in a second browser whose frames
  // follow the work rather than the screen's rate (at the screen's rate both
  // pages wait for the same next frame).
  /** @type {{ pageMs: number, floorMs: number, ratio: number }[]} */
  const frameRows = [];
  const unpaced = await openBrowser({ locale: 'de-DE', browserArgs: ['--disable-gpu-vsync', '--disable-frame-rate-limit'] });
  try {
    const framePage = unpaced.page;
    await framePage.goto(pathToFileURL(path.resolve(pageFile)).href);
    await framePage.waitForSelector('html[data-ready="yes"]', { state: 'attached', timeout: readyTimeout });
    const frameFloor = await unpaced.context.newPage();
    await frameFloor.goto(pathToFileURL(floorFile).href);
    /** @type {[Page, string][]} */
    const warmUps = [[framePage, '#TrackBar_I'], [frameFloor, '#key']];
    for (const [tab, selector] of warmUps) {
      await tab.bringToFront();
      await keyToFrame(tab, selector, 200);
    }
    for (let round = 1; round <= rounds; ++round) {
      await framePage.bringToFront();
      const pageMs = await keyToFrame(framePage, '#TrackBar_I', 200);
      await frameFloor.bringToFront();
      const floorMs = await keyToFrame(frameFloor, '#key', 200);
      frameRows.push({ pageMs, floorMs, ratio: pageMs / floorMs });
      console.log(`key to frame round ${round}: page ${pageMs.toFixed(3)} ms, floor ${floorMs.toFixed(3)} ms`);
    }
    const { errors, refused, failed } = unpaced.log;
    if (errors.length || refused.length || failed.length) {
      throw new Error(`the pages did not run cleanly: ${[...errors, ...refused, ...failed].join('; ')}`);
    }
  } finally {
    await unpaced.close();
  }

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

  for (const level of levels) {
    const rows = stepRows[level];
    console.log(`page_step_us_l${level} ${median(rows.map((r) => r.pageUs)).toFixed(3)}`);
    console.log(`page_floor_us_l${level} ${median(rows.map((r) => r.floorUs)).toFixed(3)}`);
    console.log(`page_engine_us_l${level} ${median(rows.map((r) => r.engineUs)).toFixed(3)}`);
    console.log(`page_step_ratio_l${level} ${median(rows.map((r) => r.ratio)).toFixed(3)}`);
    console.log(`page_engine_ratio_l${level} ${median(rows.map((r) => r.engineUs / r.floorUs)).toFixed(3)}`);
    console.log(`page_whole_floor_us_l${level} ${median(rows.map((r) => r.wholeUs)).toFixed(3)}`);
    console.log(`page_whole_ratio_l${level} ${median(rows.map((r) => r.pageUs / r.wholeUs)).toFixed(3)}`);
  }
  console.log(`page_step_zoom1_us ${median(zoomRows.map((r) => r.oneUs)).toFixed(3)}`);
  console.log(`page_step_zoom15_us ${median(zoomRows.map((r) => r.zoomedUs)).toFixed(3)}`);
  console.log(`page_step_zoom_ratio ${median(zoomRows.map((r) => r.ratio)).toFixed(3)}`);
  console.log(`page_resize_ms ${median(resizeRows.map((r) => r.pageMs)).toFixed(3)}`);
  console.log(`page_resize_twin_ms ${median(resizeRows.map((r) => r.twinMs)).toFixed(3)}`);
  console.log(`page_resize_ratio ${median(resizeRows.map((r) => r.ratio)).toFixed(3)}`);
  const worst = levels.reduce((a, b) => (median(stepRows[a].map((r) => r.ratio)) >= median(stepRows[b].map((r) => r.ratio)) ? a : b));
  console.log(`page_step_worst_level ${worst}`);
  console.log(`page_step_ratio ${median(stepRows[worst].map((r) => r.ratio)).toFixed(3)}`);
  console.log(`page_key_frame_ms ${median(frameRows.map((r) => r.pageMs)).toFixed(3)}`);
  console.log(`page_floor_key_frame_ms ${median(frameRows.map((r) => r.floorMs)).toFixed(3)}`);
  console.log(`page_key_frame_ratio ${median(frameRows.map((r) => r.ratio)).toFixed(3)}`);
  console.log(`page_ready_ms ${median(startRows.map((r) => r.pageMs)).toFixed(2)}`);
  console.log(`page_twin_ready_ms ${median(startRows.map((r) => r.twinMs)).toFixed(2)}`);
  console.log(`page_ready_ratio ${median(startRows.map((r) => r.ratio)).toFixed(3)}`);
} finally {
  await session.close();
  rmSync(work, { recursive: true, force: true });
}
