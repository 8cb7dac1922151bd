// SPDX-License-Identifier: GPL-3.0-or-later
// The access keys: which button a key press activates is the core's decision
// (Alt and the underlined letter wherever the focus is; the letter alone
// while the focused control takes no typed characters, once per press).

/** @typedef {import('./engine.js').Core} Core */
/** @typedef {import('./window.js').MainWindow} MainWindow */

/**
 * What a key press on the page does by the access keys: presses the button
 * the core names, if any. For the page's listener of key presses.
 * @param {Core} core
 * @param {MainWindow} view
 * @param {() => boolean} windowTakesKeys  false while the window is not shown or a box is open
 * @returns {(event: KeyboardEvent) => void}
 */
export function accessKeyPresses(core, view, windowTakesKeys) {
  return (event) => {
    // The letter the key writes; where Alt makes it write another character
    // (as on some keyboards), the letter printed on the key.
    const written = event.key.length === 1 && /\p{L}/u.test(event.key) ? event.key : '';
    const printed = event.code.startsWith('Key') ? event.code.slice(3) : '';
    // A key without a letter (an arrow, Tab, ...) is no access key: the core
    // knows access keys only as letters. The slider's every step comes here.
    if (!written && !printed) return;
    if (!windowTakesKeys()) return;
    const focused = document.activeElement;
    const takesNoText =
      focused === view.slider?.element ||
      focused instanceof HTMLButtonElement ||
      (focused instanceof HTMLInputElement && focused.type === 'radio');
    const name = core.accessKey({ letter: written || printed, alt: event.altKey,
      otherModifier: event.ctrlKey || event.metaKey, focusTakesText: !takesNoText, repeat: event.repeat });
    const button = name ? view.buttons.get(name) : undefined;
    if (button) {
      event.preventDefault();
      button.click();
    }
  };
}
