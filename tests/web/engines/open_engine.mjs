// SPDX-License-Identifier: GPL-3.0-or-later
// The three engines the page is proven in, and where this machine has them:
//   KENNLINIEN_CHROMIUM      Chromium (default /usr/bin/chromium)
//   KENNLINIEN_FIREFOX       Firefox ESR (default /usr/bin/firefox-esr)
//   KENNLINIEN_WEBKIT_DRIVER WebKitWebDriver (default /usr/bin/WebKitWebDriver)
//   KENNLINIEN_MINIBROWSER   WebKitGTK's MiniBrowser (default: the library's folder)
//   KENNLINIEN_ENGINES       the engines to run, comma-separated (default all three)
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { PuppeteerSession } from './puppeteer_session.mjs';
import { WebKitSession } from './webkit_session.mjs';

/** @typedef {'chromium' | 'firefox' | 'webkit'} EngineName */

function multiarchFolder() {
  try {
    return execFileSync('gcc', ['-print-multiarch'], { encoding: 'utf8' }).trim();
  } catch {
    return 'x86_64-linux-gnu';
  }
}

const executables = {
  chromium: process.env.KENNLINIEN_CHROMIUM || '/usr/bin/chromium',
  firefox: process.env.KENNLINIEN_FIREFOX || '/usr/bin/firefox-esr',
  webkit: process.env.KENNLINIEN_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver',
};
const miniBrowser = process.env.KENNLINIEN_MINIBROWSER ||
  `/usr/lib/${multiarchFolder()}/webkit2gtk-4.1/MiniBrowser`;

/** @type {EngineName[]} */
export const engineNames = /** @type {EngineName[]} */ (
  (process.env.KENNLINIEN_ENGINES || 'chromium,firefox,webkit').split(',').filter(Boolean));

/**
 * Why an engine cannot run here, or false when it can: the reason a check
 * skips with.
 * @param {EngineName} name
 * @returns {string | false}
 */
export function missing(name) {
  const needed = name === 'webkit' ? [executables.webkit, miniBrowser] : [executables[name]];
  const absent = needed.filter((file) => !existsSync(file));
  return absent.length ? `${absent.join(' and ')} not there (bash scripts/setup.sh webtest installs it)` : false;
}

/**
 * Starts the engine with a viewport of `width` x `height` CSS pixels.
 * @param {EngineName} name
 * @param {{ locale?: string, width?: number, height?: number, deviceScaleFactor?: number }} [options]
 * @returns {Promise<import('./engine_session.mjs').EngineSession>}
 */
export function openEngine(name, options = {}) {
  const { locale = 'de-DE', width = 800, height = 700, deviceScaleFactor = 1 } = options;
  if (name === 'webkit') return WebKitSession.open({ driver: executables.webkit, browser: miniBrowser, width, height });
  return PuppeteerSession.open(name, { executable: executables[name], locale, width, height, deviceScaleFactor });
}
