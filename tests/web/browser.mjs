// SPDX-License-Identifier: GPL-3.0-or-later
// Opens pages of the web edition in Debian's Chromium, headless, with the
// network refused: a page may load file:, data: and blob: URLs (and, inside the
// iframe host, the host's own local server) and nothing else. Every refused or
// failed request and every console error or uncaught page error is collected,
// so that a test can require that a page ran cleanly.
//
// The npm packages live in web/node_modules (scripts/test-web-tools.sh
// installs them); this file is loaded from tests/web, so it resolves them from
// there explicitly.
import { createRequire } from 'node:module';
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const webDir = fileURLToPath(new URL('../../web/', import.meta.url));
const requireFromWeb = createRequire(path.join(webDir, 'package.json'));
/** @type {typeof import('playwright-core')} */
const playwright = requireFromWeb('playwright-core');

/** Debian's Chromium; playwright-core itself brings no browser. */
export const chromiumPath = process.env.KENNLINIEN_CHROMIUM || '/usr/bin/chromium';

/**
 * @typedef {object} PageLog
 * @property {string[]} refused   URLs the harness would not let through
 * @property {string[]} failed    requests that failed, as "URL: reason"
 * @property {string[]} errors    console errors and uncaught page errors
 */

/**
 * @typedef {object} Session
 * @property {import('playwright-core').Browser} browser
 * @property {import('playwright-core').BrowserContext} context
 * @property {import('playwright-core').Page} page
 * @property {PageLog} log
 * @property {() => Promise<void>} close
 */

/**
 * Starts Chromium and opens an empty tab whose context refuses the network.
 * `allowedOrigins` lists http origins that may be loaded besides the local
 * schemes (the iframe host's own server).
 * `browserArgs` are further switches of the browser (a benchmark's).
 * The viewport is by default the window's own size, at which the page shows
 * the window unzoomed. `mobile` makes the tab a phone's or a tablet's: the
 * page's viewport meta tag counts, and the screen takes touch.
 * @param {{ deviceScaleFactor?: number, locale?: string, allowedOrigins?: string[],
 *   browserArgs?: string[], viewport?: { width: number, height: number }, mobile?: boolean }} [options]
 * @returns {Promise<Session>}
 */
export async function openBrowser(options = {}) {
  const { deviceScaleFactor = 1, locale = 'de-DE', allowedOrigins = [], browserArgs = [],
    viewport = { width: 646, height: 617 }, mobile = false } = options;
  const browser = await playwright.chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // Root in a container has no user namespaces for the sandbox.
    chromiumSandbox: false,
    // The locale and scale for the browser process too, so that they match
    // the context's: the context's emulation of the scale does not reach a
    // sandboxed iframe, which runs in a renderer process of its own.
    args: [`--lang=${locale}`, `--force-device-scale-factor=${deviceScaleFactor}`, ...browserArgs],
  });
  const context = await browser.newContext({ deviceScaleFactor, locale, viewport, isMobile: mobile, hasTouch: mobile });
  /** @type {PageLog} */
  const log = { refused: [], failed: [], errors: [] };
  await context.route('**/*', async (route) => {
    const url = route.request().url();
    if (isAllowed(url, allowedOrigins)) {
      await route.continue();
    } else {
      log.refused.push(url);
      await route.abort('blockedbyclient');
    }
  });
  const page = await context.newPage();
  page.on('requestfailed', (request) => {
    log.failed.push(`${request.url()}: ${request.failure()?.errorText ?? 'failed'}`);
  });
  // A response with an error status is a failure too (the iframe host's
  // server answers 404 for a missing file).
  page.on('response', (response) => {
    if (response.status() >= 400) log.failed.push(`${response.url()}: HTTP ${response.status()}`);
  });
  page.on('console', (message) => {
    if (message.type() === 'error') log.errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => log.errors.push(`page: ${error.message}`));
  return { browser, context, page, log, close: () => browser.close() };
}

/**
 * @param {string} url
 * @param {string[]} allowedOrigins
 */
function isAllowed(url, allowedOrigins) {
  const scheme = url.slice(0, url.indexOf(':') + 1);
  if (scheme === 'file:' || scheme === 'data:' || scheme === 'blob:') return true;
  try {
    return allowedOrigins.includes(new URL(url).origin);
  } catch {
    return false;
  }
}

/**
 * Opens a local HTML file by its file:// URL, the way a double-click does.
 * @param {string} file path of the HTML file
 * @param {Parameters<typeof openBrowser>[0]} [options]
 * @returns {Promise<Session>}
 */
export async function openFile(file, options = {}) {
  const session = await openBrowser(options);
  await session.page.goto(pathToFileURL(path.resolve(file)).href, { waitUntil: 'load' });
  return session;
}

/**
 * Serves the folder of the file and a host page that shows the file in an
 * iframe, from a static server on 127.0.0.1 on a free port, and opens the
 * host page. The session's `frame` is the iframe's content; the host page
 * waits for the iframe's load event before the host's own load event fires.
 * `sandbox`, when given, is the iframe's sandbox attribute (as an embedding
 * site may set it). The iframe is the window's own size, so the page in it
 * shows the window unzoomed.
 * @param {string} file path of the HTML file
 * @param {{ deviceScaleFactor?: number, locale?: string, sandbox?: string }} [options]
 * @returns {Promise<Session & { frame: import('playwright-core').Frame, origin: string }>}
 */
export async function openInIframe(file, options = {}) {
  const dir = path.dirname(path.resolve(file));
  const name = path.basename(file);
  const sandbox = options.sandbox === undefined ? '' : ` sandbox="${escapeAttribute(options.sandbox)}"`;
  const host = `<!DOCTYPE html>
<html lang="de"><head><meta charset="utf-8"><title>Host</title></head>
<body><iframe id="embedded" title="Eingebettete Seite" src="${escapeAttribute(encodeURIComponent(name))}"
 width="646" height="617" style="border: 0"${sandbox}></iframe></body></html>`;
  const server = await serveFolder(dir, { '/__host__.html': host });
  let session;
  try {
    session = await openBrowser({ ...options, allowedOrigins: [server.origin] });
  } catch (error) {
    await server.close();
    throw error;
  }
  const close = async () => {
    await session.close();
    await server.close();
  };
  try {
    await session.page.goto(`${server.origin}/__host__.html`, { waitUntil: 'load' });
    const handle = await session.page.$('#embedded');
    const frame = handle && (await handle.contentFrame());
    if (!frame) throw new Error('the host page has no iframe content');
    return { ...session, close, frame, origin: server.origin };
  } catch (error) {
    await close();
    throw error;
  }
}

/** @param {string} text */
function escapeAttribute(text) {
  return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
}

const contentTypes = new Map([
  ['.html', 'text/html; charset=utf-8'],
  ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'],
  ['.css', 'text/css; charset=utf-8'],
  ['.json', 'application/json'],
  ['.wasm', 'application/wasm'],
  ['.png', 'image/png'],
  ['.woff2', 'font/woff2'],
]);

/**
 * A static file server for one folder on 127.0.0.1, on a port the system
 * chooses. `extra` maps request paths to texts served as HTML instead of files.
 * Paths that lead out of the folder are refused.
 * @param {string} dir
 * @param {Record<string, string>} [extra]
 * @returns {Promise<{ origin: string, close: () => Promise<void> }>}
 */
export async function serveFolder(dir, extra = {}) {
  const root = path.resolve(dir);
  const server = http.createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url ?? '/', 'http://127.0.0.1').pathname);
    if (Object.hasOwn(extra, pathname)) {
      response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      response.end(extra[pathname]);
      return;
    }
    const file = path.resolve(root, `.${pathname}`);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const type = contentTypes.get(path.extname(file)) ?? 'application/octet-stream';
      response.writeHead(200, { 'content-type': type });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(undefined));
  });
  const address = server.address();
  if (!address || typeof address === 'string') throw new Error('the server has no port');
  return {
    origin: `http://127.0.0.1:${address.port}`,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve(undefined));
      }),
  };
}

/**
 * Runs axe-core in the page (or frame) and returns its violations of the
 * given rule tags.
 * @param {import('playwright-core').Page | import('playwright-core').Frame} page
 * @param {string[]} [tags]
 * @returns {Promise<import('axe-core').Result[]>}
 */
export async function axeViolations(page, tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']) {
  const source = await readFile(requireFromWeb.resolve('axe-core/axe.min.js'), 'utf8');
  // Evaluated as a function body rather than added as a script element, so
  // that a page's content security policy cannot keep it out and the page's
  // DOM gets no extra element that axe would then check.
  await page.evaluate(source);
  return page.evaluate(async (runTags) => {
    const axe = /** @type {any} */ (globalThis).axe;
    const results = await axe.run(document, { runOnly: { type: 'tag', values: runTags } });
    return results.violations;
  }, tags);
}

/**
 * Waits until `condition()` holds, checking every 50 ms; throws after
 * `timeout` ms with `what` in the message.
 * @param {() => boolean} condition
 * @param {string} what
 * @param {number} [timeout]
 */
export async function waitFor(condition, what, timeout = 120_000) {
  const end = Date.now() + timeout;
  while (!condition()) {
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
