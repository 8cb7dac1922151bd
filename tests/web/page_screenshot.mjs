// SPDX-License-Identifier: GPL-3.0-or-later
// Takes a screenshot of the packed page in headless Chromium after the same
// session as the desktop's screenshot (tests/desktop/window_screenshot.cpp):
// level 3 swept from 0 to 100, then level 1, the slider 30 back, the circuit
// shown. Saves the window with its title bar.
//
//   node tests/web/page_screenshot.mjs PAGE.html OUT.png [SCALE]
import { openFile } from './browser.mjs';

const [file, out, scale = '1'] = process.argv.slice(2);
if (!file || !out) {
  console.error('usage: node page_screenshot.mjs PAGE.html OUT.png [SCALE]');
  process.exit(2);
}
const session = await openFile(file, { deviceScaleFactor: Number(scale), locale: 'de-DE' });
try {
  const { page } = session;
  await page.setViewportSize({ width: 760, height: 680 });
  await page.waitForSelector('html[data-ready="yes"]', { timeout: 120_000, state: 'attached' });
  for (const level of ['level-3', 'level-1']) {
    await page.click(`#${level}`);
    await page.focus('#TrackBar_I');
    for (let p = 1; p <= 100; ++p) await page.keyboard.press('ArrowRight');
  }
  for (let p = 0; p < 30; ++p) await page.keyboard.press('ArrowLeft');
  await page.click('#BitBtn_Schaltplan');
  // As on the desktop's picture, no control shows the focus.
  await page.evaluate(() => /** @type {HTMLElement | null} */ (document.activeElement)?.blur());
  await page.mouse.move(0, 0);
  const window = await page.$('#window');
  if (!window) throw new Error('the page shows no window');
  await window.screenshot({ path: out });
  const { refused, failed, errors } = session.log;
  if (refused.length || failed.length || errors.length) {
    console.error(JSON.stringify(session.log));
    process.exitCode = 1;
  }
} finally {
  await session.close();
}
