// SPDX-License-Identifier: GPL-3.0-or-later
// WebKit, the engine of every browser on an iPad: Debian's WebKitGTK
// MiniBrowser through its WebDriver (WebKitWebDriver, from the package
// webkit2gtk-driver), driven by selenium-webdriver. `usingServer` keeps
// Selenium from looking for a driver to download. MiniBrowser needs an X
// server (scripts/with-xvfb.sh gives the run one); the page's language
// follows the environment's (LANG, LANGUAGE).
//
// Classic WebDriver has no way to intercept requests or read the console:
// the run is kept off the network by its caller (a network namespace with
// only the loopback device, scripts/test-web-engines.sh), and what the page
// tried to load is read from the page's own resource timing.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { EngineSession } from './engine_session.mjs';

const webDir = fileURLToPath(new URL('../../../web/', import.meta.url));
const requireFromWeb = createRequire(path.join(webDir, 'package.json'));
/** @type {typeof import('selenium-webdriver')} */
const selenium = requireFromWeb('selenium-webdriver');
/** @type {typeof import('selenium-webdriver/lib/input')} */
const input = requireFromWeb('selenium-webdriver/lib/input');

/** The WebDriver key codes of the key names the checks use. */
const keyCodes = /** @type {Record<string, string>} */ ({
  ArrowLeft: selenium.Key.ARROW_LEFT,
  ArrowRight: selenium.Key.ARROW_RIGHT,
  ArrowUp: selenium.Key.ARROW_UP,
  ArrowDown: selenium.Key.ARROW_DOWN,
  PageUp: selenium.Key.PAGE_UP,
  PageDown: selenium.Key.PAGE_DOWN,
  Home: selenium.Key.HOME,
  End: selenium.Key.END,
  Tab: selenium.Key.TAB,
  Enter: selenium.Key.ENTER,
  Escape: selenium.Key.ESCAPE,
  ' ': ' ',
});

/** A free TCP port on the loopback device. */
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => resolve(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

/**
 * Waits until the driver accepts connections on `port`; fails when the
 * driver ends first or `timeout` ms pass.
 * @param {import('node:child_process').ChildProcess} child
 * @param {number} port
 * @param {number} timeout
 */
async function driverListening(child, port, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${child.exitCode}`);
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (up) return;
    if (Date.now() > end) throw new Error(`gave up waiting for WebKitWebDriver on port ${port}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export class WebKitSession extends EngineSession {
  /**
   * @param {import('node:child_process').ChildProcess} child
   * @param {import('selenium-webdriver').WebDriver} driver
   */
  constructor(child, driver) {
    super('webkit', { touch: false, seesConsole: false });
    this.child = child;
    this.driver = driver;
  }

  /**
   * @param {{ driver: string, browser: string, width: number, height: number }} options
   */
  static async open({ driver, browser, width, height }) {
    if (!existsSync(browser)) throw new Error(`no MiniBrowser at ${browser}`);
    const port = /** @type {number} */ (await freePort());
    // A process group of its own: the driver's MiniBrowser and its web
    // processes end with it, also when the browser crashed under the driver.
    // The virtual X server has no GPU: there WebKitGTK's composited, DMA-BUF
    // rendering stopped its web process on an internal assertion now and then
    // (in 4 of 9 long random sessions, at random actions); the plain
    // rendering path draws the same page.
    const env = { ...process.env, WEBKIT_DISABLE_DMABUF_RENDERER: '1', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
    const child = spawn(driver, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'], detached: true, env });
    try {
      await driverListening(child, port, 60_000);
      const webDriver = await new selenium.Builder()
        .usingServer(`http://127.0.0.1:${port}`)
        .withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: browser, args: ['--automation'] },
        })
        .build();
      await webDriver.manage().setTimeouts({ script: 180_000, pageLoad: 180_000 });
      const session = new WebKitSession(child, webDriver);
      await session.setViewport(width, height);
      return session;
    } catch (error) {
      endGroup(child);
      throw error;
    }
  }

  /** @param {string} url */
  async openUrl(url) {
    await this.driver.get(url);
  }

  /** @param {string | null} id */
  async enterFrame(id) {
    if (id === null) await this.driver.switchTo().defaultContent();
    else await this.driver.switchTo().frame(await this.driver.findElement(selenium.By.id(id)));
  }

  /**
   * @template T, A
   * @param {(arg: A) => T | Promise<T>} fn
   * @param {A} [arg]
   * @returns {Promise<T>}
   */
  async evaluate(fn, arg) {
    const answer = /** @type {{ value?: string, error?: string }} */ (await this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${fn.toString()})(JSON.parse(arguments[0])))
         .then((value) => done({ value: JSON.stringify(value === undefined ? null : value) }),
               (error) => done({ error: String(error && error.stack || error) }));`,
      JSON.stringify(arg === undefined ? null : arg),
    ));
    if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return /** @type {T} */ (JSON.parse(answer.value ?? 'null'));
  }

  /** @param {string} source */
  async runSource(source) {
    await this.driver.executeScript(source);
  }

  /**
   * @param {string} key
   * @param {{ alt?: boolean }} [modifiers]
   */
  async press(key, modifiers = {}) {
    const code = keyCodes[key] ?? ([...key].length === 1 ? key : undefined);
    if (code === undefined) throw new Error(`no WebDriver key for "${key}"`);
    let actions = this.driver.actions();
    if (modifiers.alt) actions = actions.keyDown(selenium.Key.ALT);
    actions = actions.keyDown(code).keyUp(code);
    if (modifiers.alt) actions = actions.keyUp(selenium.Key.ALT);
    await actions.perform();
  }

  /**
   * @param {import('./engine_session.mjs').PointerKind} kind
   * @param {'move' | 'down' | 'up'} action
   * @param {number} x
   * @param {number} y
   */
  async pointer(kind, action, x, y) {
    // WebKitGTK's driver turns a touch source into mouse events, and its
    // pointer sources share the one mouse.
    if (kind === 'touch') throw new Error('WebKitWebDriver sends no touch input');
    const actions = this.driver.actions();
    const at = { x: Math.round(x), y: Math.round(y), origin: selenium.Origin.VIEWPORT };
    if (action === 'move') await actions.move(at).perform();
    else if (action === 'down') await actions.press(input.Button.LEFT).perform();
    else await actions.release(input.Button.LEFT).perform();
  }

  /** @param {number} width @param {number} height */
  async setViewport(width, height) {
    // The driver sets the outer window; MiniBrowser in automation shows no
    // toolbar, but the difference is measured rather than assumed.
    const frame = this.driver.manage().window();
    await frame.setRect({ width, height });
    const inner = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    if (inner[0] !== width || inner[1] !== height) {
      await frame.setRect({ width: 2 * width - inner[0], height: 2 * height - inner[1] });
    }
  }

  async screenshot() {
    return Buffer.from(await this.driver.takeScreenshot(), 'base64');
  }

  async close() {
    try {
      // A driver whose browser crashed may never answer: it is ended anyway.
      await Promise.race([this.driver.quit().catch(() => {}),
        new Promise((resolve) => setTimeout(resolve, 10_000).unref())]);
    } finally {
      endGroup(this.child);
    }
  }
}

/**
 * Ends the driver and everything it started (MiniBrowser, its web process).
 * @param {import('node:child_process').ChildProcess} child
 */
function endGroup(child) {
  if (child.pid === undefined) return;
  try {
    process.kill(-child.pid, 'SIGTERM');
  } catch {
    // Already gone.
  }
}
