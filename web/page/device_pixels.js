// SPDX-License-Identifier: GPL-3.0-or-later
// Canvases that show the core's pictures at the screen's own resolution: the
// canvas has as many pixels as the device pixels its box covers, and the core
// draws the picture for the device pixels per layout pixel (the screen's
// ratio times the window's zoom), so that no browser stretches it (at 1.25 or
// 1.5 that would make one line one device pixel wide and the next two).
import { deviceRatio, onZoomChange, visualBox } from './window_scale.js';

/**
 * Keeps the canvas's pixel size at the device pixels of its box and calls
 * `redraw(ratio)` with the device pixels per layout pixel whenever that size
 * or the ratio changes (page zoom, another screen, the window's zoom), and
 * once at the start. A hidden canvas is redrawn when it is shown.
 * @param {HTMLCanvasElement} canvas
 * @param {number} width   the box in layout pixels
 * @param {number} height
 * @param {(ratio: number) => void} redraw
 */
export function followDevicePixels(canvas, width, height, redraw) {
  const ratio = deviceRatio;
  const screenRatio = () => window.devicePixelRatio || 1;
  let drawnAt = 0;  // the ratio of the last redraw
  /**
   * @param {number} deviceWidth
   * @param {number} deviceHeight
   */
  const resize = (deviceWidth, deviceHeight) => {
    if (deviceWidth <= 0 || deviceHeight <= 0) return;  // hidden
    // Drawn already for this size and ratio: the canvas still holds it.
    if (canvas.width === deviceWidth && canvas.height === deviceHeight && ratio() === drawnAt) return;
    // A new size clears the canvas; the redraw paints all of it.
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
    drawnAt = ratio();
    redraw(drawnAt);
  };
  // Where the browser does not tell the device pixels of the box: its edges
  // in device pixels, each rounded, as browsers snap a box to the screen's
  // pixels (the layout size times the ratio while the canvas is hidden).
  const estimate = () => {
    const box = visualBox(canvas);
    const r = screenRatio();
    if (box.width > 0 && box.height > 0) {
      resize(Math.round(box.right * r) - Math.round(box.left * r), Math.round(box.bottom * r) - Math.round(box.top * r));
    } else {
      resize(Math.round(width * ratio()), Math.round(height * ratio()));
    }
  };
  estimate();

  /** Starts (again) to follow the box; the browser then reports its size. */
  let observe = () => {};
  if (typeof ResizeObserver === 'function') {
    const observer = new ResizeObserver((entries) => {
      const box = entries[entries.length - 1].devicePixelContentBoxSize?.[0];
      // A box measured before the ratio changed (some browsers report one
      // late) is of no use: the estimate serves until a current one comes.
      const current = box && Math.abs(box.inlineSize - width * ratio()) < 2
        && Math.abs(box.blockSize - height * ratio()) < 2;
      if (box && current) resize(box.inlineSize, box.blockSize);
      else estimate();
    });
    observe = () => {
      observer.unobserve(canvas);
      try {
        observer.observe(canvas, { box: 'device-pixel-content-box' });
      } catch {
        observer.observe(canvas);
      }
    };
    observe();
  }
  // A new ratio: drawn at once for the estimated size, then for the device
  // box that the browser reports on a fresh observation (not every browser
  // reports a new device box by itself when only the ratio changes).
  const ratioChanged = () => {
    if (ratio() === drawnAt) return;
    estimate();
    observe();
  };
  // A page zoom also resizes the window in layout pixels.
  window.addEventListener('resize', ratioChanged);
  onZoomChange(ratioChanged);
  // A new ratio of the same window size (another screen).
  const watchRatio = () => {
    const query = window.matchMedia(`(resolution: ${screenRatio()}dppx)`);
    query.addEventListener('change', () => {
      ratioChanged();
      watchRatio();
    }, { once: true });
  };
  if (typeof window.matchMedia === 'function') watchRatio();
}
