// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the core draws for the screen's pixels: the circuit, the
// buttons' glyphs, the slider's tick marks and the plot. Each canvas is
// drawn again when the screen's scale changes.
import { followDevicePixels } from './device_pixels.js';

/** @typedef {import('./engine.js').Core} Core */
/** @typedef {import('./window.js').MainWindow} MainWindow */
/** @typedef {import('./slider.js').Slider} Slider */

/**
 * @param {HTMLCanvasElement} canvas
 * @returns {CanvasRenderingContext2D}
 */
function context2d(canvas) {
  return /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
}

/**
 * Draws the circuit, the glyphs of the buttons in `frame` and the slider's
 * tick marks (one stroke wide) for the screen, now and at every change of
 * its scale.
 * @param {Core} core
 * @param {HTMLElement} frame
 * @param {HTMLCanvasElement} circuit
 * @param {Slider} slider
 */
export function drawFixedPictures(core, frame, circuit, slider) {
  const circuitContext = context2d(circuit);
  followDevicePixels(circuit, circuit.width, circuit.height,
    (ratio) => circuitContext.putImageData(core.circuitPicture(ratio), 0, 0));

  for (const glyph of frame.querySelectorAll('canvas.glyph')) {
    const canvas = /** @type {HTMLCanvasElement} */ (glyph);
    const named = canvas.dataset.glyph;
    const kind = named === 'retry' || named === 'fullScreen' ? named : 'close';
    const context = context2d(canvas);
    followDevicePixels(canvas, canvas.width, canvas.height, (ratio) => {
      context.clearRect(0, 0, canvas.width, canvas.height);
      context.putImageData(core.glyph(kind, ratio), 0, 0);
    });
  }

  const ticks = slider.ticks;
  const ticksContext = context2d(ticks);
  const tickColour = getComputedStyle(slider.element).getPropertyValue('--tick-colour').trim() || '#22648d';
  followDevicePixels(ticks, ticks.width, ticks.height, (ratio) => {
    ticksContext.clearRect(0, 0, ticks.width, ticks.height);
    ticksContext.fillStyle = tickColour;
    for (const mark of slider.tickMarks()) {
      const { x, y, width, height } = core.strokeColumn(mark.x, mark.top, mark.bottom, ratio);
      ticksContext.fillRect(x, y, width, height);
    }
  });
}

/** The plot's canvas, painted from the pixels the core changed. */
export class PlotPainter {
  /**
   * @param {Core} core
   * @param {HTMLCanvasElement} plot
   * @param {{ width: number, height: number }} size  the plot's size in layout pixels
   */
  constructor(core, plot, size) {
    this.core = core;
    this.context = context2d(plot);
    // The plot draws for the canvas's ratio from the start: a run keeps it.
    followDevicePixels(plot, size.width, size.height, (ratio) => {
      core.setDeviceScale(ratio);
      this.paint(true);
    });
  }

  /**
   * Paints the part of the plot's picture that changed since the last paint,
   * or all of it.
   * @param {boolean} [everything]
   */
  paint(everything = false) {
    const changed = this.core.takeChanged(everything);
    if (!changed) return;
    // Only the changed rectangles of the whole picture are put.
    const { image, rects } = changed;
    for (let i = 0; i < rects.length; i += 4) {
      this.context.putImageData(image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    }
  }
}
