// SPDX-License-Identifier: GPL-3.0-or-later
// What the checks read of the page in any engine, through the engine
// adapter: what the window shows, the plot canvas's pixels and the slider's
// geometry.
import { displayId, displays } from '../parity.mjs';

/** @typedef {import('./engine_session.mjs').EngineSession} EngineSession */

/** @typedef {{ texts: Record<string, string>, slider: number, circuit: boolean }} Expected */

/**
 * In the page: what the window shows (the displays' texts, the slider's
 * position and whether the circuit is visible). Without `expected`, read at
 * once; with it, as soon as the window shows what it says, read at once and
 * after each of up to two animation frames, in one round trip. An input that
 * the driver has handed over may be handled only at the next frame (Chromium
 * sends mouse moves with the frame): the player's own wait is two frames, and
 * that is where the reading stops at the latest. `frames` says how many were
 * waited.
 * @param {{ ids: string[][], expected: Expected | null }} arg
 * @returns {Promise<{ shown: import('../parity.mjs').Shown, frames: number }>}
 */
const readShown = ({ ids, expected }) => new Promise((resolve) => {
  const read = () => {
    /** @type {Record<string, string>} */
    const texts = {};
    for (const [display, id] of ids) {
      const element = /** @type {HTMLInputElement | null} */ (document.getElementById(id));
      texts[display] = element ? element.value : `(no element #${id})`;
    }
    const slider = document.getElementById('TrackBar_I');
    const circuit = /** @type {HTMLElement | null} */ (document.getElementById('Image_Plan'));
    // checkVisibility is not in every engine this page runs in.
    const visible = !!circuit && getComputedStyle(circuit).display !== 'none' &&
      getComputedStyle(circuit).visibility !== 'hidden' && circuit.getClientRects().length > 0;
    return { texts, slider: Number(slider?.getAttribute('aria-valuenow') ?? Number.NaN), circuit: visible };
  };
  const agrees = (/** @type {ReturnType<typeof read>} */ shown) => !expected || (shown.slider === expected.slider &&
    shown.circuit === expected.circuit && ids.every(([display]) => shown.texts[display] === expected.texts[display]));
  const attempt = (/** @type {number} */ frames) => {
    const shown = read();
    if (frames === 2 || agrees(shown)) resolve({ shown, frames });
    else requestAnimationFrame(() => attempt(frames + 1));
  };
  attempt(0);
});

const displayIds = displays.map((display) => [display, displayId(display)]);

/**
 * What the page shows now.
 * @param {EngineSession} session
 * @returns {Promise<import('../parity.mjs').Shown>}
 */
export async function shown(session) {
  return (await session.evaluate(readShown, { ids: displayIds, expected: null })).shown;
}

/**
 * What the page shows once it shows `expected`, or after two animation
 * frames where it does not: the player's wait and the reading in one round
 * trip.
 * @param {EngineSession} session
 * @param {Expected} expected
 */
export function settledShown(session, { texts, slider, circuit }) {
  return session.evaluate(readShown, { ids: displayIds, expected: { texts, slider, circuit } });
}

/**
 * A canvas's pixels, RGBA, row after row.
 * @param {EngineSession} session
 * @param {string} [id]
 */
export async function canvasPixels(session, id = 'MyGraph_Graph') {
  const { width, height, base64 } = await session.evaluate((name) => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById(name));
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
 * The slider's box and its thumb's, where the user sees them, in the page's
 * CSS pixels.
 * @param {EngineSession} session
 */
export async function sliderGeometry(session) {
  const [box, thumb] = await session.seenBoxes(['#TrackBar_I', '#TrackBar_I [class*="thumb"]']);
  if (!box) throw new Error('the page has no slider #TrackBar_I');
  const max = await session.evaluate(() => Number(document.getElementById('TrackBar_I')?.getAttribute('aria-valuemax') ?? 100));
  return { box, thumb, max };
}

/**
 * How many pixels of the plot are not the background: more after a sweep
 * drew traces, as few as the axes after a new diagram.
 * @param {EngineSession} session
 */
export async function inkedPixels(session) {
  const { data } = await canvasPixels(session);
  let inked = 0;
  for (let at = 0; at < data.length; at += 4) {
    if (data[at] !== data[0] || data[at + 1] !== data[1] || data[at + 2] !== data[2]) ++inked;
  }
  return inked;
}

/**
 * Whether the element is laid out and shown.
 * @param {EngineSession} session
 * @param {string} id
 */
export function isShown(session, id) {
  return session.evaluate((name) => {
    const element = document.getElementById(name);
    return !!element && element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
  }, id);
}
