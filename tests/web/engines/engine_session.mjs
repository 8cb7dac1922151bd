// SPDX-License-Identifier: GPL-3.0-or-later
// What a browser check needs of a browser, whichever engine runs it: open a
// page, run a script in it, keys, mouse and touch at viewport points, the
// viewport's size, a screenshot, and what the page tried to load. One
// subclass per engine, each on a maintained driver library
// (puppeteer_session.mjs, webkit_session.mjs); the checks are written once
// against this class.

import path from 'node:path';
import { pathToFileURL } from 'node:url';

/** @typedef {'mouse' | 'touch'} PointerKind */

/**
 * @typedef {object} PageLog
 * @property {string[]} refused  requests for anything but file:, data: and blob: URLs
 * @property {string[]} failed   requests that failed otherwise, as "URL: reason"
 * @property {string[]} errors   console errors and uncaught page errors
 */

export class EngineSession {
  /**
   * @param {string} name       the engine as checks name it: chromium, firefox or webkit
   * @param {object} abilities
   * @param {boolean} abilities.touch       the driver sends touch input
   * @param {boolean} abilities.seesConsole the driver reports console errors
   */
  constructor(name, { touch, seesConsole }) {
    this.name = name;
    this.canTouch = touch;
    this.seesConsole = seesConsole;
    /** @type {PageLog} */
    this.log = { refused: [], failed: [], errors: [] };
    /** @type {string[]} http origins the page may load from besides the local schemes (a test's own server) */
    this.allowedOrigins = [];
  }

  /** @param {string} url  whether the harness lets a request for it through */
  allows(url) {
    return isLocal(url) || this.allowedOrigins.some((origin) => url === origin || url.startsWith(`${origin}/`));
  }

  /** @param {string} _url  opens a URL and waits for its load event */
  async openUrl(_url) {
    throw new Error('not implemented');
  }

  /**
   * Runs the following evaluations in the iframe with the id (null: in the
   * top page again).
   * @param {string | null} _id
   */
  async enterFrame(_id) {
    throw new Error('not implemented');
  }

  /** @param {string} file  opens a local file by its file:// URL and waits for its load event */
  async openFile(file) {
    await this.openUrl(pathToFileURL(path.resolve(file)).href);
  }

  /**
   * Runs `fn(arg)` in the page and returns its result, passed as JSON both
   * ways; a promise is awaited.
   * @template T, A
   * @param {(arg: A) => T | Promise<T>} _fn
   * @param {A} [_arg]
   * @returns {Promise<T>}
   */
  async evaluate(_fn, _arg) {
    throw new Error('not implemented');
  }

  /**
   * Runs a script's source in the page as a function body, as the driver
   * runs its own scripts (so that a page's content security policy does not
   * keep a checking library out).
   * @param {string} _source
   */
  async runSource(_source) {
    throw new Error('not implemented');
  }

  /**
   * Presses and releases a key where the focus is, with modifiers held.
   * @param {string} _key   a key name (ArrowRight, PageUp, Home, Tab, Enter, Escape, ...) or one character
   * @param {{ alt?: boolean }} [_modifiers]
   */
  async press(_key, _modifiers) {
    throw new Error('not implemented');
  }

  /**
   * One pointer action at a point of the viewport (CSS pixels).
   * @param {PointerKind} _kind
   * @param {'move' | 'down' | 'up'} _action
   * @param {number} _x
   * @param {number} _y
   */
  async pointer(_kind, _action, _x, _y) {
    throw new Error('not implemented');
  }

  /**
   * Makes the viewport (the page's window) `width` x `height` CSS pixels.
   * @param {number} _width
   * @param {number} _height
   */
  async setViewport(_width, _height) {
    throw new Error('not implemented');
  }

  /** @returns {Promise<Buffer>} the viewport as a PNG */
  async screenshot() {
    throw new Error('not implemented');
  }

  async close() {}

  /**
   * A click of the left mouse button at a point of the viewport.
   * @param {number} x
   * @param {number} y
   */
  async clickAt(x, y) {
    await this.pointer('mouse', 'move', x, y);
    await this.pointer('mouse', 'down', x, y);
    await this.pointer('mouse', 'up', x, y);
  }

  /**
   * A click in the middle of the element with the id; throws when it has no
   * box.
   * @param {string} id
   */
  async click(id) {
    await this.clickElement(`#${id}`);
  }

  /**
   * A click in the middle of the first element the CSS selector finds; throws
   * when it has no box.
   * @param {string} selector
   */
  async clickElement(selector) {
    const [box] = await this.seenBoxes([selector]);
    if (!box || box.width <= 0 || box.height <= 0) throw new Error(`${selector} is not shown, so it cannot be clicked`);
    await this.clickAt(box.left + box.width / 2, box.top + box.height / 2);
  }

  /**
   * The boxes of the first elements the CSS selectors find, where the user
   * sees them, in the viewport's CSS pixels (those of pointer input); null
   * where a selector finds nothing. The page zooms its window; WebKit reports
   * the box of an element in a zoomed one in the zoomed element's own pixels,
   * the other engines as seen: which one shows in the zoomed element's
   * reported width against its layout width.
   * @param {string[]} selectors
   * @returns {Promise<({ left: number, top: number, width: number, height: number } | null)[]>}
   */
  seenBoxes(selectors) {
    return this.evaluate((chosen) => chosen.map((selector) => {
      const element = document.querySelector(selector);
      if (!element) return null;
      /** @type {Element | null} */
      let zoomed = element;
      while (zoomed && !(zoomed instanceof HTMLElement && zoomed.style.zoom)) zoomed = zoomed.parentElement;
      let k = 1;
      if (zoomed instanceof HTMLElement && zoomed.offsetWidth > 0) {
        const zoom = Number(zoomed.style.zoom);
        const reported = zoomed.getBoundingClientRect().width / zoomed.offsetWidth;
        if (zoom !== 1 && Math.abs(reported - 1) < Math.abs(reported - zoom)) k = zoom;
      }
      const r = element.getBoundingClientRect();
      return { left: r.left * k, top: r.top * k, width: r.width * k, height: r.height * k };
    }), selectors);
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
      if (Date.now() > end) throw new Error(`${this.name}: gave up waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  /** Two animation frames: the page has handled the input and painted. */
  async settle() {
    await this.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))),
    );
  }

  /**
   * Every resource the page loaded or tried to load that is not a local URL,
   * as the page's own resource timing lists it: the same view in every
   * engine, also where the driver cannot intercept requests.
   * @returns {Promise<string[]>}
   */
  resourcesLeaving() {
    return this.evaluate(() =>
      performance.getEntriesByType('resource').map((entry) => entry.name)
        .filter((name) => !/^(file|data|blob):/.test(name)));
  }
}

/** Whether a URL stays on the machine: the page may load only these. */
export function isLocal(/** @type {string} */ url) {
  return /^(file|data|blob|about):/.test(url);
}
