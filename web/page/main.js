// SPDX-License-Identifier: GPL-3.0-or-later
// The page's program: loads the engine, builds the window from the layout
// table, wires the controls to the engine, and starts and ends a run.
import { accessKeyPresses } from './access_keys.js';
import { drawFixedPictures, PlotPainter } from './core_pictures.js';
import { Effects } from './effects.js';
import { Core } from './engine.js';
import { ErrorReport } from './error_report.js';
import { byId } from './page_elements.js';
import { wireFullScreen } from './full_screen.js';
import { wireKeyPresses } from './keyboard.js';
import { fillPage } from './placement.js';
import { decimalSeparator } from './separator.js';
import { showTooltips } from './tooltip.js';
import { MainWindow } from './window.js';
import { wireEvents } from './wiring.js';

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

// The picture and the faces are decoded while the engine loads, not once the
// window is built; the window is ready when they are.
const picturesAndFaces = Promise.all([
  ...[...document.images].map((image) => image.decode().catch(() => undefined)),
  ...[...document.fonts].map((face) => face.load().catch(() => undefined)),
]);
const core = await loadCore();
const layout = core.layout();
const plotSize = core.plotSize();

const frame = byId('window');
const form = byId('Form_Main');
const ended = byId('ended');
byId('window-title').textContent = layout.title;
form.style.padding = `${layout.innerBorder}px`;
for (const [name, colour] of Object.entries(layout.colours)) {
  document.documentElement.style.setProperty(`--${name === 'displayText' ? 'display-text' : name}`, colour);
}
form.style.fontSize = `${layout.fonts.window.px}px`;
form.style.fontWeight = layout.fonts.window.bold ? '700' : '400';
const view = new MainWindow(byId('client'), layout, { plotWidth: plotSize.width, plotHeight: plotSize.height });
const errorReport = new ErrorReport(byId('error-report'), layout.title);
const slider = /** @type {import('./slider.js').Slider} */ (view.slider);
const circuit = /** @type {HTMLCanvasElement} */ (view.circuit);

drawFixedPictures(core, frame, circuit, slider);
const plot = new PlotPainter(core, /** @type {HTMLCanvasElement} */ (view.plot), plotSize);
const effects = new Effects({ view, slider, circuit, errorReport, announcement: byId('announcement'),
  paintPlot: () => plot.paint(), end });
wireEvents(core, view, slider, circuit, effects);

// The window fills the page, again whenever the page's size changes (a
// rotation, the full screen, the browser's zoom).
const placeWindow = () => fillPage(frame, [ended, byId('error-report')]);
addEventListener('resize', placeWindow);
wireFullScreen(byId('full-screen'));
const hideTooltip = showTooltips(frame, byId('tooltip'));
wireKeyPresses([hideTooltip, (event) => slider.keyDown(event),
  accessKeyPresses(core, view, () => !frame.hidden && !errorReport.isOpen())]);

/** A new run: the window as it starts, the focus on the slider. */
function start() {
  view.reset();
  effects.clear();
  errorReport.clear();
  ended.hidden = true;
  frame.hidden = false;
  placeWindow();
  slider.element.focus();
  effects.apply(core.start(decimalSeparator()));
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
  placeWindow();
  byId('restart').focus();
}

byId('restart').addEventListener('click', start);
start();
// Ready once the pictures are decoded and every face is loaded, so that the
// window shows complete; placed again for the faces' measures. (Not after
// document.fonts.ready: Chromium settles that only in its next frame.)
await picturesAndFaces;
placeWindow();
document.documentElement.dataset.ready = 'yes';
