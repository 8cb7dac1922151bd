// SPDX-License-Identifier: GPL-3.0-or-later
// The parity run in the browser: opens the packed page from file:// in
// Chromium (German, the network refused), plays the parity script by real
// keyboard, mouse and touch input, and after every line compares the display
// texts, the slider's position and the circuit's visibility with the native
// run's record (parity_runner); at every checkpoint it compares the plot
// canvas's pixels with the native run's painted pixels, the last checkpoint's
// being the core's whole picture at the end. The first difference is reported
// with the script's line, the display or the pixel (x, y) and both values.
//
//   KENNLINIEN_PARITY_NATIVE  the runner's output folder (required)
//   KENNLINIEN_PARITY_PAGE    the page (default build-web/kennlinien.html)
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openFile } from './browser.mjs';
import { displayId, displays, firstPixelDifference, firstShownDifference, readNativeRun } from './parity.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeFolder = process.env.KENNLINIEN_PARITY_NATIVE;
const pageFile = process.env.KENNLINIEN_PARITY_PAGE || path.join(root, 'build-web', 'kennlinien.html');
// Generous: Chromium starts slowly on a busy machine. Only a page that never
// gets ready runs into it.
const readyTimeout = 120_000;

/** @typedef {import('playwright-core').Page} Page */

/**
 * What the page shows: the displays' texts, the slider's position and
 * whether the circuit is visible.
 * @param {Page} page
 * @returns {Promise<import('./parity.mjs').Shown>}
 */
function shown(page) {
  return page.evaluate(
    ({ ids }) => {
      /** @type {Record<string, string>} */
      const texts = {};
      for (const [display, id] of ids) {
        const element = /** @type {HTMLInputElement | null} */ (document.getElementById(id));
        texts[display] = element ? element.value : `(no element #${id})`;
      }
      const slider = document.getElementById('TrackBar_I');
      const circuit = document.getElementById('Image_Plan');
      return {
        texts,
        slider: Number(slider?.getAttribute('aria-valuenow') ?? Number.NaN),
        circuit: !!circuit && circuit.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true }),
      };
    },
    { ids: displays.map((display) => [display, displayId(display)]) },
  );
}

/**
 * A canvas's pixels, RGBA, row after row: the plot's, or the circuit's.
 * @param {Page} page
 * @param {string} [id]
 */
async function canvasPixels(page, id = 'MyGraph_Graph') {
  const { width, height, base64 } = await page.evaluate((canvasId) => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById(canvasId));
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let at = 0; at < data.length; at += 0x8000) {
      binary += String.fromCharCode(...data.subarray(at, at + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
  }, id);
  return { width, height, data: new Uint8Array(Buffer.from(base64, 'base64')) };
}

/**
 * Lets the page handle what the input caused and paint it: two animation
 * frames.
 * @param {Page} page
 */
function settle(page) {
  return page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(undefined)))),
  );
}

/**
 * The slider's box and its thumb's, in the page's CSS pixels. The thumb is
 * the slider's child whose class names it; the places of the positions
 * between the two ends are spread evenly over the channel.
 * @param {Page} page
 */
async function sliderGeometry(page) {
  return page.evaluate(() => {
    const slider = /** @type {HTMLElement} */ (document.getElementById('TrackBar_I'));
    const thumb = slider.querySelector('[class*="thumb"]');
    const box = slider.getBoundingClientRect();
    const t = thumb ? thumb.getBoundingClientRect() : null;
    return {
      box: { left: box.left, top: box.top, width: box.width, height: box.height },
      thumb: t && { left: t.left, top: t.top, width: t.width, height: t.height },
      max: Number(slider.getAttribute('aria-valuemax') ?? 100),
    };
  });
}

/**
 * Plays the script's lines through real input. `pointer` is the input that
 * holds the thumb during a drag: where it went down and how it moves.
 */
class Player {
  /** @param {import('./browser.mjs').Session} session */
  constructor(session) {
    this.session = session;
    this.page = session.page;
    /** @type {{ kind: 'mouse' | 'touch', x: number, y: number, from: number } | null} */
    this.pointer = null;
    /** @type {import('playwright-core').CDPSession | null} */
    this.cdp = null;
    /** Whether a click on another control took the keyboard focus from the slider. */
    this.focusTaken = false;
  }

  /** @param {number} x @param {number} y @param {'touchStart' | 'touchMove' | 'touchEnd'} type */
  async touch(type, x, y) {
    this.cdp ??= await this.session.context.newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, radiusX: 1, radiusY: 1, force: 1, id: 0 }],
    });
  }

  /**
   * Puts the keyboard focus back on the slider after a click elsewhere took
   * it (a user would click the slider or press Tab), without a click on the
   * slider. The page must have put it there at start and on a press on the
   * slider: a key then goes where the focus is.
   */
  async focusSlider() {
    if (this.focusTaken) await this.page.focus('#TrackBar_I');
    this.focusTaken = false;
  }

  /**
   * The pointer's x for the thumb to reach `position`: as far from where the
   * pointer went down as the thumb's place for it is from the place where
   * it stood then. The places of the positions are spread evenly over the
   * channel less the thumb's length; a pixel off still lands on the position.
   * @param {number} position
   */
  async dragX(position) {
    if (!this.pointer) throw new Error('no pointer is down');
    const { box, thumb, max } = await sliderGeometry(this.page);
    const span = box.width - (thumb ? thumb.width : 0);
    return this.pointer.x + ((position - this.pointer.from) * span) / max;
  }

  /**
   * @param {string} event  the script's line: its event and its words
   */
  async play(event) {
    const [what, word, value] = event.split(' ');
    const page = this.page;
    switch (what) {
      case 'start':
        break;  // the page opened before the first line
      case 'key':
        await this.focusSlider();
        await page.keyboard.press(word);
        break;
      case 'press': {
        const { thumb } = await sliderGeometry(page);
        if (!thumb) throw new Error('the slider has no thumb element to press');
        const x = thumb.left + thumb.width / 2;
        const y = thumb.top + thumb.height / 2;
        this.pointer = { kind: /** @type {'mouse' | 'touch'} */ (word), x, y, from: Number(value) };
        if (word === 'mouse') {
          await page.mouse.move(x, y);
          await page.mouse.down();
        } else {
          await this.touch('touchStart', x, y);
        }
        break;
      }
      case 'move': {
        if (!this.pointer) throw new Error('no pointer is down');
        const x = await this.dragX(Number(word));
        if (this.pointer.kind === 'mouse') await page.mouse.move(x, this.pointer.y);
        else await this.touch('touchMove', x, this.pointer.y);
        break;
      }
      case 'release':
        if (!this.pointer) throw new Error('no pointer is down');
        if (this.pointer.kind === 'mouse') await page.mouse.up();
        else await this.touch('touchEnd', 0, 0);
        this.pointer = null;
        break;
      case 'channel': {
        const { thumb } = await sliderGeometry(page);
        if (!thumb) throw new Error('the slider has no thumb element to click beside');
        const y = thumb.top + thumb.height / 2;
        const x = word === 'left' ? thumb.left - 4 : thumb.left + thumb.width + 4;
        await page.mouse.click(x, y);
        break;
      }
      case 'level':
        await page.click(`#level-${word}`);
        this.focusTaken = true;
        break;
      case 'button':
        await page.click(`#${word}`);
        this.focusTaken = true;
        break;
      case 'circuit-click':
        await page.click('#Image_Plan');
        this.focusTaken = true;
        break;
      case 'checkpoint':
        break;
      default:
        throw new Error(`no event "${what}"`);
    }
    await settle(page);
  }
}

describe('parity of the page with the native run', { skip: !nativeFolder && 'KENNLINIEN_PARITY_NATIVE is not set' }, () => {
  /** @type {import('./parity.mjs').NativeRun} */
  let native;
  /** @type {import('./browser.mjs').Session} */
  let session;
  /** What the page showed after each line, and its canvas at each checkpoint. */
  /** @type {import('./parity.mjs').Shown[]} */
  const pageShown = [];
  /** @type {Map<string, { width: number, height: number, data: Uint8Array }>} */
  const pagePixels = new Map();

  before(async () => {
    native = readNativeRun(/** @type {string} */ (nativeFolder));
    session = await openFile(pageFile, { locale: 'de-DE' });
    await session.page.waitForFunction(
      () => /** @type {HTMLInputElement | null} */ (document.getElementById('LabeledEdit_UL'))?.value !== '',
      undefined,
      { timeout: readyTimeout },
    );
  });

  after(async () => {
    await session?.close();
  });

  it('has every control the script uses', async () => {
    const ids = [
      'TrackBar_I', 'MyGraph_Graph', 'Image_Plan', 'BitBtn_Neu', 'BitBtn_Schaltplan',
      ...displays.map(displayId), ...[1, 2, 3, 4, 5, 6].map((n) => `level-${n}`),
    ];
    const missing = await session.page.evaluate((all) => all.filter((id) => !document.getElementById(id)), ids);
    assert.deepEqual(missing, []);
  });

  it('shows after every line what the native run records, and paints its pixels', async () => {
    const player = new Player(session);
    for (const record of native.records) {
      await player.play(record.event);
      const now = await shown(session.page);
      pageShown.push(now);
      const difference = firstShownDifference(record, now);
      assert.equal(difference, null, difference ?? '');
      assert.deepEqual(record.errors, [], `line ${record.line}: the native run reports an error`);
      if (!record.checkpoint) continue;
      const pixels = await canvasPixels(session.page);
      pagePixels.set(record.checkpoint, pixels);
      const expected = { width: native.width, height: native.height, data: native.pixels(record.checkpoint) };
      const pixel = firstPixelDifference(expected, pixels);
      assert.equal(pixel, null, pixel ? `line ${record.line} (checkpoint ${record.checkpoint}): ${pixel.message}` : undefined);
      const circuit = firstPixelDifference(native.circuit(), await canvasPixels(session.page, 'Image_Plan'), 'the page');
      assert.equal(circuit, null, circuit ? `line ${record.line} (checkpoint ${record.checkpoint}), circuit: ${circuit.message}` : undefined);
    }
    assert.equal(pageShown.length, native.records.length);
    assert.ok(native.records.at(-1)?.checkpoint, 'the script ends with a checkpoint: the core\'s picture at the end');
  });

  it('ran without a console error or a request leaving the machine', () => {
    assert.deepEqual(session.log.errors, []);
    assert.deepEqual(session.log.refused, []);
    assert.deepEqual(session.log.failed, []);
  });

  // The comparison can fail: one pixel changed in the native run's last
  // picture, or one text changed in a record, is reported against what the
  // page really showed.
  it('reports a one-pixel change of the native run and a changed text', () => {
    const last = native.records.at(-1);
    const page = last?.checkpoint && pagePixels.get(last.checkpoint);
    assert.ok(last && page, 'the run above reached its last checkpoint');
    const changed = new Uint8Array(native.pixels(/** @type {string} */ (last.checkpoint)));
    const x = 200;
    const y = 150;
    changed[(y * native.width + x) * 4 + 1] ^= 0x40;
    const pixel = firstPixelDifference({ width: native.width, height: native.height, data: changed }, page);
    assert.deepEqual(pixel && [pixel.x, pixel.y], [x, y]);

    const record = structuredClone(last);
    record.texts.U = `${record.texts.U}1`;
    assert.match(firstShownDifference(record, /** @type {any} */ (pageShown.at(-1))) ?? '', /LabeledEdit_U shows/);
  });
});
