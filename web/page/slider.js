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
import { visualBox } from './window_scale.js';

// Where the channel starts, in pixels from the slider's left edge. Kept here
// rather than read back from the page: reading a laid-out offset would make
// the browser lay out the page again at every step.
const channelStart = 3;

export class Slider {
  /**
   * @param {HTMLElement} element  the element to draw the slider into
   * @param {{ max: number, singleStep: number, pageStep: number, width: number, height: number,
   *   thumbLength: number, tickLength: number, pixels: number[], values: number[],
   *   ticks: { x: number, inset: number }[], onReport: (position: number) => void }} options
   *   `pixels`, `values` and `ticks` are the core's places (Layout.sliderPixels, ...)
   */
  constructor(element, options) {
    this.element = element;
    this.max = options.max;
    this.singleStep = options.singleStep;
    this.pageStep = options.pageStep;
    this.width = options.width;
    this.thumbLength = options.thumbLength;
    this.tickLength = options.tickLength;
    this.pixels = options.pixels;
    this.values = options.values;
    this.tickPlaces = options.ticks;
    this.onReport = options.onReport;
    this.repeating = false;
    this.position = 0;
    /**
     * A drag of the thumb, with the slider's box as laid out when it began:
     * measured once per drag, since reading it after the thumb's styles were
     * written would lay the page out again at every move.
     * @type {{ pointerId: number, grab: number, box: { left: number, width: number } | null } | null}
     */
    this.drag = null;
    /** @type {number | null} a pointer held down in the channel */
    this.channelPointer = null;
    /** The part of a wheel notch turned but not yet acted on. */
    this.wheelRest = 0;
    /**
     * The styles' and the value's texts of each position, made when first shown.
     * @type {{ thumb: string, fill: string, value: string }[]}
     */
    this.shownTexts = [];
    /** @type {{ thumb: string, fill: string, value: string } | null} what show() wrote last */
    this.shown = null;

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
    this.thumb.style.width = `${this.thumbLength - 1}px`;
    this.ticks = element.appendChild(this.drawTicks(options.height));

    element.addEventListener('keyup', (event) => this.keyUp(event));
    element.addEventListener('pointerdown', (event) => this.pointerDown(event));
    element.addEventListener('pointermove', (event) => this.pointerMove(event));
    element.addEventListener('pointerup', (event) => this.pointerUp(event));
    element.addEventListener('pointercancel', (event) => this.pointerUp(event));
    element.addEventListener('wheel', (event) => this.wheel(event), { passive: false });
    // The box of a drag is measured anew after the page scrolled or the
    // window was placed again.
    const forgetBox = () => {
      if (this.drag) this.drag.box = null;
    };
    addEventListener('resize', forgetBox);
    addEventListener('scroll', forgetBox, { capture: true, passive: true });
    this.show();
  }

  get span() {
    return this.width - this.thumbLength;
  }

  /**
   * The thumb's pixel offset for a position.
   * @param {number} position
   */
  pixelOf(position) {
    return this.pixels[Math.max(0, Math.min(this.max, position))];
  }

  /**
   * The position at a pixel offset along the thumb's travel.
   * @param {number} pixel
   */
  valueAt(pixel) {
    return this.values[Math.max(0, Math.min(this.span, pixel))];
  }

  /**
   * The canvas of the tick marks below the channel. The page draws them
   * from `tickMarks()` for the screen's pixels.
   * @param {number} height
   */
  drawTicks(height) {
    const canvas = document.createElement('canvas');
    canvas.className = 'slider-ticks';
    canvas.width = this.width;
    canvas.height = this.tickLength + 1;
    canvas.style.width = `${this.width}px`;
    canvas.style.height = `${this.tickLength + 1}px`;
    canvas.style.top = `${height - this.tickLength - 1}px`;
    canvas.setAttribute('aria-hidden', 'true');
    return canvas;
  }

  /**
   * The tick marks in the canvas's layout pixels: a column and its first and
   * last row (rows from the top of the canvas, which ends a row below them).
   * @returns {{ x: number, top: number, bottom: number }[]}
   */
  tickMarks() {
    return this.tickPlaces.map(({ x, inset }) => ({ x, top: 0, bottom: this.tickLength - inset }));
  }

  /**
   * Draws the thumb and the filled part of the channel at the position:
   * writes only what differs from what was written last (a report that ends
   * a key press or a drag repeats the position), with the texts of each
   * position made once.
   */
  show() {
    let texts = this.shownTexts[this.position];
    if (!texts) {
      const left = this.pixelOf(this.position);
      // The fill runs from the channel's start to the middle of the thumb.
      texts = { thumb: `${left + 1}px`, fill: `${left + (this.thumbLength >> 1) - channelStart}px`,
        value: String(this.position) };
      this.shownTexts[this.position] = texts;
    }
    const last = this.shown;
    if (texts === last) return;
    if (!last || texts.thumb !== last.thumb) this.thumb.style.left = texts.thumb;
    if (!last || texts.fill !== last.fill) this.fill.style.width = texts.fill;
    this.element.setAttribute('aria-valuenow', texts.value);
    this.shown = texts;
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

  /**
   * A key pressed anywhere on the page (the page's one listener of key
   * presses calls this): the slider acts on the keys sent to it.
   * @param {KeyboardEvent} event
   */
  keyDown(event) {
    if (event.target !== this.element) return;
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
   * @param {{ left: number, width: number }} box  the slider's laid-out box
   */
  offsetOf(event, box) {
    // The window may be shown scaled; the layout's pixels are the element's own.
    return ((event.clientX - box.left) * this.width) / box.width;
  }

  /** @param {PointerEvent} event */
  pointerDown(event) {
    if (event.button !== 0 || this.drag || this.channelPointer !== null) return;
    event.preventDefault();
    this.element.focus();
    const box = visualBox(this.element);
    const x = this.offsetOf(event, box);
    const left = this.pixelOf(this.position);
    const onThumb = x >= left && x < left + this.thumbLength;
    this.element.setPointerCapture(event.pointerId);
    if (onThumb || event.pointerType === 'touch') {
      // A finger takes the thumb wherever it touches the slider; the mouse
      // only on the thumb itself.
      const grab = onThumb ? x - left : this.thumbLength / 2;
      this.drag = { pointerId: event.pointerId, grab, box };
      if (!onThumb) this.dragTo(x);
      return;
    }
    this.channelPointer = event.pointerId;
    this.moveTo(this.position + (x > left + this.thumbLength / 2 ? this.pageStep : -this.pageStep));
  }

  /** @param {number} x */
  dragTo(x) {
    if (!this.drag) return;
    const position = this.valueAt(Math.round(x - this.drag.grab));
    if (position !== this.position) this.moveTo(position);
  }

  /** @param {PointerEvent} event */
  pointerMove(event) {
    const drag = this.drag;
    if (!drag || event.pointerId !== drag.pointerId) return;
    drag.box ??= visualBox(this.element);
    this.dragTo(this.offsetOf(event, drag.box));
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
