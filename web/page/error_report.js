// SPDX-License-Identifier: GPL-3.0-or-later
// The error report: a modal dialog with the program's title as its caption,
// a stop sign, the message and one OK button. Several reports of one event
// are shown one after another.

export class ErrorReport {
  /**
   * @param {HTMLDialogElement} dialog  holds .error-caption, .error-message and a form with method "dialog"
   * @param {string} title
   */
  constructor(dialog, title) {
    this.dialog = dialog;
    /** @type {string[]} messages waiting for the one shown to be closed */
    this.waiting = [];
    const caption = dialog.querySelector('.error-caption');
    if (caption) caption.textContent = title;
    this.message = /** @type {HTMLElement} */ (dialog.querySelector('.error-message'));
    dialog.addEventListener('close', () => {
      const next = this.waiting.shift();
      if (next !== undefined) this.open(next);
    });
  }

  isOpen() {
    return this.dialog.open;
  }

  /** @param {string} message as the engine wrote it */
  show(message) {
    if (this.dialog.open) this.waiting.push(message);
    else this.open(message);
  }

  /** @param {string} message */
  open(message) {
    this.message.textContent = message;
    this.dialog.showModal();
  }

  /** Closes the report and forgets what was waiting. */
  clear() {
    this.waiting = [];
    if (this.dialog.open) this.dialog.close();
  }
}
