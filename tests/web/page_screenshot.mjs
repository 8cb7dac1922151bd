// SPDX-License-Identifier: GPL-3.0-or-later
// Takes a screenshot of the packed page in headless Chromium after the same
// session as the desktop's screenshot (tests/desktop/window_screenshot.cpp):
// level 3 swept from 0 to 100, then level 1, the slider 30 back, the circuit
// shown. Saves the window with its title bar and frame line, at the window's
// own size; or, given a viewport (a phone's, a projector's), the whole
// viewport with the window filling it.
//
//   node tests/web/page_screenshot.mjs PAGE.html OUT.png [SCALE] [WIDTHxHEIGHT [mobile]]
import { openFile } from './browser.mjs';

const [file, out, scale = '1', size, mobile] = process.argv.slice(2);
if (!file || !out || (size && !/^\d+x\d+$/.test(size))) {
  console.error('usage: node page_screenshot.mjs PAGE.html OUT.png [SCALE] [WIDTHxHEIGHT [mobile]]');
  process.exit(2);
}
const [width, height] = size ? size.split('x').map(Number) : [646, 617];
const session = await openFile(file, { deviceScaleFactor: Number(scale), locale: 'de-DE',
  viewport: { width, height }, mobile: mobile === 'mobile' });
try {
  const { page } = session;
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
  if (size) {
    await page.screenshot({ path: out });
  } else {
    const box = await page.$eval('#window', (element) => {
      const r = element.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    // With the frame line of one pixel around the window's box.
    await page.screenshot({ path: out, clip: { x: box.x - 1, y: box.y - 1, width: box.width + 2, height: box.height + 2 } });
  }
  const { refused, failed, errors } = session.log;
  if (refused.length || failed.length || errors.length) {
    console.error(JSON.stringify(session.log));
    process.exitCode = 1;
  }
} finally {
  await session.close();
}
