// SPDX-License-Identifier: GPL-3.0-or-later
// Hands every user action on the window's controls to the engine and its
// effects to `effects`: the slider's reports, a newly chosen level, the
// buttons and a click on the circuit.
import { decimalSeparator } from './separator.js';

/** @typedef {import('./engine.js').Core} Core */
/** @typedef {import('./engine.js').Effect} Effect */
/** @typedef {import('./window.js').MainWindow} MainWindow */
/** @typedef {import('./slider.js').Slider} Slider */
/** @typedef {import('./effects.js').Effects} Effects */

/**
 * @param {Core} core
 * @param {MainWindow} view
 * @param {Slider} slider
 * @param {HTMLCanvasElement} circuit
 * @param {Effects} effects
 */
export function wireEvents(core, view, slider, circuit, effects) {
  // The slider's step hands its effects over one by one, the other events
  // as a list.
  slider.onReport = (/** @type {number} */ position) => {
    core.slider(position, decimalSeparator(), effects);
    effects.finish();
  };
  view.levelItems.forEach((radio, index) => {
    // "change" fires only when the selection moves to this item: a click on
    // another item or an arrow key, not a click on the selected one.
    radio.addEventListener('change', () => {
      if (radio.checked) effects.apply(core.level(index, decimalSeparator()));
    });
  });
  /** @type {Record<string, () => Effect[]>} */
  const buttonHandlers = {
    BitBtn_Beenden: () => core.quit(),
    BitBtn_Neu: () => core.newDiagram(),
    BitBtn_Schaltplan: () => core.circuitButton(),
  };
  for (const [name, button] of view.buttons) {
    const handler = buttonHandlers[name];
    if (!handler) throw new Error(`no handler for ${name}`);
    button.addEventListener('click', () => effects.apply(handler()));
  }
  circuit.addEventListener('click', () => effects.apply(core.circuitClick()));
}
