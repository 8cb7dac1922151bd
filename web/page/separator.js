// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the browser's language: the one the browser's own
// number formatting writes, when it is one character, otherwise ".". It is
// read again when the browser reports a change of its language; texts already
// shown keep the separator they were written with.

/**
 * The decimal separator that the given language writes.
 * @param {string | undefined} language a BCP 47 tag, e.g. "de-DE" or "en-US"
 */
export function decimalSeparatorOf(language) {
  let parts;
  try {
    parts = new Intl.NumberFormat(language).formatToParts(1.5);
  } catch {
    parts = new Intl.NumberFormat().formatToParts(1.5);
  }
  const decimal = parts.find((part) => part.type === 'decimal')?.value ?? '.';
  // One character: one code point, which may take two UTF-16 units.
  return [...decimal].length === 1 ? decimal : '.';
}

let current = decimalSeparatorOf(navigator.language);
addEventListener('languagechange', () => {
  current = decimalSeparatorOf(navigator.language);
});

/** The separator for texts written now. */
export function decimalSeparator() {
  return current;
}
