// SPDX-License-Identifier: GPL-3.0-or-later
// A long random session (parity/random_script.mjs) played on the packed page
// in each of the three browser engines by real keys, clicks, mouse drags and
// touch, and now and then another size of the viewport, through the same
// player as the parity script (engines/). After every action the page's
// texts, slider and circuit must be the native run's (parity_runner on the
// same script), at every checkpoint its plot's and circuit's pixels too; and
// the page's memory must not grow with the session: the engine's WebAssembly
// memory is the same at the end as after the first thousand actions, and in
// Chromium, which reports it, so is the JavaScript heap after a collection,
// within a margin explained below.
//
//   KENNLINIEN_RANDOM_NATIVE   the runner's output folder for the script (required)
//   KENNLINIEN_RANDOM_SEED     the seed the script was made with (required)
//   KENNLINIEN_RANDOM_ACTIONS  its number of actions (required)
//   KENNLINIEN_PAGE            the page (default build-web/kennlinien.html)
//   KENNLINIEN_ENGINES         which engines (default chromium,firefox,webkit)
//
// scripts/test-web-engines.sh makes the script and the native run and sets
// these. Every failure names the seed and the action, so that the session can
// be played again to the same point.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { engineNames, missing, openEngine } from './engines/open_engine.mjs';
import { canvasPixels, settledShown } from './engines/page_reading.mjs';
import { Player } from './engines/parity_player.mjs';
import { firstPixelDifference, firstShownDifference, readNativeRun } from './parity.mjs';
import { randomScript } from './parity/random_script.mjs';

/** @typedef {import('./engines/engine_session.mjs').EngineSession} EngineSession */

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeFolder = process.env.KENNLINIEN_RANDOM_NATIVE;
const seed = Number(process.env.KENNLINIEN_RANDOM_SEED);
const actions = Number(process.env.KENNLINIEN_RANDOM_ACTIONS);
const pageFile = process.env.KENNLINIEN_PAGE || path.join(root, 'build-web', 'kennlinien.html');
const requireFromWeb = createRequire(path.join(root, 'web', 'package.json'));
const readyTimeout = 180_000;
/** The window's size with its frame: the viewport in which the page shows it unzoomed, pixel for pixel. */
const windowSize = { width: 646, height: 617 };
// The memory is first read after this many actions (half of a shorter
// session): by then every kind of action has run, and what the page
// allocates once is allocated.
const settledAfter = Math.min(1000, Math.ceil(actions / 2));
// The JavaScript heap after a full collection is not the same to the byte
// between two moments of one page: the engine's compiled code and its type
// feedback, the strings of the driver's own evaluations and the browser's
// caches keep changing in size. A leak of even 100 bytes an action would be
// 0.9 MB over 9000 actions; 256 KiB lets the heap's own changes through (66
// KiB between action 1000 and 10000 of seed 1's session on the page of a
// fixed size, 157 KiB on the page that zooms its window) and no leak of 30
// bytes an action or more.
const heapMargin = 256 * 1024;

/**
 * In the page: keeps the buffer of the engine's WebAssembly memory as the
 * page reads the plot's pixels from it. The page views that buffer by a
 * Uint8ClampedArray made over it (the only one it makes over a buffer it did
 * not make itself), either for each paint or once, in an ImageData it puts on
 * the canvas again and again; both are watched. A grown memory has a new
 * buffer, and the old one is detached (0 bytes).
 */
const watchEngineMemory = () => {
  /** @type {{ buffer: ArrayBuffer | null, buffers: number }} */
  const seen = { buffer: null, buffers: 0 };
  const see = (/** @type {ArrayBuffer} */ buffer) => {
    if (buffer === seen.buffer) return;
    seen.buffer = buffer;
    ++seen.buffers;
  };
  const Clamped = Uint8ClampedArray;
  globalThis.Uint8ClampedArray = new Proxy(Clamped, {
    construct(target, args, newTarget) {
      if (args[0] instanceof ArrayBuffer) see(args[0]);
      return Reflect.construct(target, args, newTarget);
    },
  });
  const put = CanvasRenderingContext2D.prototype.putImageData;
  /**
   * @this {CanvasRenderingContext2D}
   * @param {ImageData} image
   * @param {number[]} rest  the place and the part put
   */
  function putAndSee(image, ...rest) {
    const data = image.data;
    if (data.byteLength !== data.buffer.byteLength) see(/** @type {ArrayBuffer} */ (data.buffer));
    return Reflect.apply(put, this, [image, ...rest]);
  }
  CanvasRenderingContext2D.prototype.putImageData = /** @type {any} */ (putAndSee);
  /** @type {any} */ (globalThis).randomSessionMemory = seen;
  return true;
};

/**
 * WebKit's adapter moves the mouse as selenium-webdriver does by default,
 * taking 100 ms for each move; the session's moves are many, so here the
 * pointer jumps to its place at once, as it does in the other engines (the
 * page sees one move either way).
 * @param {EngineSession} session
 */
function moveAtOnce(session) {
  if (session.name !== 'webkit') return;
  /** @type {typeof import('selenium-webdriver')} */
  const selenium = requireFromWeb('selenium-webdriver');
  const driver = /** @type {import('selenium-webdriver').WebDriver} */ (/** @type {any} */ (session).driver);
  const pointer = session.pointer.bind(session);
  session.pointer = async (kind, action, x, y) => {
    if (action !== 'move' || kind !== 'mouse') return pointer(kind, action, x, y);
    await driver.actions()
      .move({ x: Math.round(x), y: Math.round(y), origin: selenium.Origin.VIEWPORT, duration: 0 }).perform();
  };
}

/**
 * The engine's memory as the page last put pixels from it: its size in
 * bytes (0 once it grew after that put) and how many buffers were seen.
 * @param {EngineSession} session
 */
function engineMemory(session) {
  return session.evaluate(() => {
    const seen = /** @type {any} */ (globalThis).randomSessionMemory;
    return { bytes: seen.buffer ? seen.buffer.byteLength : -1, buffers: seen.buffers };
  });
}

/**
 * Chromium's JavaScript heap in use after a full collection, in bytes; null
 * where the engine does not report it.
 * @param {EngineSession} session
 */
async function collectedHeap(session) {
  const page = /** @type {any} */ (session).page;
  if (session.name !== 'chromium' || !page) return null;
  const cdp = await page.createCDPSession();
  try {
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    return usedSize;
  } finally {
    await cdp.detach();
  }
}

for (const engine of engineNames) {
  const skip = missing(engine);

  // WebKitGTK's web process crashed in some long sessions here (under Xvfb,
  // in Mesa's software rasteriser and at an assertion of its own), most
  // often in sessions that changed the window's size: its viewport keeps the
  // window's own size, and a resize line is compared without being played.
  const playsResizes = engine !== 'webkit';

  describe(`a random session on the packed page in ${engine}`, { skip }, () => {
    /** @type {import('./parity.mjs').NativeRun} */
    let native;
    /** @type {EngineSession} */
    let session;

    before(async () => {
      if (!nativeFolder) throw new Error('KENNLINIEN_RANDOM_NATIVE is not set: scripts/test-web-engines.sh sets it');
      if (!Number.isInteger(seed) || !Number.isInteger(actions)) {
        throw new Error('KENNLINIEN_RANDOM_SEED and KENNLINIEN_RANDOM_ACTIONS are not set: scripts/test-web-engines.sh sets them');
      }
      if (!existsSync(pageFile)) throw new Error(`${pageFile} is missing: bash scripts/web.sh makes it`);
      native = readNativeRun(nativeFolder);
      session = await openEngine(engine, windowSize);
      await session.openFile(pageFile);
      await session.waitFor(() => document.documentElement.dataset.ready === 'yes', null, 'the page to be ready',
        readyTimeout);
      assert.equal(await session.evaluate(watchEngineMemory), true);
      moveAtOnce(session);
    });

    after(async () => {
      await session?.close();
    });

    it('shows after every action what the native run records, paints its pixels and keeps its memory', async (t) => {
      const replay = `seed ${seed}, ${actions} actions (KENNLINIEN_RANDOM_SEED=${seed} KENNLINIEN_RANDOM_ACTIONS=${actions} bash scripts/test-web-engines.sh)`;
      // The native run is of this seed's script, line by line.
      const lines = randomScript({ seed, actions });
      assert.deepEqual(native.records.map((record) => record.event), lines,
        `${replay}: the native run is not of this seed's script`);
      assert.deepEqual(native.records.filter((record) => record.errors.length || record.closed), [],
        `${replay}: the native run reports an error or the end`);

      // The player's wait after each action reads the window in the same
      // round trip, and waits no longer than the window takes to show the
      // native record (a mismatch waits the full two frames before it
      // counts).
      /** @type {import('./parity.mjs').Shown | undefined} */
      let lastShown;
      /** @type {import('./parity.mjs').NativeRecord} */
      let expected = native.records[0];
      const framesWaited = [0, 0, 0];
      const player = new Player(session, async () => {
        // A new viewport shows in no text: the page places its window at the
        // next frame, and the next click must find it there. The player's
        // full wait, then.
        if (expected.event.startsWith('resize ')) await session.settle();
        const { shown, frames } = await settledShown(session, expected);
        lastShown = shown;
        ++framesWaited[frames];
      });
      /** @type {{ bytes: number, buffers: number } | undefined} */
      let memoryThen;
      /** @type {number | null} */
      let heapThen = null;
      let action = 0;
      let viewport = windowSize;
      const started = process.hrtime.bigint();
      /** @type {Map<string, { count: number, ns: bigint }>} */
      const spentByKind = new Map();
      for (const record of native.records) {
        const kind = record.event.split(' ')[0];
        if (kind !== 'start' && kind !== 'checkpoint') ++action;
        const where = `${engine}, ${replay}, action ${action} of ${actions}`;
        expected = record;
        const before = process.hrtime.bigint();
        try {
          if (kind === 'resize' && !playsResizes) await player.settle();
          else await player.play(record.event);
        } catch (error) {
          // A driver's or the player's own fault: named with the seed too.
          throw new Error(`${where}: line ${record.line} (${record.event}): ${error instanceof Error ? error.message : error}`,
            { cause: error });
        }
        const spent = spentByKind.get(kind) ?? { count: 0, ns: 0n };
        spentByKind.set(kind, { count: spent.count + 1, ns: spent.ns + process.hrtime.bigint() - before });
        const difference = firstShownDifference(record, /** @type {import('./parity.mjs').Shown} */ (lastShown));
        assert.equal(difference, null, `${where}: ${difference}`);
        if (kind === 'resize' && playsResizes) {
          const [width, height] = record.event.split(' ').slice(1).map(Number);
          viewport = { width, height };
        }
        const zoomed = viewport.width !== windowSize.width || viewport.height !== windowSize.height;
        if (record.checkpoint) {
          // The pixels after the player's full wait, in the viewport where
          // the page zooms its window by 1 (a zoomed plot has more pixels
          // than the native one); the viewport is put back afterwards. The
          // window's core sees no resize.
          if (zoomed) await session.setViewport(windowSize.width, windowSize.height);
          await session.settle();
          const expected = { width: native.width, height: native.height, data: native.pixels(record.checkpoint) };
          const pixel = firstPixelDifference(expected, await canvasPixels(session), engine);
          assert.equal(pixel, null, pixel ? `${where}, line ${record.line} (checkpoint ${record.checkpoint}): ${pixel.message}` : undefined);
          const circuit = firstPixelDifference(native.circuit(), await canvasPixels(session, 'Image_Plan'), engine);
          assert.equal(circuit, null, circuit ? `${where}, line ${record.line}, circuit: ${circuit.message}` : undefined);
          if (zoomed) {
            await session.setViewport(viewport.width, viewport.height);
            await session.settle();
          }
        }
        if (action >= settledAfter && !memoryThen) {
          memoryThen = await engineMemory(session);
          heapThen = await collectedHeap(session);
          assert.ok(memoryThen.bytes > 0, `${where}: no pixels were put from the engine's memory yet`);
          t.diagnostic(`${engine}: after ${action} actions the engine's memory is ${memoryThen.bytes} bytes` +
            (heapThen === null ? '' : `, the JavaScript heap ${heapThen} bytes`));
        }
      }
      const seconds = Number(process.hrtime.bigint() - started) / 1e9;
      t.diagnostic(`${engine}: ${actions} actions played and compared in ${seconds.toFixed(1)} s; the window ` +
        `showed the native record at once ${framesWaited[0]} times, after one frame ${framesWaited[1]} times, ` +
        `after two ${framesWaited[2]} times; milliseconds per action: ` +
        [...spentByKind].map(([kind, { count, ns }]) => `${kind} ${(Number(ns / BigInt(count)) / 1e6).toFixed(1)}`)
          .join(', '));
      assert.ok(memoryThen, `${engine}, ${replay}: the memory was never read`);
      const memoryNow = await engineMemory(session);
      const heapNow = await collectedHeap(session);
      t.diagnostic(`${engine}: at the end the engine's memory is ${memoryNow.bytes} bytes (${memoryNow.buffers} ` +
        `buffer(s) seen)` + (heapNow === null ? '' : `, the JavaScript heap ${heapNow} bytes`));
      // A grown memory detaches the buffer the page put pixels from last
      // (0 bytes) or shows as another buffer.
      assert.deepEqual(memoryNow, memoryThen,
        `${engine}, ${replay}: the engine's memory after ${settledAfter} actions and at the end`);
      if (heapThen !== null && heapNow !== null) {
        assert.ok(heapNow - heapThen < heapMargin, `${engine}, ${replay}: the JavaScript heap grew from ` +
          `${heapThen} to ${heapNow} bytes between action ${settledAfter} and the end`);
      }
    });
  });
}
