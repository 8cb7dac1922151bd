// SPDX-License-Identifier: GPL-3.0-or-later
// Opens pages of the web edition in Debian's Firefox ESR, headless, driven
// through WebDriver BiDi, the browser's own remote agent (no driver program
// and no npm package: the WebSocket is Node.js's own where it has one, else
// the one playwright-core bundles). As in browser.mjs, the network is
// refused: every request of the page is held by an intercept and let through
// only for a file:, data: or blob: URL; any other is failed and recorded.
// The profile keeps the browser's own services off the network too. Console
// errors, uncaught errors and failed requests are collected, so that a test
// can require that a page ran cleanly.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

/** Debian's Firefox ESR (package firefox-esr). */
export const firefoxPath = process.env.KENNLINIEN_FIREFOX || '/usr/bin/firefox-esr';

/** Whether the browser is there; the tests skip without it. */
export const firefoxInstalled = existsSync(firefoxPath);

const webDir = fileURLToPath(new URL('../../web/', import.meta.url));

/**
 * The WebSocket class: Node.js's global one (Node.js 22 and later), else the
 * `ws` that playwright-core bundles (pinned in web/package-lock.json).
 * @returns {typeof WebSocket}
 */
function webSocketClass() {
  if (typeof globalThis.WebSocket === 'function') return globalThis.WebSocket;
  const requireFromWeb = createRequire(path.join(webDir, 'package.json'));
  return requireFromWeb('playwright-core/lib/utilsBundle').ws;
}

/**
 * Preferences of the throwaway profile: no first-run pages, no updates, no
 * telemetry, no remote settings, and every connection of the browser's own
 * (outside the page, which the intercept governs) sent to a proxy on a port
 * where nothing listens, so that nothing leaves the machine.
 * @param {string} locale
 */
function profilePreferences(locale) {
  /** @type {Record<string, string | number | boolean>} */
  const prefs = {
    'intl.accept_languages': locale,
    'intl.locale.requested': locale,
    'layout.css.devPixelsPerPx': '1.0',
    'browser.startup.page': 0,
    'browser.startup.homepage': 'about:blank',
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.shell.checkDefaultBrowser': false,
    'browser.newtabpage.enabled': false,
    'browser.aboutwelcome.enabled': false,
    'browser.safebrowsing.malware.enabled': false,
    'browser.safebrowsing.phishing.enabled': false,
    'browser.safebrowsing.downloads.enabled': false,
    'browser.safebrowsing.blockedURIs.enabled': false,
    'browser.region.network.url': '',
    'browser.region.update.enabled': false,
    'browser.topsites.contile.enabled': false,
    'browser.search.update': false,
    'app.update.auto': false,
    'app.update.disabledForTesting': true,
    'app.normandy.enabled': false,
    'app.shield.optoutstudies.enabled': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'datareporting.healthreport.uploadEnabled': false,
    'toolkit.telemetry.enabled': false,
    'toolkit.telemetry.server': '',
    'extensions.update.enabled': false,
    'extensions.getAddons.cache.enabled': false,
    'extensions.blocklist.enabled': false,
    'services.settings.server': 'data:,',
    'messaging-system.rsexperimentloader.enabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'network.dns.disablePrefetch': true,
    'network.prefetch-next': false,
    'network.http.speculative-parallel-limit': 0,
    'network.proxy.type': 1,
    'network.proxy.http': '127.0.0.1',
    'network.proxy.http_port': 9,
    'network.proxy.ssl': '127.0.0.1',
    'network.proxy.ssl_port': 9,
    'network.proxy.socks': '127.0.0.1',
    'network.proxy.socks_port': 9,
    'network.proxy.no_proxies_on': '',
    'network.proxy.allow_hijacking_localhost': true,
    'privacy.resistFingerprinting': false,
    'privacy.fingerprintingProtection': false,
    'dom.disable_open_during_load': false,
    'toolkit.startup.max_resumed_crashes': -1,
  };
  return Object.entries(prefs)
    .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
    .join('');
}

/**
 * @typedef {object} PageLog
 * @property {string[]} refused   URLs the harness would not let through
 * @property {string[]} failed    requests that failed, as "URL: reason"
 * @property {string[]} errors    console errors and uncaught page errors
 */

/**
 * A WebDriver BiDi connection: commands with their answers, and events.
 */
class Connection {
  /** @param {WebSocket} socket */
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    /** @type {Map<number, { resolve: (value: any) => void, reject: (error: Error) => void, method: string }>} */
    this.pending = new Map();
    /** @type {Array<(method: string, params: any) => void>} */
    this.listeners = [];
    /** @type {Error | null} */
    this.closed = null;
    socket.onmessage = (event) => this.receive(String(event.data));
    socket.onclose = () => this.fail(new Error('the connection to Firefox closed'));
    socket.onerror = () => this.fail(new Error('the connection to Firefox failed'));
  }

  /** @param {Error} error */
  fail(error) {
    this.closed ??= error;
    for (const { reject } of this.pending.values()) reject(error);
    this.pending.clear();
  }

  /** @param {string} text */
  receive(text) {
    const message = JSON.parse(text);
    if (message.type === 'event') {
      for (const listener of this.listeners) listener(message.method, message.params);
      return;
    }
    const waiting = this.pending.get(message.id);
    if (!waiting) return;
    this.pending.delete(message.id);
    if (message.type === 'error') {
      waiting.reject(new Error(`${waiting.method}: ${message.error}: ${message.message}`));
    } else {
      waiting.resolve(message.result);
    }
  }

  /**
   * @param {string} method
   * @param {object} [params]
   * @returns {Promise<any>}
   */
  send(method, params = {}) {
    if (this.closed) return Promise.reject(this.closed);
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }
}

/**
 * The key values of WebDriver for the keys the tests press.
 * @type {Record<string, string>}
 */
const keyValues = {
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
  PageUp: '\uE00E',
  PageDown: '\uE00F',
  End: '\uE010',
  Home: '\uE011',
  Tab: '\uE004',
  Enter: '\uE007',
};

/**
 * Waits for Firefox to say where its remote agent listens, on its error
 * output; rejects when the browser ends first or has not said it after
 * `timeout` ms (far more than a slow machine needs).
 * @param {import('node:child_process').ChildProcess} child
 * @param {number} [timeout]
 * @returns {Promise<string>}
 */
function agentAddress(child, timeout = 120_000) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const stop = () => {
      child.stderr?.off('data', read);
      child.off('exit', ended);
      clearTimeout(timer);
    };
    /** @param {Buffer} chunk */
    const read = (chunk) => {
      seen += chunk.toString();
      const match = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(seen);
      if (match) {
        stop();
        resolve(match[1]);
      }
    };
    /** @param {number | null} code */
    const ended = (code) => {
      stop();
      reject(new Error(`Firefox ended (${code}) before its remote agent listened:\n${seen}`));
    };
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`gave up waiting for Firefox's remote agent:\n${seen}`));
    }, timeout);
    child.stderr?.on('data', read);
    child.once('exit', ended);
  });
}

export class FirefoxSession {
  /**
   * @param {import('node:child_process').ChildProcess} child
   * @param {string} profile
   * @param {Connection} connection
   * @param {string} context  the tab's browsing context
   */
  constructor(child, profile, connection, context) {
    this.child = child;
    this.profile = profile;
    this.connection = connection;
    this.context = context;
    /** @type {PageLog} */
    this.log = { refused: [], failed: [], errors: [] };
  }

  /**
   * Opens a local HTML file by its file:// URL and waits for its load event.
   * @param {string} file
   */
  async openFile(file) {
    await this.connection.send('browsingContext.navigate', {
      context: this.context,
      url: pathToFileURL(path.resolve(file)).href,
      wait: 'complete',
    });
  }

  /**
   * Runs `fn(arg)` in the page and returns its result, passed as JSON both
   * ways. A promise is awaited.
   * @template T, A
   * @param {(arg: A) => T | Promise<T>} fn
   * @param {A} [arg]
   * @returns {Promise<T>}
   */
  async evaluate(fn, arg) {
    const answer = await this.connection.send('script.callFunction', {
      functionDeclaration: `async function (argument) {
        const result = await (${fn.toString()})(JSON.parse(argument));
        return JSON.stringify(result === undefined ? null : result);
      }`,
      arguments: [{ type: 'string', value: JSON.stringify(arg === undefined ? null : arg) }],
      target: { context: this.context },
      awaitPromise: true,
      resultOwnership: 'none',
    });
    if (answer.type === 'exception') {
      throw new Error(`in the page: ${answer.exceptionDetails?.text ?? JSON.stringify(answer.exceptionDetails)}`);
    }
    return JSON.parse(answer.result.value);
  }

  /**
   * Polls `condition(arg)` in the page every 100 ms until it is true; throws
   * after `timeout` ms naming `what`.
   * @template A
   * @param {(arg: A) => boolean} condition
   * @param {A} arg
   * @param {string} what
   * @param {number} [timeout]
   */
  async waitFor(condition, arg, what, timeout = 120_000) {
    const end = Date.now() + timeout;
    while (!(await this.evaluate(condition, arg))) {
      if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  /** Two animation frames: the page has handled the input and painted. */
  settle() {
    return this.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))),
    );
  }

  /**
   * Presses and releases a key where the focus is.
   * @param {string} key  a name of keyValues, or a single character
   */
  async press(key) {
    const value = keyValues[key] ?? key;
    if ([...value].length !== 1) throw new Error(`no key value for "${key}"`);
    await this.connection.send('input.performActions', {
      context: this.context,
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }],
    });
  }

  /**
   * A click of the left mouse button at a point of the viewport.
   * @param {number} x
   * @param {number} y
   */
  async clickAt(x, y) {
    await this.connection.send('input.performActions', {
      context: this.context,
      actions: [{
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
        ],
      }],
    });
  }

  /**
   * A click in the middle of the element with the id; throws when it has no
   * box.
   * @param {string} id
   */
  async click(id) {
    const box = await this.evaluate((name) => {
      const element = document.getElementById(name);
      const r = element?.getBoundingClientRect();
      return r && r.width > 0 && r.height > 0 ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null;
    }, id);
    if (!box) throw new Error(`#${id} is not shown, so it cannot be clicked`);
    await this.clickAt(box.x, box.y);
  }

  /** Ends the browser and removes its profile. */
  async close() {
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) resolve(undefined);
      else this.child.once('exit', () => resolve(undefined));
    });
    try {
      await Promise.race([
        this.connection.send('browser.close'),
        new Promise((resolve) => setTimeout(resolve, 30_000)),
      ]);
    } catch {
      // The browser may close the connection before it answers.
    }
    this.connection.socket.close();
    const killer = setTimeout(() => this.child.kill('SIGKILL'), 30_000);
    await exited;
    clearTimeout(killer);
    rmSync(this.profile, { recursive: true, force: true });
  }
}

/**
 * @param {string} url
 */
function isLocal(url) {
  const scheme = url.slice(0, url.indexOf(':') + 1);
  return scheme === 'file:' || scheme === 'data:' || scheme === 'blob:';
}

/**
 * Starts Firefox ESR headless with a fresh profile and an empty tab whose
 * requests are held unless local.
 * @param {{ locale?: string }} [options]
 * @returns {Promise<FirefoxSession>}
 */
export async function openFirefox(options = {}) {
  const { locale = 'de-DE' } = options;
  const profile = mkdtempSync(path.join(tmpdir(), 'kennlinien-firefox-'));
  writeFileSync(path.join(profile, 'user.js'), profilePreferences(locale));
  const child = spawn(
    firefoxPath,
    ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0', 'about:blank'],
    {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1', LANG: 'de_DE.UTF-8', LANGUAGE: 'de' },
    },
  );
  // Its error output is read until the agent listens, then drained.
  /** @type {FirefoxSession | undefined} */
  let session;
  try {
    const address = await agentAddress(child);
    child.stderr?.resume();
    const Socket = webSocketClass();
    const socket = new Socket(`${address}/session`);
    await new Promise((resolve, reject) => {
      socket.onopen = () => resolve(undefined);
      socket.onerror = () => reject(new Error(`cannot connect to ${address}/session`));
    });
    const connection = new Connection(socket);
    await connection.send('session.new', { capabilities: { alwaysMatch: { unhandledPromptBehavior: 'ignore' } } });
    const tree = await connection.send('browsingContext.getTree', { maxDepth: 0 });
    session = new FirefoxSession(child, profile, connection, tree.contexts[0].context);
    const { log } = session;
    connection.listeners.push((method, params) => {
      if (method === 'network.beforeRequestSent' && params.isBlocked) {
        const url = params.request.url;
        const request = params.request.request;
        if (isLocal(url)) {
          connection.send('network.continueRequest', { request }).catch(() => {});
        } else {
          log.refused.push(url);
          connection.send('network.failRequest', { request }).catch(() => {});
        }
      } else if (method === 'network.fetchError') {
        if (!log.refused.includes(params.request.url)) log.failed.push(`${params.request.url}: ${params.errorText}`);
      } else if (method === 'network.responseCompleted') {
        const status = params.response.status;
        if (status >= 400) log.failed.push(`${params.request.url}: HTTP ${status}`);
      } else if (method === 'log.entryAdded' && params.level === 'error') {
        log.errors.push(`${params.type}: ${params.text}`);
      }
    });
    await connection.send('session.subscribe', {
      events: ['log.entryAdded', 'network.beforeRequestSent', 'network.fetchError', 'network.responseCompleted'],
    });
    await connection.send('network.addIntercept', { phases: ['beforeRequestSent'] });
    return session;
  } catch (error) {
    if (session) await session.close();
    else {
      child.kill('SIGKILL');
      rmSync(profile, { recursive: true, force: true });
    }
    throw error;
  }
}
