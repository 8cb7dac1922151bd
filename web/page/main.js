// SPDX-License-Identifier: GPL-3.0-or-later
// The page's program: loads the engine, builds the window from the layout
// table, hands every user action to the engine and applies the effects it
// returns, in order.
import { Core } from './engine.js';
import { ErrorReport } from './error_report.js';
import { decimalSeparator } from './separator.js';
import { followDevicePixels } from './device_pixels.js';
import { MainWindow } from './window.js';

/** @typedef {import('./engine.js').Effect} Effect */

/**
 * @template {HTMLElement} T
 * @param {string} id
 * @returns {T}
 */
function byId(id) {
  const element = document.getElementById(id);
  if (!element) throw new Error(`the page has no element #${id}`);
  return /** @type {T} */ (element);
}

/**
 * The engine, or a notice in place of the window where the browser cannot
 * run it (a browser without WebAssembly, a damaged file).
 * @returns {Promise<Core>}
 */
async function loadCore() {
  try {
    return await Core.load();
  } catch (error) {
    byId('window').hidden = true;
    const notice = byId('start-failure');
    notice.hidden = false;
    notice.append(` ${error instanceof Error ? error.message : String(error)}`);
    throw error;
  }
}

const core = await loadCore();
const layout = core.layout();
const { width: plotWidth, height: plotHeight } = core.plotSize();

const frame = byId('window');
const form = byId('Form_Main');
const ended = byId('ended');
const announcement = byId('announcement');
byId('window-title').textContent = layout.title;
form.style.padding = `${layout.innerBorder}px`;
for (const [name, colour] of Object.entries(layout.colours)) {
  document.documentElement.style.setProperty(`--${name === 'displayText' ? 'display-text' : name}`, colour);
}
form.style.fontSize = `${layout.fonts.window.px}px`;
form.style.fontWeight = layout.fonts.window.bold ? '700' : '400';
const view = new MainWindow(byId('client'), layout, { plotWidth, plotHeight });
const errorReport = new ErrorReport(byId('error-report'), layout.title);
const slider = /** @type {import('./slider.js').Slider} */ (view.slider);
const plot = /** @type {HTMLCanvasElement} */ (view.plot);
const plotContext = /** @type {CanvasRenderingContext2D} */ (plot.getContext('2d'));
const circuit = /** @type {HTMLCanvasElement} */ (view.circuit);
const circuitContext = /** @type {CanvasRenderingContext2D} */ (circuit.getContext('2d'));
followDevicePixels(circuit, circuit.width, circuit.height,
  (ratio) => circuitContext.putImageData(core.circuitPicture(ratio), 0, 0));

// The buttons' glyphs, drawn by the core for the screen.
for (const glyph of form.querySelectorAll('canvas.glyph')) {
  const canvas = /** @type {HTMLCanvasElement} */ (glyph);
  const kind = canvas.dataset.glyph === 'retry' ? 'retry' : 'close';
  const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  followDevicePixels(canvas, canvas.width, canvas.height, (ratio) => {
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.putImageData(core.glyph(kind, ratio), 0, 0);
  });
}

// The slider's tick marks, one stroke wide in the screen's pixels.
const ticks = slider.ticks;
const ticksContext = /** @type {CanvasRenderingContext2D} */ (ticks.getContext('2d'));
const tickColour = getComputedStyle(slider.element).getPropertyValue('--tick-colour').trim() || '#22648d';
followDevicePixels(ticks, ticks.width, ticks.height, (ratio) => {
  ticksContext.clearRect(0, 0, ticks.width, ticks.height);
  ticksContext.fillStyle = tickColour;
  for (const mark of slider.tickMarks()) {
    const { x, y, width, height } = core.strokeColumn(mark.x, mark.top, mark.bottom, ratio);
    ticksContext.fillRect(x, y, width, height);
  }
});

/**
 * Paints the part of the plot's picture that changed since the last paint,
 * or all of it.
 * @param {boolean} [everything]
 */
function paintPlot(everything = false) {
  const changed = core.takeChanged(everything);
  if (changed) plotContext.putImageData(changed.image, changed.left, changed.top);
}

/**
 * The latest sentence of a held key or a drag, told when it ends, so that a
 * screen reader does not queue one sentence a step.
 * @type {string}
 */
let heldBack = '';

/**
 * Tells screen readers the latest sentence through the live region, unless a
 * held key or a drag of the slider goes on.
 */
function tellHeldBack() {
  if (!heldBack || slider.actionGoesOn) return;
  announcement.textContent = heldBack;
  heldBack = '';
}

/**
 * Does what an event's effects say, in their order, then paints the plot.
 * @param {Effect[]} effects
 */
function apply(effects) {
  for (const effect of effects) {
    if ('write' in effect) {
      const display = view.displays.get(`LabeledEdit_${effect.write}`);
      if (!display) throw new Error(`no display ${effect.write}`);
      display.value = effect.text;
    } else if ('error' in effect) {
      errorReport.show(effect.error);
    } else if ('slider' in effect) {
      slider.setPosition(effect.slider);  // the engine has run the step already
    } else if ('circuit' in effect) {
      circuit.hidden = !effect.circuit;
    } else if ('close' in effect) {
      end();
    } else if ('announce' in effect) {
      heldBack = effect.announce;
    }
  }
  tellHeldBack();
  paintPlot();
}

slider.onReport = (/** @type {number} */ position) => apply(core.slider(position, decimalSeparator()));
view.levelItems.forEach((radio, index) => {
  // "change" fires only when the selection moves to this item: a click on
  // another item or an arrow key, not a click on the selected one.
  radio.addEventListener('change', () => {
    if (radio.checked) apply(core.level(index, decimalSeparator()));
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
  button.addEventListener('click', () => apply(handler()));
}
circuit.addEventListener('click', () => apply(core.circuitClick()));

// Access keys: which button a key press activates is the core's decision
// (Alt and the underlined letter wherever the focus is; the letter alone
// while the focused control takes no typed characters, once per press).
document.addEventListener('keydown', (event) => {
  if (frame.hidden || errorReport.isOpen()) return;
  // The letter the key writes; where Alt makes it write another character
  // (as on some keyboards), the letter printed on the key.
  const written = event.key.length === 1 && /\p{L}/u.test(event.key) ? event.key : '';
  const printed = event.code.startsWith('Key') ? event.code.slice(3) : '';
  const focused = document.activeElement;
  const takesNoText =
    focused === slider.element ||
    focused instanceof HTMLButtonElement ||
    (focused instanceof HTMLInputElement && focused.type === 'radio');
  const name = core.accessKey({ letter: written || printed, alt: event.altKey,
    otherModifier: event.ctrlKey || event.metaKey, focusTakesText: !takesNoText, repeat: event.repeat });
  const button = name ? view.buttons.get(name) : undefined;
  if (button) {
    event.preventDefault();
    button.click();
  }
});

/**
 * Puts the window (or the notice that stands in its place) in the middle of
 * the page, on whole pixels so that the plot's pixels meet the screen's;
 * where the page is smaller, at its top left.
 */
function centre() {
  const page = document.documentElement;
  for (const element of [frame, ended]) {
    if (element.hidden) continue;
    element.style.left = `${Math.max(0, Math.floor((page.clientWidth - element.offsetWidth) / 2))}px`;
    element.style.top = `${Math.max(0, Math.floor((page.clientHeight - element.offsetHeight) / 2))}px`;
  }
}
addEventListener('resize', centre);

/** A new run: the window as it starts, the focus on the slider. */
function start() {
  view.reset();
  announcement.textContent = '';
  heldBack = '';
  errorReport.clear();
  ended.hidden = true;
  frame.hidden = false;
  centre();
  slider.element.focus();
  apply(core.start(decimalSeparator()));
}

/**
 * The end of the program: the browser closes the page where it lets the page
 * close itself (a window that a script opened); otherwise the window gives
 * way to a notice from which a new run can start.
 */
function end() {
  errorReport.clear();
  window.close();
  if (window.closed) return;
  frame.hidden = true;
  ended.hidden = false;
  centre();
  byId('restart').focus();
}

byId('restart').addEventListener('click', start);
// The plot draws for the canvas's ratio from the start: a run keeps it.
followDevicePixels(plot, plotWidth, plotHeight, (ratio) => {
  core.setDeviceScale(ratio);
  paintPlot(true);
});
start();
// Ready once the pictures are decoded, so that the window shows complete.
await Promise.all([...document.images].map((image) => image.decode().catch(() => undefined)));
await document.fonts.ready;
centre();
document.documentElement.dataset.ready = 'yes';
