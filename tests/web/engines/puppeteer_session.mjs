// SPDX-License-Identifier: GPL-3.0-or-later
// Chromium and Firefox ESR, Debian's executables, headless, through
// puppeteer-core (the DevTools protocol for Chromium, WebDriver BiDi for
// Firefox). puppeteer-core downloads no browser. Every request for anything
// but a local URL is refused and recorded.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { EngineSession } from './engine_session.mjs';

const webDir = fileURLToPath(new URL('../../../web/', import.meta.url));
const requireFromWeb = createRequire(path.join(webDir, 'package.json'));
/** @type {typeof import('puppeteer-core')} */
const puppeteer = requireFromWeb('puppeteer-core');

export class PuppeteerSession extends EngineSession {
  /**
   * @param {'chromium' | 'firefox'} name
   * @param {import('puppeteer-core').Browser} browser
   * @param {import('puppeteer-core').Page} page
   */
  constructor(name, browser, page) {
    super(name, { touch: true, seesConsole: true });
    this.browser = browser;
    this.page = page;
    /** @type {import('puppeteer-core').Page | import('puppeteer-core').Frame} where scripts run */
    this.target = page;
    /** @type {import('puppeteer-core').TouchHandle | undefined} the finger that is down */
    this.touch = undefined;
    /** @type {{ x: number, y: number } | undefined} where the finger will touch down */
    this.touchAt = undefined;
  }

  /**
   * @param {'chromium' | 'firefox'} name
   * @param {{ executable: string, locale: string, width: number, height: number, deviceScaleFactor: number }} options
   */
  static async open(name, { executable, locale, width, height, deviceScaleFactor }) {
    const language = locale.replace('-', '_');
    const browser = await puppeteer.launch({
      browser: name === 'chromium' ? 'chrome' : 'firefox',
      executablePath: executable,
      headless: true,
      // Root in a container has no user namespaces for Chromium's sandbox.
      args: name === 'chromium' ? ['--no-sandbox', `--lang=${locale}`, `--accept-lang=${locale}`] : [],
      env: { ...process.env, LANG: `${language}.UTF-8`, LANGUAGE: `${language}:${locale.split('-')[0]}` },
      extraPrefsFirefox: { 'intl.accept_languages': locale, 'intl.locale.requested': locale },
      defaultViewport: { width, height, deviceScaleFactor, hasTouch: true },
      protocolTimeout: 180_000,
    });
    const page = await browser.newPage();
    const session = new PuppeteerSession(name, browser, page);
    if (name === 'chromium') {
      // The page's language for Intl and navigator.language, as a German
      // Chromium has it.
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setLocaleOverride', { locale });
    }
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const url = request.url();
      if (session.allows(url)) {
        void request.continue();
      } else {
        session.log.refused.push(url);
        void request.abort('blockedbyclient');
      }
    });
    page.on('requestfailed', (request) => {
      const url = request.url();
      if (!session.log.refused.includes(url)) {
        session.log.failed.push(`${url}: ${request.failure()?.errorText ?? 'failed'}`);
      }
    });
    page.on('console', (message) => {
      if (message.type() === 'error') session.log.errors.push(message.text());
    });
    page.on('pageerror', (error) => session.log.errors.push(String(error)));
    return session;
  }

  /** @param {string} url */
  async openUrl(url) {
    this.target = this.page;
    await this.page.goto(url, { waitUntil: 'load', timeout: 180_000 });
  }

  /** @param {string | null} id */
  async enterFrame(id) {
    if (id === null) {
      this.target = this.page;
      return;
    }
    const handle = await this.page.$(`#${id}`);
    const frame = handle && (await handle.contentFrame());
    if (!frame) throw new Error(`#${id} is no iframe with content`);
    this.target = frame;
  }

  /**
   * @template T, A
   * @param {(arg: A) => T | Promise<T>} fn
   * @param {A} [arg]
   * @returns {Promise<T>}
   */
  async evaluate(fn, arg) {
    return /** @type {T} */ (await this.target.evaluate(/** @type {any} */ (fn), arg));
  }

  /** @param {string} source */
  async runSource(source) {
    await this.target.evaluate(source);
  }

  /**
   * @param {string} key
   * @param {{ alt?: boolean }} [modifiers]
   */
  async press(key, modifiers = {}) {
    if (modifiers.alt) await this.page.keyboard.down('Alt');
    try {
      await this.page.keyboard.press(/** @type {import('puppeteer-core').KeyInput} */ (key));
    } finally {
      if (modifiers.alt) await this.page.keyboard.up('Alt');
    }
  }

  /**
   * @param {import('./engine_session.mjs').PointerKind} kind
   * @param {'move' | 'down' | 'up'} action
   * @param {number} x
   * @param {number} y
   */
  async pointer(kind, action, x, y) {
    if (kind === 'mouse') {
      if (action === 'move') await this.page.mouse.move(x, y);
      else if (action === 'down') await this.page.mouse.down();
      else await this.page.mouse.up();
      return;
    }
    // One finger: touched down where the last move put it.
    if (action === 'move') {
      if (this.touch) await this.touch.move(x, y);
      else this.touchAt = { x, y };
    } else if (action === 'down') {
      const at = this.touchAt ?? { x, y };
      this.touch = await this.page.touchscreen.touchStart(at.x, at.y);
    } else {
      await this.touch?.end();
      this.touch = undefined;
      this.touchAt = undefined;
    }
  }

  /** @param {number} width @param {number} height */
  async setViewport(width, height) {
    const current = this.page.viewport();
    await this.page.setViewport({ ...current, width, height });
  }

  async screenshot() {
    return Buffer.from(await this.page.screenshot({ type: 'png' }));
  }

  async close() {
    await this.browser.close();
  }
}
