// SPDX-License-Identifier: GPL-3.0-or-later
// The packed page in Chromium at the device scale factors of scaled screens
// and zoomed pages. A screenshot of the page after a sweep up and down must
// show the plot's and the circuit's canvases pixel for pixel (no stretching),
// every axis one stroke wide all along, nothing left of an erased load line,
// and the circuit's wires one stroke wide.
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

/** @type {import('./browser.mjs').Session[]} */
const open = [];
after(async () => {
  for (const session of open) await session.close();
});

/** The device pixels of one window pixel's stroke, as the core draws it. */
function scaleOf(/** @type {number} */ factor) {
  const stroke = Math.max(1, Math.floor(factor + 0.5));
  return {
    stroke,
    /** @param {number} p a window pixel */
    strokeStart: (p) => Math.floor((p + 0.5) * factor - stroke / 2 + 0.5),
  };
}

/**
 * Compares a canvas with what the screenshot shows of it, in the browser:
 * finds where its pixels lie on the screen (the box's position rounded one
 * way or the other) and returns the screen's pixels of the canvas, or null
 * when they are nowhere exactly the canvas's (where it is not transparent).
 * @param {import('playwright-core').Page} target
 * @param {string} selector
 * @param {string} screenshot PNG as base64
 */
function shownPixels(target, selector, screenshot) {
  return target.evaluate(async ({ selector, screenshot }) => {
    // The pixels cross to Node.js as one base64 text: as an array of numbers
    // they would be a JSON text of tens of megabytes at the larger factors.
    const asBase64 = (/** @type {Uint8ClampedArray} */ bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      }
      return btoa(text);
    };
    const canvas = /** @type {HTMLCanvasElement} */ (document.querySelector(selector));
    const drawn = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'))
      .getImageData(0, 0, canvas.width, canvas.height);
    const image = new Image();
    image.src = `data:image/png;base64,${screenshot}`;
    await image.decode();
    const screen = document.createElement('canvas');
    screen.width = image.naturalWidth;
    screen.height = image.naturalHeight;
    const context = /** @type {CanvasRenderingContext2D} */ (screen.getContext('2d'));
    context.drawImage(image, 0, 0);
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    // The last row and column may be cut by the snapping of the box.
    const width = canvas.width - 1;
    const height = canvas.height - 1;
    for (const dy of [0, -1, 1]) {
      for (const dx of [0, -1, 1]) {
        const left = Math.round(box.left * ratio) + dx;
        const top = Math.round(box.top * ratio) + dy;
        const shown = context.getImageData(left, top, width, height).data;
        let same = true;
        for (let y = 0; y < height && same; ++y) {
          for (let x = 0; x < width; ++x) {
            const s = 4 * (y * width + x);
            const d = 4 * (y * canvas.width + x);
            if (drawn.data[d + 3] === 0) continue;  // transparent: the page behind shows
            if (shown[s] !== drawn.data[d] || shown[s + 1] !== drawn.data[d + 1] || shown[s + 2] !== drawn.data[d + 2]) {
              same = false;
              break;
            }
          }
        }
        if (same) return { width, height, pixels: asBase64(shown) };
      }
    }
    return null;
  }, { selector, screenshot }).then((shown) => shown && { ...shown, pixels: Buffer.from(shown.pixels, 'base64') });
}

/**
 * The run of pixels of one colour through (x, y), down a column or along a row.
 * @param {{ width: number, height: number, pixels: Uint8Array }} picture
 * @param {number} x
 * @param {number} y
 * @param {number[]} rgb
 * @param {boolean} downwards
 */
function runAcross(picture, x, y, rgb, downwards) {
  const is = (/** @type {number} */ px, /** @type {number} */ py) => {
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return false;
    const i = 4 * (py * picture.width + px);
    return picture.pixels[i] === rgb[0] && picture.pixels[i + 1] === rgb[1] && picture.pixels[i + 2] === rgb[2];
  };
  if (!is(x, y)) return 0;
  let run = 1;
  for (let k = 1; downwards ? is(x, y - k) : is(x - k, y); ++k) ++run;
  for (let k = 1; downwards ? is(x, y + k) : is(x + k, y); ++k) ++run;
  return run;
}

const black = [0, 0, 0];
const olive = [128, 128, 0];

describe('at the device scale factors of scaled screens', () => {
  for (const factor of (process.env.KENNLINIEN_SCALES || "1,1.25,1.5,1.75,2,3").split(",").map(Number)) {
    it(`${factor}: the pictures pixel for pixel, even strokes, no leftover load line`, async () => {
      const session = await openFile(page, { deviceScaleFactor: factor, locale: 'de-DE' });
      open.push(session);
      const target = session.page;
      // The window's own size: the page shows it unzoomed, at the screen's ratio alone.
      await target.setViewportSize({ width: 646, height: 617 });
      await target.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
      await target.focus('#TrackBar_I');
      for (let p = 1; p <= 100; ++p) await target.keyboard.press('ArrowRight');
      for (let p = 1; p <= 100; ++p) await target.keyboard.press('ArrowLeft');
      await target.mouse.move(0, 0);

      const { stroke, strokeStart } = scaleOf(factor);
      const plot = await shownPixels(target, '#MyGraph_Graph', (await target.screenshot()).toString('base64'));
      assert.ok(plot, 'the screen does not show the plot canvas pixel for pixel');
      // As many canvas pixels as the device pixels of its box: 431 window
      // pixels times the factor, rounded either way as the box lies.
      assert.ok(Math.abs(plot.width + 1 - 431 * factor) < 1, `a canvas ${plot.width + 1} pixels wide`);

      // The axes cross at window pixel (36, 329); right of the curves and
      // above them nothing else lies on them.
      const axisRow = strokeStart(329);
      const axisColumn = strokeStart(36);
      for (let x = strokeStart(395); x < strokeStart(414); ++x) {
        assert.equal(runAcross(plot, x, axisRow, black, true), stroke, `across the horizontal axis at ${x}`);
      }
      for (let y = strokeStart(17); y < strokeStart(70); ++y) {
        assert.equal(runAcross(plot, axisColumn, y, black, false), stroke, `across the vertical axis at ${y}`);
      }
      // Back at 0 the load line lies on the vertical axis: no olive elsewhere.
      let olivePixels = 0;
      for (let y = 0; y < plot.height; ++y) {
        for (let x = 0; x < plot.width; ++x) {
          const i = 4 * (y * plot.width + x);
          if (plot.pixels[i] !== olive[0] || plot.pixels[i + 1] !== olive[1] || plot.pixels[i + 2] !== olive[2]) continue;
          ++olivePixels;
          assert.ok(x >= axisColumn && x < axisColumn + stroke, `an olive pixel left over at ${x},${y}`);
        }
      }
      assert.ok(olivePixels > 0, 'no load line');

      // The slider's tick marks: a row through them crosses 101 runs of the
      // tick colour, each one stroke wide.
      const ticks = await shownPixels(target, '.slider-ticks', (await target.screenshot()).toString('base64'));
      assert.ok(ticks, 'the screen does not show the tick marks pixel for pixel');
      const tickColour = [0x22, 0x64, 0x8d];
      const runs = [];
      let run = 0;
      const tickRow = Math.floor(1 * factor + 0.5);
      for (let x = 0; x < ticks.width; ++x) {
        const i = 4 * (tickRow * ticks.width + x);
        if (ticks.pixels[i] === tickColour[0] && ticks.pixels[i + 1] === tickColour[1] && ticks.pixels[i + 2] === tickColour[2]) {
          ++run;
        } else if (run > 0) {
          runs.push(run);
          run = 0;
        }
      }
      if (run > 0) runs.push(run);
      assert.equal(runs.length, 101);
      assert.deepEqual([...new Set(runs)], [stroke]);

      await target.click('#BitBtn_Schaltplan');
      await target.mouse.move(0, 0);
      const circuit = await shownPixels(target, '#Image_Plan', (await target.screenshot()).toString('base64'));
      assert.ok(circuit, 'the screen does not show the circuit canvas pixel for pixel');
      // The bottom wire, window row 131 from column 30 to 118.
      for (let x = strokeStart(92); x < strokeStart(112); ++x) {
        assert.equal(runAcross(circuit, x, strokeStart(131), black, true), stroke, `across the bottom wire at ${x}`);
      }
      assert.deepEqual(session.log, { refused: [], failed: [], errors: [] });
    });
  }
});

describe('when the device pixel ratio changes (zoom, another screen)', () => {
  it('draws the plot anew for the new ratio: the same pixels as a page that started there', async () => {
    /**
     * @param {number} factor
     * @param {{ width: number, height: number }} viewport
     */
    const opened = async (factor, viewport) => {
      const session = await openFile(page, { deviceScaleFactor: factor, locale: 'de-DE' });
      open.push(session);
      await session.page.setViewportSize(viewport);
      await session.page.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
      await session.page.focus('#TrackBar_I');
      for (let p = 1; p <= 40; ++p) await session.page.keyboard.press('ArrowRight');
      return session;
    };
    /** @param {import('playwright-core').Page} target */
    const plotPixels = (target) => target.evaluate(() => {
      const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
      const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
      const bytes = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      }
      return { width: canvas.width, pixels: btoa(text) };
    }).then(({ width, pixels }) => ({ width, pixels: Buffer.from(pixels, 'base64') }));

    const zoomed = await opened(1, { width: 760, height: 680 });
    const cdp = await zoomed.page.context().newCDPSession(zoomed.page);
    // As a zoom to 150 % does: more device pixels per layout pixel, and a
    // window of fewer layout pixels.
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 740, height: 660, deviceScaleFactor: 1.5, mobile: false });
    await zoomed.page.waitForFunction(() => window.devicePixelRatio === 1.5, undefined, { polling: 100 });
    await zoomed.page.waitForFunction(
      () => /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph')).width > 600, undefined,
      { polling: 100 });
    const started = await opened(1.5, { width: 740, height: 660 });

    // The two windows lie a fraction of a layout pixel apart (each is centred
    // in its page), so their canvases may differ by a device pixel in size:
    // compared where both have pixels.
    const after = await plotPixels(zoomed.page);
    const before = await plotPixels(started.page);
    assert.ok(Math.abs(after.width - before.width) <= 1, `${after.width} and ${before.width} pixels wide`);
    const width = Math.min(after.width, before.width);
    const height = Math.min(after.pixels.length / 4 / after.width, before.pixels.length / 4 / before.width);
    let differing = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        for (let c = 0; c < 4; ++c) {
          if (after.pixels[4 * (y * after.width + x) + c] !== before.pixels[4 * (y * before.width + x) + c]) ++differing;
        }
      }
    }
    assert.ok(width > 600);
    assert.equal(differing, 0);
    // And the screen shows it pixel for pixel.
    const shown = await shownPixels(zoomed.page, '#MyGraph_Graph', (await zoomed.page.screenshot()).toString('base64'));
    assert.ok(shown, 'after the change the screen does not show the plot canvas pixel for pixel');
    assert.deepEqual(zoomed.log, { refused: [], failed: [], errors: [] });
  });
});
