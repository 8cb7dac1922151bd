// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tooltips, shown inside the window so that they grow with its
// zoom (a browser's own tooltip keeps the browser's size): the text of the
// element's data-tooltip, shown when the mouse rests on it for a moment,
// below the pointer, gone when the mouse leaves, presses or a key is pressed.

import { visualBox, windowZoom } from './window_scale.js';

const restBeforeShowing = 700;  // ms, about what desktops wait
const belowPointer = 20;        // layout pixels

/**
 * @param {HTMLElement} frame  the window; the tooltip is placed in it
 * @param {HTMLElement} tip    the tooltip's element, a child of the window
 * @returns {() => void} what hides the tooltip at a key press, for the page's
 *   listener of key presses (cheap while none is shown or about to be)
 */
export function showTooltips(frame, tip) {
  /** @type {HTMLElement | null} */
  let target = null;
  let timer = 0;
  let at = { x: 0, y: 0 };

  function hide() {
    if (!target && !timer && tip.hidden) return;
    window.clearTimeout(timer);
    timer = 0;
    target = null;
    tip.hidden = true;
  }

  const show = () => {
    if (!target) return;
    tip.textContent = target.dataset.tooltip ?? '';
    tip.hidden = false;
    // From the viewport's pixels to the window's own, inside its border.
    const box = visualBox(frame);
    const x = (at.x - box.left) / windowZoom() - frame.clientLeft;
    const y = (at.y - box.top) / windowZoom() - frame.clientTop;
    const left = Math.max(0, Math.min(x, frame.clientWidth - tip.offsetWidth));
    const below = y + belowPointer + tip.offsetHeight <= frame.clientHeight;
    tip.style.left = `${left}px`;
    tip.style.top = `${below ? y + belowPointer : Math.max(0, y - belowPointer - tip.offsetHeight)}px`;
  };

  frame.addEventListener('pointerover', (event) => {
    if (event.pointerType !== 'mouse' || !(event.target instanceof Element)) return;
    const over = /** @type {HTMLElement | null} */ (event.target.closest('[data-tooltip]'));
    if (over === target) return;
    hide();
    if (!over) return;
    target = over;
    at = { x: event.clientX, y: event.clientY };
    timer = window.setTimeout(show, restBeforeShowing);
  });
  frame.addEventListener('pointermove', (event) => {
    if (target && tip.hidden) at = { x: event.clientX, y: event.clientY };
  });
  frame.addEventListener('pointerout', (event) => {
    if (target && !(event.relatedTarget instanceof Node && target.contains(event.relatedTarget))) hide();
  });
  frame.addEventListener('pointerdown', hide);
  window.addEventListener('blur', hide);
  return hide;
}
