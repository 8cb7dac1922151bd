// SPDX-License-Identifier: GPL-3.0-or-later
// Canvases that show the core's pictures at the screen's own resolution: the
// canvas has as many pixels as the device pixels its box covers, and the core
// draws the picture for the device pixel ratio, so that no browser stretches
// it (at 1.25 or 1.5 that would make one line one device pixel wide and the
// next two).

/**
 * Keeps the canvas's pixel size at the device pixels of its box and calls
 * `redraw(ratio)` with the device pixel ratio whenever that size or the ratio
 * changes (page zoom, another screen), and once at the start. A hidden canvas
 * is redrawn when it is shown.
 * @param {HTMLCanvasElement} canvas
 * @param {number} width   the box in layout pixels
 * @param {number} height
 * @param {(ratio: number) => void} redraw
 */
export function followDevicePixels(canvas, width, height, redraw) {
  const ratio = () => window.devicePixelRatio || 1;
  /**
   * @param {number} deviceWidth
   * @param {number} deviceHeight
   */
  const resize = (deviceWidth, deviceHeight) => {
    if (deviceWidth <= 0 || deviceHeight <= 0) return;  // hidden
    // A new size clears the canvas; the redraw paints all of it.
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
    redraw(ratio());
  };
  // Where the browser cannot tell the device pixels of the box, the layout
  // size times the ratio, rounded as the browser snaps boxes.
  const estimate = () => resize(Math.round(width * ratio()), Math.round(height * ratio()));
  estimate();

  if (typeof ResizeObserver === 'function') {
    const observer = new ResizeObserver((entries) => {
      const box = entries[entries.length - 1].devicePixelContentBoxSize?.[0];
      if (box) resize(box.inlineSize, box.blockSize);
      else estimate();
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch {
      observer.observe(canvas);
    }
  }
  // A new ratio of the same box size (a browser without device pixel boxes).
  const watchRatio = () => {
    const query = window.matchMedia(`(resolution: ${ratio()}dppx)`);
    query.addEventListener('change', () => {
      estimate();
      watchRatio();
    }, { once: true });
  };
  if (typeof window.matchMedia === 'function') watchRatio();
}
