// SPDX-License-Identifier: GPL-3.0-or-later
// The title bar's full-screen button: puts the page in the browser's full
// screen and back (Escape leaves it too, as the browser does). Where the
// browser lets the page have no full screen (an iframe not allowed it, a
// phone's browser without it) the button is not shown.

const names = { off: 'Vollbild', on: 'Vollbild beenden' };

/** @param {HTMLButtonElement} button */
export function wireFullScreen(button) {
  const page = document.documentElement;
  if (!document.fullscreenEnabled || typeof page.requestFullscreen !== 'function') {
    button.hidden = true;
    return;
  }
  const name = () => {
    const text = document.fullscreenElement ? names.on : names.off;
    button.setAttribute('aria-label', text);
    button.dataset.tooltip = text;
  };
  button.addEventListener('click', () => {
    // A refusal (no permission) leaves the page as it is.
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else page.requestFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', name);
  name();
  button.hidden = false;
}
