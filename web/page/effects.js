// SPDX-License-Identifier: GPL-3.0-or-later
// Carries out what an event's effects say, in their order: display texts,
// the error box, the slider moved by the program, the circuit shown or
// hidden, the end of the program and the sentence for screen readers.

/** @typedef {import('./engine.js').Effect} Effect */
/** @typedef {import('./window.js').MainWindow} MainWindow */
/** @typedef {import('./slider.js').Slider} Slider */
/** @typedef {import('./error_report.js').ErrorReport} ErrorReport */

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

  /**
   * Does what the effects say, in their order, then paints the plot.
   * @param {Effect[]} effects
   */
  apply(effects) {
    const { slider, circuit, errorReport, paintPlot, end } = this.parts;
    for (const effect of effects) {
      if ('write' in effect) {
        this.display(effect.write).value = effect.text;
      } else if ('error' in effect) {
        errorReport.show(effect.error);
      } else if ('slider' in effect) {
        slider.setPosition(effect.slider);  // the engine has run the step already
      } else if ('circuit' in effect) {
        circuit.hidden = !effect.circuit;
      } else if ('close' in effect) {
        end();
      } else if ('announce' in effect) {
        this.heldBack = effect.announce;
      }
    }
    this.tellHeldBack();
    paintPlot();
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
