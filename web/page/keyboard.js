// SPDX-License-Identifier: GPL-3.0-or-later
// The page's one listener of key presses: a key hides the tooltip, the
// focused control takes its own keys (the slider's arrows, pages, Home and
// End), then the access keys. One listener for all, since every listener the
// browser calls for a key costs about as much as the slider's step takes in
// its page besides the engine, and the arrows of a held key or a drag come
// many times a second.

/**
 * @param {((event: KeyboardEvent) => void)[]} handlers  called in this order
 */
export function wireKeyPresses(handlers) {
  document.addEventListener('keydown', (event) => {
    for (const handle of handlers) handle(event);
  });
}
