// SPDX-License-Identifier: GPL-3.0-or-later
// The packed page in each of the three browser engines, the same checks in
// each through the engine adapter (engines/): Chromium and Firefox ESR through
// puppeteer-core, WebKit (the engine of every browser on an iPad) through
// WebKitWebDriver and selenium-webdriver. German, from file://, off the
// network. The page opens with every control, its fonts and the empty plot,
// the focus on the slider; the parity script is played by real keys, clicks,
// mouse drags and touch, and after every line the texts, the slider and the
// circuit are the native run's (parity_runner), at every checkpoint the plot's
// and the circuit's pixels too; the access keys, "Beenden" and a new run;
// axe-core finds no violation; nothing was loaded from elsewhere.
//
//   KENNLINIEN_PARITY_NATIVE  the runner's output folder (required)
//   KENNLINIEN_PAGE           the page (default build-web/kennlinien.html)
//   KENNLINIEN_PAGE_STAGING   the staged page beside it (default: its folder's page-staging)
//   KENNLINIEN_ENGINES        which engines (default chromium,firefox,webkit)
//
// What an engine's driver cannot do is said where it is skipped: WebKitWebDriver
// sends no touch (the script's touch drags are played with the mouse there)
// and reports no console messages.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { engineNames, missing, openEngine } from './engines/open_engine.mjs';
import { canvasPixels, inkedPixels, isShown, settledShown, shown } from './engines/page_reading.mjs';
import { Player } from './engines/parity_player.mjs';
import { serveFolder } from './browser.mjs';
import { packWithFailingEngine } from './staged_page.mjs';
import { controlIds, firstPixelDifference, firstShownDifference, readNativeRun } from './parity.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeFolder = process.env.KENNLINIEN_PARITY_NATIVE;
const pageFile = process.env.KENNLINIEN_PAGE || path.join(root, 'build-web', 'kennlinien.html');
const stagingFolder = process.env.KENNLINIEN_PAGE_STAGING || path.join(path.dirname(pageFile), 'page-staging');
const requireFromWeb = createRequire(path.join(root, 'web', 'package.json'));
// Generous: a browser starts slowly on a busy machine. Only a page that never
// gets ready runs into it.
const readyTimeout = 180_000;
const onePixelPng = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4DwABBAEAwS2OUAAAAABJRU5ErkJggg==', 'base64');

/** @typedef {import('./engines/engine_session.mjs').EngineSession} EngineSession */

/** The window's size with its frame, in CSS pixels: the page's zoom 1. */
const window1 = { width: 646, height: 617 };

/** @param {EngineSession} session */
async function openReady(session) {
  await session.openFile(pageFile);
  await session.waitFor(() => document.documentElement.dataset.ready === 'yes', null, 'the page to be ready',
    readyTimeout);
}

/** @param {EngineSession} session */
async function axeViolations(session) {
  await session.runSource(readFileSync(requireFromWeb.resolve('axe-core/axe.min.js'), 'utf8'));
  return session.evaluate(async (tags) => {
    const axe = /** @type {any} */ (globalThis).axe;
    const results = await axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return results.violations.map((/** @type {{ id: string, nodes: unknown[] }} */ v) => `${v.id} (${v.nodes.length})`);
  }, ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']);
}

/**
 * In the page: a fetch, a picture from the network, a script element from the
 * network and an inline one added at run time, and the policy violations they
 * caused.
 */
const tryToLeave = async () => {
  /** @type {string[]} */
  const seen = [];
  const listener = (/** @type {SecurityPolicyViolationEvent} */ event) =>
    seen.push(`${event.effectiveDirective} ${event.blockedURI}`);
  document.addEventListener('securitypolicyviolation', listener);
  const fetched = await fetch('https://192.0.2.1/kennlinien-fetch').then(() => 'answered', () => 'refused');
  const image = new Image();
  image.alt = '';
  image.src = 'https://192.0.2.1/kennlinien-picture.png';
  document.body.append(image);
  const remote = document.createElement('script');
  remote.src = 'https://192.0.2.1/kennlinien-script.js';
  document.body.append(remote);
  const inline = document.createElement('script');
  inline.textContent = 'document.documentElement.dataset.injected = "yes";';
  document.body.append(inline);
  // Violation events are queued as tasks: wait for the four, a frame at a time.
  for (let frame = 0; seen.length < 4 && frame < 600; ++frame) {
    await new Promise((resolve) => requestAnimationFrame(() => resolve(undefined)));
  }
  document.removeEventListener('securitypolicyviolation', listener);
  image.remove();
  remote.remove();
  inline.remove();
  return { fetched, injected: document.documentElement.dataset.injected ?? 'no', seen: seen.sort() };
};

const refusedByPolicy = {
  fetched: 'refused',
  injected: 'no',
  seen: [
    'connect-src https://192.0.2.1/kennlinien-fetch',
    'img-src https://192.0.2.1/kennlinien-picture.png',
    'script-src-elem https://192.0.2.1/kennlinien-script.js',
    'script-src-elem inline',
  ],
};

for (const engine of engineNames) {
  const skip = missing(engine);

  describe(`the packed page in ${engine}`, { skip }, () => {
    /** @type {import('./parity.mjs').NativeRun} */
    let native;
    /** @type {EngineSession} */
    let session;
    /** What the page showed after the script's last line, and its plot at the last checkpoint. */
    /** @type {import('./parity.mjs').Shown | undefined} */
    let lastShown;
    /** @type {{ width: number, height: number, data: Uint8Array } | undefined} */
    let lastPixels;

    before(async () => {
      if (!nativeFolder) throw new Error('KENNLINIEN_PARITY_NATIVE is not set: scripts/test-web-engines.sh sets it');
      if (!existsSync(pageFile)) throw new Error(`${pageFile} is missing: bash scripts/web.sh makes it`);
      native = readNativeRun(nativeFolder);
      // The window's own size: the page shows it unzoomed, pixel for pixel
      // the native run's.
      session = await openEngine(engine, window1);
      await openReady(session);
    });

    after(async () => {
      await session?.close();
    });

    it('opens from file:// with every control, its fonts, the empty plot and the focus on the slider', async () => {
      const page = await session.evaluate((ids) => {
        const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
        const box = canvas.getBoundingClientRect();
        const checked = /** @type {HTMLInputElement | null} */ (document.querySelector('input[name="level"]:checked'));
        return {
          url: location.protocol,
          language: navigator.language,
          title: document.title,
          missing: ids.filter((id) => !document.getElementById(id)),
          canvas: [canvas.width, canvas.height, box.width, box.height],
          // Some engines quote a family name with a blank in it.
          fonts: [...document.fonts].map((face) => `${face.family.replace(/"/g, '')} ${face.weight}: ${face.status}`)
            .sort(),
          level: checked?.id,
          focus: document.activeElement?.id,
        };
      }, controlIds);
      assert.deepEqual(page, {
        url: 'file:',
        language: 'de-DE',
        title: 'Kennlinien einer Tarvonel',
        missing: [],
        canvas: [431, 371, 431, 371],
        fonts: ['Liberation Sans 400: loaded', 'Liberation Sans 700: loaded'],
        level: 'level-1',
        focus: 'TrackBar_I',
      });
      assert.equal(native.records[0].event, 'start', 'the script begins with "start"');
      const difference = firstShownDifference(native.records[0], await shown(session));
      assert.equal(difference, null, difference ?? '');
    });

    it('has no WCAG 2.1 A or AA violation', async () => {
      assert.deepEqual(await axeViolations(session), []);
    });

    it('shows after every line of the script what the native run records, and paints its pixels', async () => {
      // The wait after each line reads the window in the same round trip.
      let expected = native.records[0];
      const player = new Player(session, async () => {
        lastShown = (await settledShown(session, expected)).shown;
      });
      for (const record of native.records) {
        expected = record;
        await player.play(record.event);
        const difference = firstShownDifference(record, /** @type {import('./parity.mjs').Shown} */ (lastShown));
        assert.equal(difference, null, `${engine}, line ${record.line} (${record.event}): ${difference}`);
        assert.deepEqual(record.errors, [], `line ${record.line}: the native run reports an error`);
        if (!record.checkpoint) continue;
        // The pixels after the player's full wait: the texts may show
        // before the frame that paints.
        await session.settle();
        const picture = { width: native.width, height: native.height, data: native.pixels(record.checkpoint) };
        lastPixels = await canvasPixels(session);
        const pixel = firstPixelDifference(picture, lastPixels, engine);
        assert.equal(pixel, null, pixel ? `line ${record.line} (checkpoint ${record.checkpoint}): ${pixel.message}` : undefined);
        const circuit = firstPixelDifference(native.circuit(), await canvasPixels(session, 'Image_Plan'), engine);
        assert.equal(circuit, null, circuit ? `line ${record.line}, circuit: ${circuit.message}` : undefined);
      }
      assert.ok(native.records.at(-1)?.checkpoint, 'the script ends with a checkpoint');
    });

    // The comparison can fail: one pixel changed in the native run's last
    // picture, or one text changed in its last record, is reported against
    // what the page really showed.
    it('reports a one-pixel change of the native run and a changed text', () => {
      const last = native.records.at(-1);
      assert.ok(last?.checkpoint && lastPixels && lastShown, 'the run above reached its last checkpoint');
      const changed = new Uint8Array(native.pixels(last.checkpoint));
      const x = 200;
      const y = 150;
      changed[(y * native.width + x) * 4 + 1] ^= 0x40;
      const pixel = firstPixelDifference({ width: native.width, height: native.height, data: changed }, lastPixels);
      assert.deepEqual(pixel && [pixel.x, pixel.y], [x, y]);
      const record = structuredClone(last);
      record.texts.U = `${record.texts.U}1`;
      assert.match(firstShownDifference(record, lastShown) ?? '', /LabeledEdit_U shows/);
    });

    it('presses the buttons with Alt and their letter, ends the run and starts a new one', async () => {
      await openReady(session);
      const axes = await inkedPixels(session);
      for (let i = 0; i < 30; ++i) await session.press('ArrowRight');
      await session.settle();
      assert.ok((await inkedPixels(session)) > axes, 'the sweep drew nothing');
      await session.press('d', { alt: true });
      await session.settle();
      assert.equal(await inkedPixels(session), axes, 'Alt+D left the traces');
      for (let i = 0; i < 5; ++i) await session.press('ArrowRight');
      await session.press('d');  // the slider has the focus: the letter alone
      await session.settle();
      assert.equal(await inkedPixels(session), axes, '"d" on the slider left the traces');
      // In a display the letter is no access key.
      await session.evaluate(() => document.getElementById('LabeledEdit_U')?.focus());
      await session.press('b');
      await session.settle();
      assert.equal(await isShown(session, 'Form_Main'), true, '"b" in a display ended the run');
      // A window with one page in its history may be closed by its script,
      // and some drivers' tabs count as opened by a script: a second entry
      // keeps the window, as for a page the user opened from another.
      await session.evaluate(() => history.pushState(null, '', location.href));
      await session.press('b', { alt: true });
      await session.settle();
      assert.equal(await isShown(session, 'Form_Main'), false, 'Alt+B did not end the run');
      assert.match(await session.evaluate(() => document.getElementById('ended')?.textContent ?? ''),
        /Das Programm ist beendet\./);
      await session.click('restart');
      await session.settle();
      const start = await shown(session);
      assert.deepEqual(start, { ...start, slider: 0, circuit: false });
      assert.equal(firstShownDifference(native.records[0], start), null);
      assert.equal(await session.evaluate(() => document.activeElement?.id), 'TrackBar_I');
    });

    it('fills a larger browser window at a fractional zoom, crisp, every control and its tooltip working', async () => {
      // The same steps at zoom 1 and zoomed: a level click, a mouse drag, a
      // touch drag where the driver sends touch, the circuit shown.
      const steps = async () => {
        await session.clickElement('#level-3');
        const player = new Player(session);
        for (const line of ['press mouse 0', 'move 37', 'move 61', 'release']) await player.play(line);
        if (session.canTouch) {
          for (const line of ['press touch 61', 'move 44', 'release']) await player.play(line);
        }
        await session.click('BitBtn_Schaltplan');
        await session.settle();
        return shown(session);
      };
      await openReady(session);
      const atOne = await steps();
      assert.deepEqual([atOne.slider, atOne.circuit], [session.canTouch ? 44 : 61, true]);

      // 1100 x 800: the height sets the zoom, 800 / 617.
      const zoom = 800 / 617;
      await session.setViewport(1100, 800);
      await openReady(session);
      const layout = await session.evaluate(() => {
        const page = document.documentElement;
        const canvas = (/** @type {string} */ id) => {
          const c = /** @type {HTMLCanvasElement} */ (document.getElementById(id));
          return [c.width, c.height];
        };
        return { zoom: Number(document.getElementById('window')?.style.zoom),
          scrolls: page.scrollWidth > page.clientWidth || page.scrollHeight > page.clientHeight,
          ratio: window.devicePixelRatio, plot: canvas('MyGraph_Graph') };
      });
      assert.ok(Math.abs(layout.zoom - zoom) < 1e-3, `zoomed by ${layout.zoom}, not ${zoom}`);
      assert.equal(layout.scrolls, false, 'the page scrolls');
      const [box] = await session.seenBoxes(['#window']);
      assert.ok(box, 'no window');
      // The window's box and its frame line of one pixel around it.
      const frame = { left: box.left - zoom, top: box.top - zoom, width: box.width + 2 * zoom,
        height: box.height + 2 * zoom };
      assert.ok(Math.abs(frame.width - 646 * zoom) < 1 && Math.abs(frame.height - 800) < 1,
        `the window is seen ${frame.width} x ${frame.height}`);
      assert.ok(Math.abs(frame.left - (1100 - frame.width) / 2) <= 1 && Math.abs(frame.top) < 1,
        `the window is not centred: ${frame.left}, ${frame.top}`);
      // The plot has the device pixels of its zoomed box: drawn for them, not stretched.
      const device = (/** @type {number} */ length) => length * zoom * layout.ratio;
      assert.ok(Math.abs(layout.plot[0] - device(431)) <= 1 && Math.abs(layout.plot[1] - device(371)) <= 1,
        `a plot of ${layout.plot}`);

      const zoomed = await steps();
      assert.deepEqual(zoomed, atOne, 'the same steps zoomed showed something else');
      const circuit = await canvasPixels(session, 'Image_Plan');
      assert.ok(Math.abs(circuit.width - device(200)) <= 1, `a circuit ${circuit.width} pixels wide`);

      // The slider's tooltip, in the window and zoomed with it.
      const [slider] = await session.seenBoxes(['#TrackBar_I']);
      assert.ok(slider);
      await session.pointer('mouse', 'move', slider.left + slider.width * 0.8, slider.top + slider.height / 2);
      await session.waitFor(() => document.getElementById('tooltip')?.hidden === false, null, 'the tooltip', 30_000);
      const [tip] = await session.seenBoxes(['#tooltip']);
      const tipLayout = await session.evaluate(() => {
        const tooltip = /** @type {HTMLElement} */ (document.getElementById('tooltip'));
        return { text: tooltip.textContent, height: tooltip.offsetHeight };
      });
      assert.equal(tipLayout.text, 'Last verändern');
      assert.ok(tip && Math.abs(tip.height - tipLayout.height * zoom) < 1, `a tooltip ${tip?.height} high`);
      await session.setViewport(window1.width, window1.height);
    });

    it('goes to full screen and back by its title bar button, the window filling the screen', async () => {
      await openReady(session);
      const state = () => session.evaluate(() => {
        const button = /** @type {HTMLElement} */ (document.getElementById('full-screen'));
        const frame = /** @type {HTMLElement} */ (document.getElementById('window'));
        return { enabled: document.fullscreenEnabled, shown: !button.hidden, full: document.fullscreenElement !== null,
          name: button.getAttribute('aria-label'), tooltip: button.dataset.tooltip,
          fits: Math.abs(Math.min(innerWidth / 646, innerHeight / 617) - Number(frame.style.zoom)) < 1e-3 };
      });
      const before = await state();
      assert.deepEqual(before, { enabled: true, shown: true, full: false, name: 'Vollbild', tooltip: 'Vollbild', fits: true });
      // Full (or not), the button named for it, and the window zoomed again
      // for the screen's size.
      const settled = (/** @type {boolean} */ full) => (document.fullscreenElement !== null) === full &&
        document.getElementById('full-screen')?.getAttribute('aria-label') === (full ? 'Vollbild beenden' : 'Vollbild') &&
        Math.abs(Math.min(innerWidth / 646, innerHeight / 617) -
          Number(document.getElementById('window')?.style.zoom)) < 1e-3;
      await session.click('full-screen');
      await session.waitFor(settled, true, 'the full screen', 30_000);
      assert.deepEqual(await state(),
        { ...before, full: true, name: 'Vollbild beenden', tooltip: 'Vollbild beenden' });
      if (engine === 'chromium') {
        // Chromium takes Escape in its own window, which the driver's keys do
        // not reach: the button leaves the full screen there.
        await session.click('full-screen');
      } else {
        await session.press('Escape');
      }
      await session.waitFor(settled, false, 'the end of the full screen', 30_000);
      assert.deepEqual(await state(), before);
    });

    it('loaded nothing but what the file holds, and logged no error', async () => {
      assert.deepEqual(await session.resourcesLeaving(), []);
      assert.deepEqual(session.log.refused, []);
      assert.deepEqual(session.log.failed, []);
      if (session.seesConsole) assert.deepEqual(session.log.errors, []);
    });

    it('reports each error of a step in a modal box, one after the other, and goes on', async () => {
      const work = mkdtempSync(path.join(tmpdir(), 'kennlinien-engines-'));
      try {
        await session.openFile(packWithFailingEngine(stagingFolder, work));
        await session.waitFor(() => document.documentElement.dataset.ready === 'yes', null,
          'the page with the failing engine to be ready', readyTimeout);
        for (let i = 0; i < 7; ++i) await session.press('ArrowRight');
        await session.settle();
        const report = () => session.evaluate(() => {
          const dialog = document.querySelector('dialog');
          return {
            open: !!dialog?.open,
            modal: !!dialog?.matches(':modal'),
            message: document.getElementById('error-message')?.textContent,
            buttons: [...document.querySelectorAll('#error-report button')].map((b) => b.textContent),
            slider: Number(document.getElementById('TrackBar_I')?.getAttribute('aria-valuenow')),
          };
        });
        const first = { open: true, modal: true, message: 'Invalid floating point operation.', buttons: ['OK'], slider: 7 };
        assert.deepEqual(await report(), first);
        // Modal: the slider takes no key meanwhile.
        await session.press('ArrowRight');
        await session.settle();
        assert.deepEqual(await report(), first);
        await session.press('Enter');
        await session.waitFor(() => document.getElementById('error-message')?.textContent === 'Floating point overflow.',
          null, 'the second report', readyTimeout);
        assert.deepEqual(await report(), { ...first, message: 'Floating point overflow.' });
        await session.clickElement('#error-report button');
        await session.waitFor(() => !document.querySelector('dialog')?.open, null, 'the box to close', readyTimeout);
        assert.equal(await session.evaluate(() => document.activeElement?.id), 'TrackBar_I');
        await session.press('ArrowRight');
        await session.settle();
        assert.equal((await report()).slider, 8);
      } finally {
        rmSync(work, { recursive: true, force: true });
      }
    });

    // The page's own policy refuses what would leave the file, in the
    // browser itself: a fetch, a picture from the network, a script element
    // from the network and an inline one added at run time.
    it('refuses by its own policy every request and every script added at run time', async () => {
      await openReady(session);
      const refused = await session.evaluate(tryToLeave);
      assert.deepEqual(refused, refusedByPolicy);
      // The browser refused them before any request was made: none reached
      // the harness's own refusal.
      assert.deepEqual(session.log.refused, []);
    });

    it('works from a static server and inside a sandboxed iframe, its policy holding there too', async () => {
      const name = path.basename(pageFile);
      const host = `<!DOCTYPE html><html lang="de"><head><meta charset="utf-8"><title>Host</title></head>
<body><iframe id="embedded" title="Eingebettete Seite" src="${encodeURIComponent(name)}" width="646" height="617"
 style="border: 0" sandbox="allow-scripts"></iframe></body></html>`;
      const server = await serveFolder(path.dirname(pageFile), { '/__host__.html': host });
      session.allowedOrigins.push(server.origin);
      try {
        for (const way of ['a static server', 'a sandboxed iframe']) {
          if (way === 'a static server') {
            await session.openUrl(`${server.origin}/${encodeURIComponent(name)}`);
          } else {
            await session.openUrl(`${server.origin}/__host__.html`);
            await session.enterFrame('embedded');
          }
          await session.waitFor(() => document.documentElement.dataset.ready === 'yes', null,
            `the page to be ready in ${way}`, readyTimeout);
          assert.equal(firstShownDifference(native.records[0], await shown(session)), null, way);
          assert.deepEqual(await session.evaluate(tryToLeave), refusedByPolicy, way);
          // An iframe not allowed the full screen shows no button for it.
          assert.equal(await session.evaluate(() => document.getElementById('full-screen')?.hidden),
            way === 'a sandboxed iframe', way);
          await session.enterFrame(null);
        }
        assert.deepEqual(session.log.refused, []);
      } finally {
        session.allowedOrigins.pop();
        await server.close();
      }
    });

    // The harness itself sees a request that leaves the file: a page of its
    // own, without the policy, asks a server of this machine's own, which
    // answers (a run off the network refuses every other address).
    it('sees a request for anything but the file', async () => {
      const server = http.createServer((_request, response) => {
        response.writeHead(200, { 'content-type': 'image/png' });
        response.end(onePixelPng);
      });
      await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
      const work = mkdtempSync(path.join(tmpdir(), 'kennlinien-probe-'));
      try {
        const address = /** @type {import('node:net').AddressInfo} */ (server.address());
        const url = `http://127.0.0.1:${address.port}/kennlinien-probe.png`;
        const probePage = path.join(work, 'probe.html');
        writeFileSync(probePage, `<!doctype html><title>probe</title><img alt="" src="${url}">`);
        await session.openFile(probePage);
        /** @type {string[]} */
        let leaving = [];
        const end = Date.now() + readyTimeout;
        while (!leaving.includes(url) && Date.now() < end) {
          await new Promise((resolve) => setTimeout(resolve, 100));
          leaving = [...await session.resourcesLeaving(), ...session.log.refused];
        }
        assert.ok(leaving.includes(url), `the probe was not seen: ${leaving.join(' ')}`);
      } finally {
        server.close();
        rmSync(work, { recursive: true, force: true });
      }
    });
  });
}
