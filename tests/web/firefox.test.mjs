// SPDX-License-Identifier: GPL-3.0-or-later
// The packed page in a second browser engine: Debian's Firefox ESR, headless,
// driven through WebDriver BiDi (firefox.mjs), German, the network refused.
// The page opens from file:// with every control, its fonts and the empty
// plot, the focus on the slider, no console error and no request leaving
// the machine; then a parity script is played by real keys, clicks, mouse
// drags and touch, and after every line the display texts, the slider's
// position and the circuit's visibility are compared with the native run's
// record (parity_runner), at every checkpoint the plot canvas's pixels too.
//
//   KENNLINIEN_PARITY_NATIVE  the runner's output folder (required)
//   KENNLINIEN_PAGE           the page (default build-web/kennlinien.html)
//   KENNLINIEN_FIREFOX        the browser (default /usr/bin/firefox-esr)
//
// Without the browser the tests are skipped, saying so.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { firefoxInstalled, firefoxPath, openFirefox } from './firefox.mjs';
import { displayId, displays, firstPixelDifference, firstShownDifference, readNativeRun } from './parity.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeFolder = process.env.KENNLINIEN_PARITY_NATIVE;
const pageFile = process.env.KENNLINIEN_PAGE || path.join(root, 'build-web', 'kennlinien.html');
// Generous: Firefox starts slowly on a busy machine. Only a page that never
// gets ready runs into it.
const readyTimeout = 120_000;

/** @typedef {import('./firefox.mjs').FirefoxSession} Session */

/**
 * What the page shows: the displays' texts, the slider's position and
 * whether the circuit is visible.
 * @param {Session} session
 * @returns {Promise<import('./parity.mjs').Shown>}
 */
function shown(session) {
  return session.evaluate(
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
 * The plot canvas's pixels, RGBA, row after row.
 * @param {Session} session
 */
async function canvasPixels(session) {
  const { width, height, base64 } = await session.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let at = 0; at < data.length; at += 0x8000) {
      binary += String.fromCharCode(...data.subarray(at, at + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
  });
  return { width, height, data: new Uint8Array(Buffer.from(base64, 'base64')) };
}

/**
 * The slider's box and its thumb's, in the page's CSS pixels.
 * @param {Session} session
 */
function sliderGeometry(session) {
  return session.evaluate(() => {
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
 * Plays the script's lines through real input, as parity.test.mjs does in
 * Chromium. `pointer` is the input that holds the thumb during a drag.
 */
class Player {
  /** @param {Session} session */
  constructor(session) {
    this.session = session;
    /** @type {{ kind: 'mouse' | 'touch', x: number, y: number, from: number } | null} */
    this.pointer = null;
    /** Whether a click on another control took the keyboard focus from the slider. */
    this.focusTaken = false;
  }

  /**
   * One pointer action of the mouse or of a finger.
   * @param {'mouse' | 'touch'} kind
   * @param {object} action
   */
  pointerAction(kind, action) {
    return this.session.connection.send('input.performActions', {
      context: this.session.context,
      actions: [{ type: 'pointer', id: kind, parameters: { pointerType: kind }, actions: [action] }],
    });
  }

  /** @param {'mouse' | 'touch'} kind @param {number} x @param {number} y */
  pointerMove(kind, x, y) {
    return this.pointerAction(kind, { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' });
  }

  /**
   * The pointer's x for the thumb to reach `position` (see parity.test.mjs).
   * @param {number} position
   */
  async dragX(position) {
    if (!this.pointer) throw new Error('no pointer is down');
    const { box, thumb, max } = await sliderGeometry(this.session);
    const span = box.width - (thumb ? thumb.width : 0);
    return this.pointer.x + ((position - this.pointer.from) * span) / max;
  }

  /** @param {string} event  the script's line: its event and its words */
  async play(event) {
    const [what, word, value] = event.split(' ');
    const session = this.session;
    switch (what) {
      case 'start':
      case 'checkpoint':
        break;
      case 'key':
        if (this.focusTaken) await session.evaluate(() => document.getElementById('TrackBar_I')?.focus());
        this.focusTaken = false;
        await session.press(word);
        break;
      case 'press': {
        const { thumb } = await sliderGeometry(session);
        if (!thumb) throw new Error('the slider has no thumb element to press');
        const kind = /** @type {'mouse' | 'touch'} */ (word);
        const x = thumb.left + thumb.width / 2;
        const y = thumb.top + thumb.height / 2;
        this.pointer = { kind, x, y, from: Number(value) };
        await this.pointerMove(kind, x, y);
        await this.pointerAction(kind, { type: 'pointerDown', button: 0 });
        break;
      }
      case 'move': {
        if (!this.pointer) throw new Error('no pointer is down');
        await this.pointerMove(this.pointer.kind, await this.dragX(Number(word)), this.pointer.y);
        break;
      }
      case 'release':
        if (!this.pointer) throw new Error('no pointer is down');
        await this.pointerAction(this.pointer.kind, { type: 'pointerUp', button: 0 });
        this.pointer = null;
        break;
      case 'channel': {
        const { thumb } = await sliderGeometry(session);
        if (!thumb) throw new Error('the slider has no thumb element to click beside');
        const x = word === 'left' ? thumb.left - 4 : thumb.left + thumb.width + 4;
        await session.clickAt(x, thumb.top + thumb.height / 2);
        break;
      }
      case 'level':
        await session.click(`level-${word}`);
        this.focusTaken = true;
        break;
      case 'button':
        await session.click(word);
        this.focusTaken = true;
        break;
      case 'circuit-click':
        await session.click('Image_Plan');
        this.focusTaken = true;
        break;
      default:
        throw new Error(`no event "${what}"`);
    }
    await session.settle();
  }
}

// Each test says why it is skipped, so that the summary counts them.
const skip = !firefoxInstalled && `${firefoxPath} is not there (Debian's firefox-esr; bash scripts/setup.sh webtest installs it)`;

describe('the packed page in Firefox ESR', () => {
  /** @type {import('./parity.mjs').NativeRun} */
  let native;
  /** @type {Session} */
  let session;
  /** @type {import('./parity.mjs').Shown[]} */
  const pageShown = [];
  /** @type {Map<string, { width: number, height: number, data: Uint8Array }>} */
  const pagePixels = new Map();

  before(async () => {
    if (skip) return;
    if (!nativeFolder) throw new Error('KENNLINIEN_PARITY_NATIVE is not set: scripts/test-web-second-engine.sh sets it');
    if (!existsSync(pageFile)) throw new Error(`${pageFile} is missing: bash scripts/web.sh makes it`);
    native = readNativeRun(nativeFolder);
    session = await openFirefox({ locale: 'de-DE' });
    await session.openFile(pageFile);
    await session.waitFor(() => document.documentElement.dataset.ready === 'yes', null, 'the page to be ready',
      readyTimeout);
  });

  after(async () => {
    await session?.close();
  });

  it('opens from file:// with every control, its fonts, the empty plot and the focus on the slider', { skip }, async () => {
    const page = await session.evaluate(() => {
      const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
      const box = canvas.getBoundingClientRect();
      const ids = ['Form_Main', 'Panel_Graph', 'MyGraph_Graph', 'Image_Plan', 'TrackBar_I', 'GroupBox_Legende',
        'Label_Generator', 'Label_Lastwiderstand', 'Label_Leistung', 'Label_ab', 'Panel_Eingabe',
        'RadioGroup_Beleuchtung', 'LabeledEdit_UL', 'LabeledEdit_Ik', 'LabeledEdit_MPP', 'BitBtn_Beenden',
        'BitBtn_Neu', 'BitBtn_Schaltplan', 'GroupBox_Daten', 'LabeledEdit_U', 'LabeledEdit_I', 'LabeledEdit_P',
        'LabeledEdit_R', 'level-1', 'level-2', 'level-3', 'level-4', 'level-5', 'level-6'];
      const checked = /** @type {HTMLInputElement | null} */ (document.querySelector('input[name="level"]:checked'));
      return {
        url: location.protocol,
        title: document.title,
        missing: ids.filter((id) => !document.getElementById(id)),
        shown: !!document.getElementById('Form_Main')?.checkVisibility(),
        canvas: [canvas.width, canvas.height, box.width, box.height, getComputedStyle(canvas).imageRendering],
        // Firefox quotes a family name with a blank in it; Chromium does not.
        fonts: [...document.fonts].map((face) => `${face.family.replace(/"/g, '')} ${face.weight}: ${face.status}`)
          .sort(),
        level: checked?.id,
        focus: document.activeElement?.id,
      };
    });
    assert.deepEqual(page, {
      url: 'file:',
      title: 'Kennlinien einer Tarvonel',
      missing: [],
      shown: true,
      canvas: [431, 371, 431, 371, 'pixelated'],
      fonts: ['Liberation Sans 400: loaded', 'Liberation Sans 700: loaded'],
      level: 'level-1',
      focus: 'TrackBar_I',
    });
    assert.equal(native.records[0].event, 'start', 'the script begins with "start"');
    const difference = firstShownDifference(native.records[0], await shown(session));
    assert.equal(difference, null, difference ?? '');
  });

  it('shows after every line of the script what the native run records, and paints its pixels', { skip }, async () => {
    const player = new Player(session);
    for (const record of native.records) {
      await player.play(record.event);
      const now = await shown(session);
      pageShown.push(now);
      const difference = firstShownDifference(record, now);
      assert.equal(difference, null, difference ?? '');
      assert.deepEqual(record.errors, [], `line ${record.line}: the native run reports an error`);
      if (!record.checkpoint) continue;
      const pixels = await canvasPixels(session);
      pagePixels.set(record.checkpoint, pixels);
      const expected = { width: native.width, height: native.height, data: native.pixels(record.checkpoint) };
      const pixel = firstPixelDifference(expected, pixels, 'Firefox');
      assert.equal(pixel, null, pixel ? `line ${record.line} (checkpoint ${record.checkpoint}): ${pixel.message}` : undefined);
    }
    assert.equal(pageShown.length, native.records.length);
    assert.ok(native.records.at(-1)?.checkpoint, 'the script ends with a checkpoint');
  });

  it('ran without a console error or a request leaving the machine', { skip }, () => {
    assert.deepEqual(session.log, { refused: [], failed: [], errors: [] });
  });

  // The harness can see a request that would leave the machine: it is
  // refused and recorded.
  it('refuses and records a request for another machine', { skip }, async () => {
    const url = 'http://192.0.2.1/kennlinien-probe.png';
    await session.evaluate((address) => {
      const image = new Image();
      image.src = address;
    }, url);
    // Firefox may first upgrade the address to https.
    const seen = () => session.log.refused.some((refused) => refused.endsWith('//192.0.2.1/kennlinien-probe.png'));
    const end = Date.now() + readyTimeout;
    while (!seen() && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 50));
    assert.equal(session.log.refused.length, 1, session.log.refused.join(' '));
    assert.match(session.log.refused[0], /^https?:\/\/192\.0\.2\.1\/kennlinien-probe\.png$/);
  });
});
