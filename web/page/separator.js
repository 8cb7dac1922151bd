// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the browser's language, as the browser's own
// number formatting writes it. The engine decides what the program writes
// with it (the core's rule, the same as the desktop's: that separator when it
// is one usable character, otherwise "."). It is read again when the browser
// reports a change of its language; texts already shown keep the separator
// they were written with.

/**
 * The decimal separator that the given language writes; "" when its
 * formatting shows none.
 * @param {string | undefined} language a BCP 47 tag, e.g. "de-DE" or "en-US"
 */
export function decimalSeparatorOf(language) {
  let parts;
  try {
    parts = new Intl.NumberFormat(language).formatToParts(1.5);
  } catch {
    parts = new Intl.NumberFormat().formatToParts(1.5);
  }
  return parts.find((part) => part.type === 'decimal')?.value ?? '';
}

// Asked the first time it is needed, as late as the page can: the browser's
// first number formatting is slow, and number_format_warmup.js has a worker
// do it meanwhile.
/** @type {string | null} */
let current = null;
addEventListener('languagechange', () => {
  current = decimalSeparatorOf(navigator.language);
});

/** The browser's separator for texts written now, for the engine. */
export function decimalSeparator() {
  current ??= decimalSeparatorOf(navigator.language);
  return current;
}
