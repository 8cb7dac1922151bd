// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window stands on the page.

/**
 * Puts each shown element (the window, or the notice that stands in its
 * place) in the middle of the page, on whole pixels so that the plot's pixels
 * meet the screen's; where the page is smaller, at its top left.
 * @param {HTMLElement[]} elements
 */
export function centre(elements) {
  const page = document.documentElement;
  for (const element of elements) {
    if (element.hidden) continue;
    element.style.left = `${Math.max(0, Math.floor((page.clientWidth - element.offsetWidth) / 2))}px`;
    element.style.top = `${Math.max(0, Math.floor((page.clientHeight - element.offsetHeight) / 2))}px`;
  }
}
