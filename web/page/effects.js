// SPDX-License-Identifier: GPL-3.0-or-later
// Carries out what an event's effects say, in their order: display texts,
// the error box, the slider moved by the program, the circuit shown or
// hidden, the end of the program and the sentence for screen readers.

/** @typedef {import('./engine.js').Effect} Effect */
/** @typedef {import('./engine.js').EffectSink} EffectSink */
/** @typedef {import('./window.js').MainWindow} MainWindow */
/** @typedef {import('./slider.js').Slider} Slider */
/** @typedef {import('./error_report.js').ErrorReport} ErrorReport */

/** @implements {EffectSink} */
export class Effects {
  /**
   * @param {{ view: MainWindow, slider: Slider, circuit: HTMLCanvasElement,
   *   errorReport: ErrorReport, announcement: HTMLElement, paintPlot: () => void,
   *   end: () => void }} parts
   */
  constructor(parts) {
    this.parts = parts;
    /**
     * The latest sentence of a held key or a drag, told when it ends, so
     * that a screen reader does not queue one sentence a step.
     */
    this.heldBack = '';
    /**
     * The live region's one text node: a sentence replaces its data, which
     * costs far less at every step than replacing the region's children.
     */
    this.told = parts.announcement.appendChild(document.createTextNode(''));
    /**
     * The displays by the engine's names ("U", "MPP", ...), looked up once:
     * a step writes four or five of them, and building the control's name
     * for each write costs a new text and its hash every time.
     * @type {Map<string, HTMLInputElement>}
     */
    this.displays = new Map();
  }

  /**
   * The display the engine names.
   * @param {string} name
   */
  display(name) {
    let display = this.displays.get(name);
    if (!display) {
      display = this.parts.view.displays.get(`LabeledEdit_${name}`);
      if (!display) throw new Error(`no display ${name}`);
      this.displays.set(name, display);
    }
    return display;
  }

  /** @param {string} display  @param {string} text */
  writeText(display, text) {
    this.display(display).value = text;
  }

  /** @param {string} text */
  reportError(text) {
    this.parts.errorReport.show(text);
  }

  /** @param {number} position */
  moveSlider(position) {
    this.parts.slider.setPosition(position);  // the engine has run the step already
  }

  /** @param {boolean} shown */
  showCircuit(shown) {
    this.parts.circuit.hidden = !shown;
  }

  close() {
    this.parts.end();
  }

  /** @param {string} sentence */
  announce(sentence) {
    this.heldBack = sentence;
  }

  /**
   * Does what the effects say, in their order, then finishes the event.
   * @param {Effect[]} effects
   */
  apply(effects) {
    for (const effect of effects) {
      if ('write' in effect) {
        this.writeText(effect.write, effect.text);
      } else if ('error' in effect) {
        this.reportError(effect.error);
      } else if ('slider' in effect) {
        this.moveSlider(effect.slider);
      } else if ('circuit' in effect) {
        this.showCircuit(effect.circuit);
      } else if ('close' in effect) {
        this.close();
      } else if ('announce' in effect) {
        this.announce(effect.announce);
      }
    }
    this.finish();
  }

  /** After an event's effects: the sentence, unless held back, and the plot. */
  finish() {
    this.tellHeldBack();
    this.parts.paintPlot();
  }

  /**
   * Tells screen readers the latest sentence through the live region,
   * unless a held key or a drag of the slider goes on.
   */
  tellHeldBack() {
    if (!this.heldBack || this.parts.slider.actionGoesOn) return;
    this.told.data = this.heldBack;
    this.heldBack = '';
  }

  /** A new run says nothing of the last one. */
  clear() {
    this.told.data = '';
    this.heldBack = '';
  }
}
