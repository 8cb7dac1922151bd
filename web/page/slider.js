// SPDX-License-Identifier: GPL-3.0-or-later
// The load slider: an element with the role "slider", drawn like the
// desktop's: a channel filled up to the thumb, a thumb, and one tick mark
// per position below the channel. Every scroll report calls `onReport` with
// the position, as the desktop's slider does: each position reached while
// the thumb is dragged, each key that moves it (arrows one step, Page Up and
// Page Down a page, Home to the start, End to the end), each press in the
// channel (one page towards the press), each notch of the mouse wheel (three
// steps, at most a page), and once more, with the position unchanged, when
// the key or the pointer is released.

// The thumb's length along the channel, in pixels, as the desktop style has it.
const thumbLength = 15;
/** The tick marks' length in layout pixels, below the channel. */
const tickSize = 4;
// Where the channel starts, in pixels from the slider's left edge. Kept here
// rather than read back from the page: reading a laid-out offset would make
// the browser lay out the page again at every step.
const channelStart = 3;

/**
 * The pixel offset of a position along a span, rounded as the desktop's
 * toolkit rounds it.
 * @param {number} max   the range is 0 .. max
 * @param {number} value
 * @param {number} span  pixels between the thumb's first and last place
 */
export function pixelOfValue(max, value, span) {
  if (span <= 0 || max <= 0 || value <= 0) return 0;
  if (value >= max) return span;
  if (max > span) return Math.floor((2 * value * span + max) / (2 * max));
  const div = Math.floor(span / max);
  const mod = span % max;
  return value * div + Math.floor((2 * value * mod + max) / (2 * max));
}

/**
 * The position at a pixel offset along a span, rounded to the nearest.
 * @param {number} max
 * @param {number} pixel
 * @param {number} span
 */
export function valueOfPixel(max, pixel, span) {
  if (span <= 0 || pixel <= 0) return 0;
  if (pixel >= span) return max;
  return Math.floor((pixel * max + span / 2) / span);
}

export class Slider {
  /**
   * @param {HTMLElement} element  the element to draw the slider into
   * @param {{ max: number, singleStep: number, pageStep: number, width: number, height: number,
   *   onReport: (position: number) => void }} options
   */
  constructor(element, options) {
    this.element = element;
    this.max = options.max;
    this.singleStep = options.singleStep;
    this.pageStep = options.pageStep;
    this.width = options.width;
    this.onReport = options.onReport;
    this.repeating = false;
    this.position = 0;
    /** @type {{ pointerId: number, grab: number } | null} a drag of the thumb */
    this.drag = null;
    /** @type {number | null} a pointer held down in the channel */
    this.channelPointer = null;
    /** The part of a wheel notch turned but not yet acted on. */
    this.wheelRest = 0;

    element.setAttribute('role', 'slider');
    element.tabIndex = 0;
    element.setAttribute('aria-orientation', 'horizontal');
    element.setAttribute('aria-valuemin', '0');
    element.setAttribute('aria-valuemax', String(this.max));
    element.classList.add('slider');

    this.groove = element.appendChild(document.createElement('div'));
    this.groove.className = 'slider-groove';
    this.groove.style.left = `${channelStart}px`;
    this.fill = element.appendChild(document.createElement('div'));
    this.fill.className = 'slider-fill';
    this.fill.style.left = `${channelStart}px`;
    this.thumb = element.appendChild(document.createElement('div'));
    this.thumb.className = 'slider-thumb';
    this.thumb.style.width = `${thumbLength - 1}px`;
    this.ticks = element.appendChild(this.drawTicks(options.height));

    element.addEventListener('keydown', (event) => this.keyDown(event));
    element.addEventListener('keyup', (event) => this.keyUp(event));
    element.addEventListener('pointerdown', (event) => this.pointerDown(event));
    element.addEventListener('pointermove', (event) => this.pointerMove(event));
    element.addEventListener('pointerup', (event) => this.pointerUp(event));
    element.addEventListener('pointercancel', (event) => this.pointerUp(event));
    element.addEventListener('wheel', (event) => this.wheel(event), { passive: false });
    this.show();
  }

  get span() {
    return this.width - thumbLength;
  }

  /**
   * The canvas of the tick marks, one per position, centred under the
   * thumb's place for it; the first and the last one pixel longer. The page
   * draws them from `tickMarks()` for the screen's pixels.
   * @param {number} height
   */
  drawTicks(height) {
    const canvas = document.createElement('canvas');
    canvas.className = 'slider-ticks';
    canvas.width = this.width;
    canvas.height = tickSize + 1;
    canvas.style.width = `${this.width}px`;
    canvas.style.height = `${tickSize + 1}px`;
    canvas.style.top = `${height - tickSize - 1}px`;
    canvas.setAttribute('aria-hidden', 'true');
    return canvas;
  }

  /**
   * The tick marks in the canvas's layout pixels: a column and its first and
   * last row.
   * @returns {{ x: number, top: number, bottom: number }[]}
   */
  tickMarks() {
    const marks = [];
    for (let v = 0; v <= this.max; ++v) {
      const x = pixelOfValue(this.max, v, this.span) + (thumbLength >> 1);
      const extra = v === 0 || v === this.max ? 1 : 2;
      // Rows from the bottom: `extra` above it up to tickSize above it.
      marks.push({ x, top: 0, bottom: tickSize - extra });
    }
    return marks;
  }

  /** Draws the thumb and the filled part of the channel at the position. */
  show() {
    const left = pixelOfValue(this.max, this.position, this.span);
    this.thumb.style.left = `${left + 1}px`;
    // From the channel's start to the middle of the thumb.
    this.fill.style.width = `${left + (thumbLength >> 1) - channelStart}px`;
    this.element.setAttribute('aria-valuenow', String(this.position));
  }

  /**
   * Moves the thumb without a report (the program's own move).
   * @param {number} position
   */
  setPosition(position) {
    this.position = Math.max(0, Math.min(this.max, position));
    this.show();
  }

  /**
   * Moves the thumb as the user did and reports the position.
   * @param {number} position
   */
  moveTo(position) {
    this.setPosition(position);
    this.onReport(this.position);
  }

  /**
   * The position a key leads to, or null for a key that does not move the slider.
   * @param {KeyboardEvent} event
   */
  target(event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return null;
    switch (event.key) {
      case 'ArrowRight':
      case 'ArrowUp':
        return this.position + this.singleStep;
      case 'ArrowLeft':
      case 'ArrowDown':
        return this.position - this.singleStep;
      case 'PageUp':
        return this.position + this.pageStep;
      case 'PageDown':
        return this.position - this.pageStep;
      case 'Home':
        return 0;
      case 'End':
        return this.max;
      default:
        return null;
    }
  }

  /** @param {KeyboardEvent} event */
  keyDown(event) {
    const position = this.target(event);
    if (position === null) return;
    event.preventDefault();
    this.repeating = event.repeat;
    this.moveTo(position);
    this.repeating = false;
  }

  /**
   * True while the report being handled belongs to an action that goes on:
   * a held key's repeat or a drag of the thumb. Its closing report comes
   * when the key or the pointer is released.
   */
  get actionGoesOn() {
    return this.repeating || this.drag !== null;
  }

  /** @param {KeyboardEvent} event */
  keyUp(event) {
    if (this.target(event) === null) return;
    event.preventDefault();
    this.onReport(this.position);  // the end of the key action
  }

  /**
   * The pointer's offset from the slider's left edge, in layout pixels.
   * @param {PointerEvent} event
   */
  offsetOf(event) {
    const box = this.element.getBoundingClientRect();
    // The window may be shown scaled; the layout's pixels are the element's own.
    return ((event.clientX - box.left) * this.width) / box.width;
  }

  /** @param {PointerEvent} event */
  pointerDown(event) {
    if (event.button !== 0 || this.drag || this.channelPointer !== null) return;
    event.preventDefault();
    this.element.focus();
    const x = this.offsetOf(event);
    const left = pixelOfValue(this.max, this.position, this.span);
    const onThumb = x >= left && x < left + thumbLength;
    this.element.setPointerCapture(event.pointerId);
    if (onThumb || event.pointerType === 'touch') {
      // A finger takes the thumb wherever it touches the slider; the mouse
      // only on the thumb itself.
      const grab = onThumb ? x - left : thumbLength / 2;
      this.drag = { pointerId: event.pointerId, grab };
      if (!onThumb) this.dragTo(x);
      return;
    }
    this.channelPointer = event.pointerId;
    this.moveTo(this.position + (x > left + thumbLength / 2 ? this.pageStep : -this.pageStep));
  }

  /** @param {number} x */
  dragTo(x) {
    if (!this.drag) return;
    const position = valueOfPixel(this.max, Math.round(x - this.drag.grab), this.span);
    if (position !== this.position) this.moveTo(position);
  }

  /** @param {PointerEvent} event */
  pointerMove(event) {
    if (this.drag && event.pointerId === this.drag.pointerId) this.dragTo(this.offsetOf(event));
  }

  /**
   * The wheel turned over the slider: away from the user moves it up, by
   * three steps a notch (a notch is 100 pixels of scrolling, or 3 lines),
   * never more than a page at once.
   * @param {WheelEvent} event
   */
  wheel(event) {
    if (event.deltaY === 0 || event.ctrlKey) return;
    event.preventDefault();
    const notch = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : event.deltaMode === WheelEvent.DOM_DELTA_PAGE ? 1 : 100;
    this.wheelRest += (-event.deltaY / notch) * 3 * this.singleStep;
    const steps = Math.trunc(this.wheelRest);
    if (steps === 0) return;
    this.wheelRest -= steps;
    this.moveTo(this.position + Math.max(-this.pageStep, Math.min(this.pageStep, steps)));
  }

  /** @param {PointerEvent} event */
  pointerUp(event) {
    const dragging = this.drag && event.pointerId === this.drag.pointerId;
    if (!dragging && event.pointerId !== this.channelPointer) return;
    this.drag = null;
    this.channelPointer = null;
    this.onReport(this.position);  // the end of the pointer action
  }
}
