// SPDX-License-Identifier: GPL-3.0-or-later
// The packed page in Chromium, its window zoomed to fill the browser's
// window: at twice (and one and a half times) the window's size on a screen
// of ratio 1 it shows what the window's own size shows on a screen of ratio 2
// (1.5): the same plot and circuit pixels, the same screen but for the
// smoothing of the texts' edges. At the sizes of a phone, tablets, a laptop,
// a projector and a 4K screen it fills the page by the same rule, without a
// scroll bar, its pictures drawn for the device pixels.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openFile } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const page = process.env.KENNLINIEN_PAGE || path.join(here, '..', '..', 'build-web', 'kennlinien.html');
const readyTimeout = 120_000;
if (!existsSync(page)) throw new Error(`${page} is missing: bash scripts/web.sh makes it`);

/** The window with its frame, in CSS pixels at zoom 1. */
const windowSize = { width: 646, height: 617 };

/** @type {import('./browser.mjs').Session[]} */
const open = [];
after(async () => {
  for (const session of open) await session.close();
});

/**
 * The page at a viewport and ratio, after the same steps: level 3, forty
 * steps up, the circuit shown, the mouse away.
 * @param {{ width: number, height: number }} viewport
 * @param {number} ratio
 */
async function afterSteps(viewport, ratio) {
  const session = await openFile(page, { deviceScaleFactor: ratio, viewport });
  open.push(session);
  const target = session.page;
  await target.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
  await target.click('#level-3');
  await target.focus('#TrackBar_I');
  for (let p = 1; p <= 40; ++p) await target.keyboard.press('ArrowRight');
  await target.click('#BitBtn_Schaltplan');
  await target.evaluate(() => /** @type {HTMLElement | null} */ (document.activeElement)?.blur());
  await target.mouse.move(0, 0);
  return session;
}

/**
 * A canvas's pixels.
 * @param {import('playwright-core').Page} target
 * @param {string} id
 */
async function canvasPixels(target, id) {
  const { width, height, base64 } = await target.evaluate((name) => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById(name));
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let at = 0; at < data.length; at += 0x8000) binary += String.fromCharCode(...data.subarray(at, at + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
  }, id);
  return { width, height, pixels: Buffer.from(base64, 'base64') };
}

/**
 * The screenshot's pixels, decoded in the page.
 * @param {import('playwright-core').Page} target
 */
async function screenPixels(target) {
  const png = (await target.screenshot()).toString('base64');
  return target.evaluate(async (png64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let at = 0; at < data.length; at += 0x8000) binary += String.fromCharCode(...data.subarray(at, at + 0x8000));
    return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
  }, png).then(({ width, height, base64 }) => ({ width, height, pixels: Buffer.from(base64, 'base64') }));
}

/**
 * The device pixel boxes of the plot and the circuit on the screen.
 * @param {import('playwright-core').Page} target
 */
function pictureBoxes(target) {
  return target.evaluate(() => ['MyGraph_Graph', 'Image_Plan'].map((id) => {
    const box = /** @type {HTMLElement} */ (document.getElementById(id)).getBoundingClientRect();
    const r = window.devicePixelRatio;
    return { left: Math.round(box.left * r), top: Math.round(box.top * r),
      right: Math.round(box.right * r), bottom: Math.round(box.bottom * r) };
  }));
}

describe('zoomed like a screen of a higher ratio', () => {
  for (const factor of [2, 1.5]) {
    it(`at ${factor} x the window's size shows what a screen of ratio ${factor} shows`, async () => {
      const zoomed = await afterSteps(
        { width: Math.ceil(windowSize.width * factor), height: Math.ceil(windowSize.height * factor) }, 1);
      const dense = await afterSteps(windowSize, factor);
      for (const id of ['MyGraph_Graph', 'Image_Plan']) {
        const a = await canvasPixels(zoomed.page, id);
        const b = await canvasPixels(dense.page, id);
        assert.deepEqual([a.width, a.height], [b.width, b.height], id);
        let differing = 0;
        for (let i = 0; i < a.pixels.length; ++i) if (a.pixels[i] !== b.pixels[i]) ++differing;
        assert.equal(differing, 0, `${id}: ${differing} channel values differ`);
      }
      // The screens: equal but where the edges of texts are smoothed a little
      // differently; never inside the pictures.
      const a = await screenPixels(zoomed.page);
      const b = await screenPixels(dense.page);
      const width = Math.min(a.width, b.width);
      const height = Math.min(a.height, b.height);
      assert.ok(width >= windowSize.width * factor - 1 && height >= windowSize.height * factor - 1,
        `screens of ${a.width} x ${a.height} and ${b.width} x ${b.height}`);
      const boxes = await pictureBoxes(dense.page);
      assert.deepEqual(await pictureBoxes(zoomed.page), boxes, 'the pictures lie elsewhere');
      let differing = 0;
      /** @type {string[]} */
      const inPictures = [];
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const i = 4 * (y * a.width + x);
          const j = 4 * (y * b.width + x);
          if (a.pixels[i] === b.pixels[j] && a.pixels[i + 1] === b.pixels[j + 1] && a.pixels[i + 2] === b.pixels[j + 2]) {
            continue;
          }
          ++differing;
          if (boxes.some((box) => x >= box.left && x < box.right && y >= box.top && y < box.bottom)) {
            if (inPictures.length < 5) inPictures.push(`${x},${y}`);
          }
        }
      }
      assert.deepEqual(inPictures, [], 'screen pixels of the pictures differ');
      assert.ok(differing < 0.01 * width * height, `${differing} of ${width * height} screen pixels differ`);
      for (const session of [zoomed, dense]) assert.deepEqual(session.log, { refused: [], failed: [], errors: [] });
    });
  }
});

describe('on the screens of the classroom', () => {
  const screens = [
    { name: 'a phone in portrait', viewport: { width: 390, height: 844 }, ratio: 3, mobile: true },
    { name: 'a tablet in landscape', viewport: { width: 1024, height: 768 }, ratio: 2, mobile: true },
    { name: 'a tablet in portrait', viewport: { width: 768, height: 1024 }, ratio: 2, mobile: true },
    { name: 'a laptop', viewport: { width: 1366, height: 768 }, ratio: 1, mobile: false },
    { name: 'a projector', viewport: { width: 1920, height: 1080 }, ratio: 1, mobile: false },
    { name: 'a 4K screen', viewport: { width: 3840, height: 2160 }, ratio: 1, mobile: false },
  ];
  for (const screen of screens) {
    it(`fills ${screen.name}, ${screen.viewport.width} x ${screen.viewport.height} at ratio ${screen.ratio}`, async () => {
      const session = await openFile(page, { deviceScaleFactor: screen.ratio, viewport: screen.viewport,
        mobile: screen.mobile });
      open.push(session);
      const target = session.page;
      await target.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
      const seen = await target.evaluate(() => {
        const page = document.documentElement;
        const frame = /** @type {HTMLElement} */ (document.getElementById('window'));
        const box = frame.getBoundingClientRect();
        const plot = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
        return { page: [page.clientWidth, page.clientHeight], zoom: Number(frame.style.zoom),
          box: [box.left, box.top, box.width, box.height], plot: [plot.width, plot.height],
          scrolls: page.scrollWidth > page.clientWidth || page.scrollHeight > page.clientHeight,
          viewportMeta: document.querySelector('meta[name="viewport"]')?.getAttribute('content') };
      });
      const [pageWidth, pageHeight] = seen.page;
      const zoom = Math.min(pageWidth / windowSize.width, pageHeight / windowSize.height);
      assert.deepEqual(seen.page, [screen.viewport.width, screen.viewport.height]);
      // The style keeps six digits of the factor.
      assert.ok(Math.abs(seen.zoom - zoom) < 1e-5, `zoom ${seen.zoom}, not ${zoom}`);
      assert.equal(seen.scrolls, false);
      // The window's box, and its frame line of one pixel around it.
      const [left, top, width, height] = [seen.box[0] - zoom, seen.box[1] - zoom, seen.box[2] + 2 * zoom,
        seen.box[3] + 2 * zoom];
      assert.ok(Math.abs(width - windowSize.width * zoom) < 1 && Math.abs(height - windowSize.height * zoom) < 1,
        `the window seen ${width} x ${height}`);
      assert.ok(Math.abs(left - (pageWidth - width) / 2) <= 1 && Math.abs(top - (pageHeight - height) / 2) <= 1,
        `the window at ${left}, ${top}`);
      const device = zoom * screen.ratio;
      assert.ok(Math.abs(seen.plot[0] - 431 * device) <= 1 && Math.abs(seen.plot[1] - 371 * device) <= 1,
        `a plot of ${seen.plot} device pixels at ${device}`);
      // Pinch zoom stays the user's.
      assert.doesNotMatch(seen.viewportMeta ?? '', /user-scalable\s*=\s*no|maximum-scale/);
      console.log(`# ${screen.name}: zoom ${zoom.toFixed(3)}, window ${width.toFixed(0)} x ${height.toFixed(0)} CSS px,`
        + ` plot ${seen.plot.join(' x ')} device px`);
      assert.deepEqual(session.log, { refused: [], failed: [], errors: [] });
    });
  }
});
