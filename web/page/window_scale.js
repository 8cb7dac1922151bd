// SPDX-License-Identifier: GPL-3.0-or-later
// How large the page shows the window: the window's layout stays in its own
// pixels (the desktop's), and the page zooms it by one factor so that it
// fills the browser's window. The pictures are drawn for the device pixels
// that result (the screen's ratio times the zoom), the texts are laid out at
// the zoomed size by the browser itself.

let zoom = 1;
/** @type {(() => void)[]} */
const listeners = [];

/** The factor the window is zoomed by. */
export function windowZoom() {
  return zoom;
}

/** Device pixels per pixel of the window's layout. */
export function deviceRatio() {
  return (window.devicePixelRatio || 1) * zoom;
}

/**
 * Zooms the window by `factor` from now on and tells those who draw for it.
 * @param {number} factor
 */
export function setWindowZoom(factor) {
  if (factor === zoom) return;
  zoom = factor;
  for (const listener of listeners) listener();
}

/** @param {() => void} listener  called after every change of the zoom */
export function onZoomChange(listener) {
  listeners.push(listener);
}

/**
 * An element's box as the user sees it, in the viewport's CSS pixels (those
 * of pointer events). Most engines report the box of a zoomed element so;
 * others report it in the zoomed element's own pixels, which the zoom turns
 * into the seen size. Which of the two the engine does shows in an element's
 * reported width against its layout width.
 * @param {HTMLElement} element
 * @returns {{ left: number, top: number, right: number, bottom: number, width: number, height: number }}
 */
export function visualBox(element) {
  const box = element.getBoundingClientRect();
  const layoutWidth = element.offsetWidth;
  const reportedZoom = layoutWidth > 0 ? box.width / layoutWidth : zoom;
  const k = Math.abs(reportedZoom - zoom) < Math.abs(reportedZoom - 1) || zoom === 1 ? 1 : zoom;
  return { left: box.left * k, top: box.top * k, right: box.right * k, bottom: box.bottom * k,
    width: box.width * k, height: box.height * k };
}
