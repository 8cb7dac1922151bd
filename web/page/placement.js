// SPDX-License-Identifier: GPL-3.0-or-later
// Where and how large the window stands on the page.
import { setWindowZoom } from './window_scale.js';

/** The window's size in its own pixels, as last measured while shown. */
let windowSize = { width: 0, height: 0 };

/**
 * The factor that makes a box of `width` x `height` as large as the page
 * allows, keeping its proportions.
 * @param {number} pageWidth
 * @param {number} pageHeight
 * @param {number} width
 * @param {number} height
 */
export function fillingZoom(pageWidth, pageHeight, width, height) {
  if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return 1;
  return Math.min(pageWidth / width, pageHeight / height);
}

// The window's frame line is drawn outside its box (page.css), so that the
// box has the same whole pixels on every screen (a border would be rounded
// to device pixels); the line counts to the window's size.
const frameLine = 1;

/**
 * Zooms the shown elements (the window, or the notice that stands in its
 * place, and the dialogs) by the factor that makes the window fill the page,
 * and puts each in the middle, its box's edges on whole device pixels so
 * that the plot's pixels meet the screen's.
 * @param {HTMLElement} frame  the window, whose size sets the zoom
 * @param {HTMLElement[]} others  zoomed alike, centred where positioned by the page
 */
export function fillPage(frame, others) {
  const page = document.documentElement;
  if (!frame.hidden) {
    windowSize = { width: frame.offsetWidth + 2 * frameLine, height: frame.offsetHeight + 2 * frameLine };
  }
  const zoom = fillingZoom(page.clientWidth, page.clientHeight, windowSize.width, windowSize.height);
  const ratio = window.devicePixelRatio || 1;
  const onDevicePixels = (/** @type {number} */ length) => Math.floor(length * ratio) / ratio;
  for (const element of [frame, ...others]) {
    element.style.zoom = String(zoom);
    if (element.hidden || element.tagName === 'DIALOG') continue;
    const line = element === frame ? frameLine : 0;
    const centred = (/** @type {number} */ room, /** @type {number} */ size) =>
      onDevicePixels(Math.max(0, (room - (size + 2 * line) * zoom) / 2) + line * zoom);
    // A zoomed element's left and top are zoomed too: they are given in its
    // own pixels.
    element.style.left = `${centred(page.clientWidth, element.offsetWidth) / zoom}px`;
    element.style.top = `${centred(page.clientHeight, element.offsetHeight) / zoom}px`;
  }
  setWindowZoom(zoom);
}
