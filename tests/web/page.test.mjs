// SPDX-License-Identifier: GPL-3.0-or-later
// The packed web page (build-web/kennlinien.html, or the file named by
// KENNLINIEN_PAGE) in Chromium with the network refused: it must show the
// window from file:// and inside an iframe with no failed request and no
// console error, pass the accessibility check, and answer the keyboard, the
// mouse and touch as the desktop window does, with the decimal separator of
// the browser's language.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { axeViolations, openFile, openInIframe } from './browser.mjs';
import { controlIds } from './parity.mjs';
import { packChanged, packWithFailingEngine } from './staged_page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const buildWeb = path.join(here, '..', '..', 'build-web');
const page = process.env.KENNLINIEN_PAGE || path.join(buildWeb, 'kennlinien.html');
// The page's files as scripts/lib/web_page.sh staged them for packing.
const staging = process.env.KENNLINIEN_PAGE_STAGING || path.join(buildWeb, 'page-staging');
// Generous: Chromium starts slowly on a busy machine. Only a page that never
// gets ready runs into it.
const readyTimeout = 120_000;

if (!existsSync(page)) throw new Error(`${page} is missing: bash scripts/web.sh makes it`);

/** @typedef {import('playwright-core').Page | import('playwright-core').Frame} Target */
/** @typedef {import('./browser.mjs').Session} Session */

/** @type {Session[]} */
const open = [];
after(async () => {
  for (const session of open) await session.close();
});

/**
 * Opens the page from file:// and waits until it is ready.
 * @param {{ locale?: string, deviceScaleFactor?: number }} [options]
 */
async function start(options = {}) {
  const session = await openFile(page, options);
  open.push(session);
  await session.page.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
  return session;
}

/**
 * The state of the window as the user sees it.
 * @param {Target} target
 */
function windowState(target) {
  return target.evaluate(() => {
    /** @param {string} id */
    const value = (id) => /** @type {HTMLInputElement} */ (document.getElementById(id)).value;
    const slider = /** @type {HTMLElement} */ (document.getElementById('TrackBar_I'));
    const checked = /** @type {HTMLInputElement | null} */ (document.querySelector('input[name="level"]:checked'));
    return {
      UL: value('LabeledEdit_UL'),
      Ik: value('LabeledEdit_Ik'),
      MPP: value('LabeledEdit_MPP'),
      U: value('LabeledEdit_U'),
      I: value('LabeledEdit_I'),
      P: value('LabeledEdit_P'),
      R: value('LabeledEdit_R'),
      slider: Number(slider.getAttribute('aria-valuenow')),
      level: checked?.id,
      circuit: !(/** @type {HTMLElement} */ (document.getElementById('Image_Plan')).hidden),
      focus: document.activeElement?.id,
    };
  });
}

/**
 * How many pixels of the plot's canvas are not white.
 * @param {Target} target
 */
function inkedPixels(target) {
  return target.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let inked = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 765) ++inked;
    return inked;
  });
}

/** @param {Session} session */
function assertClean(session) {
  assert.deepEqual(session.log, { refused: [], failed: [], errors: [] });
}

describe('the packed page opens', () => {
  const ways = [
    { name: 'from file:// in German at scale 1', iframe: false, locale: 'de-DE', scale: 1, UL: '0,78', Ik: '1,3' },
    { name: 'from file:// in German at scale 2', iframe: false, locale: 'de-DE', scale: 2, UL: '0,78', Ik: '1,3' },
    { name: 'from file:// in French', iframe: false, locale: 'fr-FR', scale: 1, UL: '0,78', Ik: '1,3' },
    { name: 'inside an iframe in US English', iframe: true, locale: 'en-US', scale: 1, UL: '0.78', Ik: '1.3' },
    { name: 'inside a sandboxed iframe', iframe: true, sandbox: 'allow-scripts', locale: 'de-DE', scale: 1,
      UL: '0,78', Ik: '1,3' },
  ];
  for (const way of ways) {
    it(way.name, async () => {
      const options = { locale: way.locale, deviceScaleFactor: way.scale, sandbox: way.sandbox };
      /** @type {Session} */
      let session;
      /** @type {Target} */
      let target;
      if (way.iframe) {
        const framed = await openInIframe(page, options);
        session = framed;
        target = framed.frame;
      } else {
        session = await openFile(page, options);
        target = session.page;
      }
      open.push(session);
      await target.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
      const shown = await target.evaluate((ids) => {
        const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('MyGraph_Graph'));
        const box = canvas.getBoundingClientRect();
        return {
          title: document.title,
          missing: ids.filter((id) => !document.getElementById(id)),
          canvas: [canvas.width, canvas.height, box.width, box.height, getComputedStyle(canvas).imageRendering],
          fonts: [...document.fonts].map((face) => `${face.family} ${face.weight}: ${face.status}`).sort(),
          icon: document.querySelector('link[rel="icon"]')?.getAttribute('href')?.slice(0, 15),
        };
      }, controlIds);
      assert.deepEqual(shown, {
        title: 'Kennlinien einer Tarvonel',
        missing: [],
        // The core's picture drawn for the screen: as many canvas pixels as
        // device pixels, in a box of the layout's size.
        canvas: [431 * way.scale, 371 * way.scale, 431, 371, 'pixelated'],
        fonts: ['Liberation Sans 400: loaded', 'Liberation Sans 700: loaded'],
        icon: 'data:image/png;',
      });
      const state = await windowState(target);
      assert.deepEqual(state, {
        UL: way.UL, Ik: way.Ik, MPP: '0', U: '', I: '', P: '', R: '',
        slider: 0, level: 'level-1', circuit: false, focus: 'TrackBar_I',
      });
      // The empty plot: its two axes.
      assert.ok((await inkedPixels(target)) > 300, 'the plot shows no axes');
      assertClean(session);
    });
  }
});

describe('accessibility', () => {
  it('has no WCAG 2.1 A or AA violation at start and with the circuit shown', async () => {
    const session = await start();
    /** @param {import('axe-core').Result[]} violations */
    const list = (violations) => violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepEqual(list(await axeViolations(session.page)), []);
    await session.page.click('#BitBtn_Schaltplan');
    assert.equal((await windowState(session.page)).circuit, true);
    assert.deepEqual(list(await axeViolations(session.page)), []);
    assertClean(session);
  });

  it('names the window, the pictures, the displays and the level group as the desktop does', async () => {
    const session = await start();
    const snapshot = await session.page.locator('body').ariaSnapshot();
    for (const line of [
      'main "Kennlinien einer Tarvonel"',
      'img "Diagramm"',
      'slider "Last verändern"',
      'group "Beleuchtungsstärke"',
      'radio "1" [checked]',
      'textbox "UL in V"',
      'textbox "R in Ohm"',
      'button "Beenden"',
      'button "Diagramm Neu"',
      'button "Schaltplan"',
      'group "Daten"',
      'group "Legende"',
      // The legend's last line with its subscript, read as one.
      'Lastwiderstand Leistung P ab',
    ]) {
      assert.ok(snapshot.includes(line), `"${line}" is not in the page's tree:\n${snapshot}`);
    }
    const descriptions = await session.page.evaluate(() =>
      ['MyGraph_Graph', 'Image_Plan'].map((id) => {
        const described = document.getElementById(id)?.getAttribute('aria-describedby') ?? '';
        return document.getElementById(described)?.textContent?.slice(0, 14);
      }),
    );
    assert.deepEqual(descriptions, ['Kennlinien der', 'Messschaltung:']);
    // The one tooltip of the window's controls: the slider's.
    const tooltips = await session.page.evaluate(() =>
      [...document.querySelectorAll('#Form_Main [data-tooltip]')].map((e) => `${e.id}: ${e.getAttribute('data-tooltip')}`));
    assert.deepEqual(tooltips, ['TrackBar_I: Last verändern']);
    assertClean(session);
  });
});

describe('what a screen reader hears', () => {
  /**
   * The live region as Chromium's accessibility tree has it: its politeness
   * and its text.
   * @param {import('playwright-core').Page} tab
   */
  async function liveRegion(tab) {
    const cdp = await tab.context().newCDPSession(tab);
    const { root } = await cdp.send('DOM.getDocument');
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#announcement' });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: true });
    await cdp.detach();
    const region = nodes.find((node) => node.properties?.some((p) => p.name === 'live'));
    assert.ok(region, 'no live region in the accessibility tree');
    const live = region.properties?.find((p) => p.name === 'live')?.value.value;
    const text = nodes
      .filter((node) => node.parentId === region.nodeId && node.role?.value === 'StaticText')
      .map((node) => node.name?.value ?? '')
      .join('');
    return { live, text, ignored: region.ignored };
  }

  /** @param {Awaited<ReturnType<typeof windowState>>} state */
  const step = (state) => `U ${state.U} Volt, I ${state.I} Ampere, P ${state.P} Watt, R ${state.R} Ohm`;

  it('tells each step, the level, the MPP and the buttons in a polite live region that shows nothing', async () => {
    const session = await start();
    const { page: tab } = session;
    assert.deepEqual(await liveRegion(tab), { live: 'polite', text: '', ignored: false });
    const box = await tab.locator('#announcement').boundingBox();
    assert.ok(box && box.width <= 1 && box.height <= 1, `the region takes ${JSON.stringify(box)}`);

    for (const key of ['ArrowRight', 'ArrowRight', 'ArrowRight', 'PageUp']) {
      await tab.keyboard.press(key);
      const state = await windowState(tab);
      assert.equal((await liveRegion(tab)).text, step(state), `after ${key}`);
      if (state.slider === 3) {
        assert.equal((await liveRegion(tab)).text, 'U 0,78 Volt, I 0,04 Ampere, P 0,04 Watt, R 17,3 Ohm');
      }
    }

    // A held key: its first step is told, its repeats only by the last one
    // when the key is let go.
    await tab.keyboard.down('ArrowRight');
    const first = step(await windowState(tab));
    for (let i = 0; i < 5; ++i) await tab.keyboard.down('ArrowRight');
    assert.equal((await windowState(tab)).slider, 11);
    assert.equal((await liveRegion(tab)).text, first, 'a repeat of the held key was told');
    await tab.keyboard.up('ArrowRight');
    assert.equal((await liveRegion(tab)).text, step(await windowState(tab)), 'the held key\'s last step was not told');

    // The sweep passes the maximum: the step that changes the MPP display says so.
    let mppTold = '';
    for (let i = 0; i < 45 && !mppTold; ++i) {
      const before = (await windowState(tab)).MPP;
      await tab.keyboard.press('PageUp');
      const state = await windowState(tab);
      const text = (await liveRegion(tab)).text;
      const expected = step(state) + (state.MPP !== before ? `, MPP ${state.MPP} Watt` : '');
      assert.equal(text, expected, `at ${state.slider}`);
      if (state.MPP !== before) mppTold = text;
    }
    assert.ok(mppTold, 'the MPP was never told');

    await tab.keyboard.press('Alt+D');
    assert.equal((await liveRegion(tab)).text, 'Diagramm gelöscht');
    await tab.keyboard.press('Tab');
    await tab.keyboard.press('ArrowDown');
    assert.equal((await liveRegion(tab)).text, 'Beleuchtungsstärke 2, UL 0,75 Volt, Ik 1,2 Ampere, MPP 0 Watt');
    await tab.click('#BitBtn_Schaltplan');
    assert.equal((await liveRegion(tab)).text, 'Schaltplan eingeblendet');
    await tab.click('#BitBtn_Schaltplan');
    assert.equal((await liveRegion(tab)).text, 'Schaltplan ausgeblendet');
    assertClean(session);
  });

  it('says the numbers with the separator of the browser\'s language', async () => {
    const session = await openFile(page, { locale: 'en-US' });
    open.push(session);
    await session.page.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
    await session.page.keyboard.press('ArrowRight');
    assert.equal((await liveRegion(session.page)).text, 'U 0.78 Volt, I 0.01 Ampere, P 0.01 Watt, R 51.97 Ohm');
    assertClean(session);
  });
});

describe('the keyboard', () => {
  it('moves the slider in the desktop directions and steps', async () => {
    const session = await start();
    const keys = [
      ['ArrowRight', 1], ['PageUp', 3], ['ArrowUp', 4], ['End', 100], ['ArrowLeft', 99],
      ['PageDown', 97], ['ArrowDown', 96], ['Home', 0], ['ArrowLeft', 0],
    ];
    /** @type {string[]} */
    const seen = [];
    for (const [key, position] of keys) {
      await session.page.keyboard.press(String(key));
      const state = await windowState(session.page);
      assert.equal(state.slider, position, `after ${key}`);
      seen.push(state.U);
    }
    // Every move wrote the data displays; the ends of the sweep differ.
    assert.ok(seen.every((text) => /^-?\d+(,\d+)?$/.test(text)), seen.join(" "));
    assert.notEqual(seen[0], seen[3]);
    assertClean(session);
  });

  it('walks the focus order of the layout table with Tab and Shift+Tab', async () => {
    const session = await start();
    const order = ['TrackBar_I', 'level-1', 'LabeledEdit_UL', 'LabeledEdit_Ik', 'LabeledEdit_MPP', 'BitBtn_Beenden',
      'BitBtn_Neu', 'BitBtn_Schaltplan', 'LabeledEdit_U', 'LabeledEdit_I', 'LabeledEdit_P', 'LabeledEdit_R'];
    const forward = [(await windowState(session.page)).focus];
    for (let i = 1; i < order.length; ++i) {
      await session.page.keyboard.press('Tab');
      forward.push((await windowState(session.page)).focus);
    }
    assert.deepEqual(forward, order);
    const backward = [];
    for (let i = 1; i < order.length; ++i) {
      await session.page.keyboard.press('Shift+Tab');
      backward.push((await windowState(session.page)).focus);
    }
    assert.deepEqual(backward, order.slice(0, -1).reverse());
    assertClean(session);
  });

  it('shows which control has the focus', async () => {
    const session = await start();
    const { page: tab } = session;
    const ids = ['TrackBar_I', 'level-1', 'LabeledEdit_UL', 'BitBtn_Beenden', 'BitBtn_Neu', 'BitBtn_Schaltplan',
      'LabeledEdit_R'];
    /** @type {string[]} */
    const unmarked = [];
    for (const id of ids) {
      // The control's area with a margin for a ring around it; for a level
      // item its whole cell.
      const clip = await tab.evaluate((name) => {
        const element = /** @type {HTMLElement} */ (document.getElementById(name));
        const box = (element.closest('label') ?? element).getBoundingClientRect();
        return { x: box.left - 4, y: box.top - 4, width: box.width + 8, height: box.height + 8 };
      }, id);
      await tab.focus(`#${id}`);
      const focused = await tab.screenshot({ clip });
      await tab.evaluate(() => /** @type {HTMLElement | null} */ (document.activeElement)?.blur());
      const plain = await tab.screenshot({ clip });
      if (focused.equals(plain)) unmarked.push(id);
    }
    assert.deepEqual(unmarked, []);
    assertClean(session);
  });

  it('changes the level with the arrow keys, wrapping, and resets the slider', async () => {
    const session = await start();
    await session.page.keyboard.press('End');
    await session.page.keyboard.press('Tab');
    /** @type {Array<[string, string]>} */
    const steps = [['ArrowDown', 'level-2'], ['ArrowRight', 'level-3'], ['ArrowLeft', 'level-2'],
      ['ArrowUp', 'level-1'], ['ArrowUp', 'level-6'], ['ArrowDown', 'level-1']];
    /** @type {string[]} */
    const opens = [];
    for (const [key, level] of steps) {
      await session.page.keyboard.press(key);
      const state = await windowState(session.page);
      assert.equal(state.level, level, `after ${key}`);
      assert.equal(state.focus, level);
      assert.equal(state.slider, 0);
      opens.push(state.UL);
    }
    // Each level its own open-circuit voltage; level 1 twice alike.
    assert.equal(new Set(opens).size, 4, opens.join(' '));
    assert.equal(opens[3], '0,78');
    assertClean(session);
  });

  it('presses the buttons with Alt and their letter, and with the letter alone where no text is typed', async () => {
    const session = await start();
    const { page: tab } = session;
    const axes = await inkedPixels(tab);
    for (let i = 0; i < 30; ++i) await tab.keyboard.press('ArrowRight');
    const traced = await inkedPixels(tab);
    assert.ok(traced > axes, 'the sweep drew nothing');
    await tab.keyboard.press('Alt+D');
    assert.equal(await inkedPixels(tab), axes, 'Alt+D left the traces');
    for (let i = 0; i < 5; ++i) await tab.keyboard.press('ArrowRight');
    assert.ok((await inkedPixels(tab)) > axes);
    await tab.keyboard.press('d');  // the slider has the focus
    assert.equal(await inkedPixels(tab), axes, '"d" on the slider left the traces');
    const before = await windowState(tab);
    assert.equal(before.slider, 35);
    // In a display the letter is no access key.
    await tab.focus('#LabeledEdit_U');
    await tab.keyboard.press('b');
    assert.equal(await tab.isVisible('#Form_Main'), true);
    await tab.keyboard.press('Alt+B');
    assert.equal(await tab.isVisible('#Form_Main'), false);
    assert.equal(await tab.isVisible('#ended'), true);
    assert.match((await tab.textContent('#ended')) ?? '', /Das Programm ist beendet\./);
    assertClean(session);
  });
});

describe('"Beenden"', () => {
  it('ends the run visibly, and a new run starts afresh', async () => {
    const session = await start();
    const { page: tab } = session;
    await tab.keyboard.press('PageUp');
    await tab.click('#BitBtn_Schaltplan');
    await tab.click('#level-2');
    await tab.click('#BitBtn_Beenden');
    assert.equal(await tab.isVisible('#Form_Main'), false);
    assert.equal(await tab.evaluate(() => document.activeElement?.id), 'restart');
    await tab.click('#restart');
    assert.deepEqual(await windowState(tab), {
      UL: '0,78', Ik: '1,3', MPP: '0', U: '', I: '', P: '', R: '',
      slider: 0, level: 'level-1', circuit: false, focus: 'TrackBar_I',
    });
    await tab.keyboard.press('ArrowRight');
    assert.equal((await windowState(tab)).slider, 1);
    assertClean(session);
  });

  it('closes a window that a script opened', async () => {
    const session = await start();
    const popup = await Promise.all([
      session.context.waitForEvent('page'),
      session.page.evaluate((url) => { window.open(url, '_blank', 'popup'); }, session.page.url()),
    ]).then(([opened]) => opened);
    await popup.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
    const closed = popup.waitForEvent('close');
    // The click closes the page it was sent to: the driver may then report
    // the page gone before it has finished the click, which is the outcome
    // expected here, and no error of the page.
    await popup.click('#BitBtn_Beenden').catch((/** @type {unknown} */ error) => {
      if (!popup.isClosed() && !String(error).includes('has been closed')) throw error;
    });
    await closed;
    assert.equal(popup.isClosed(), true);
    assertClean(session);
  });
});

describe('the mouse and touch', () => {
  /**
   * The slider's box and the centre of its thumb, in the page's pixels.
   * @param {import('playwright-core').Page} tab
   */
  async function sliderGeometry(tab) {
    return tab.evaluate(() => {
      const slider = /** @type {HTMLElement} */ (document.getElementById('TrackBar_I')).getBoundingClientRect();
      const thumb = /** @type {HTMLElement} */ (document.querySelector('#TrackBar_I .slider-thumb')).getBoundingClientRect();
      return { left: slider.left, width: slider.width, y: thumb.top + thumb.height / 2, x: thumb.left + thumb.width / 2 };
    });
  }

  it('drags the thumb with the mouse, and a press in the channel moves a page', async () => {
    const session = await start();
    const { page: tab } = session;
    const g = await sliderGeometry(tab);
    await tab.mouse.move(g.x, g.y);
    await tab.mouse.down();
    /** @type {number[]} */
    const positions = [];
    for (const dx of [40, 120, 200]) {
      await tab.mouse.move(g.x + dx, g.y, { steps: 4 });
      positions.push((await windowState(tab)).slider);
    }
    await tab.mouse.up();
    // About 4.16 pixels per position.
    assert.deepEqual(positions.map((p) => Math.round(p / 5)), [2, 6, 10]);
    const dragged = await windowState(tab);
    assert.match(dragged.U, /^\d+(,\d+)?$/);
    // A press right of the thumb: two positions further; left of it: two back.
    await tab.mouse.click(g.left + g.width - 20, g.y);
    assert.equal((await windowState(tab)).slider, dragged.slider + 2);
    await tab.mouse.click(g.left + 5, g.y);
    assert.equal((await windowState(tab)).slider, dragged.slider);
    // A notch of the wheel away from the user: up by a page (three steps,
    // at most a page); towards the user: down.
    await tab.mouse.move(g.left + 5, g.y);
    await tab.mouse.wheel(0, -100);
    await tab.waitForFunction((p) => document.getElementById('TrackBar_I')?.getAttribute('aria-valuenow') === p,
      String(dragged.slider + 2), { timeout: readyTimeout });
    await tab.mouse.wheel(0, 100);
    await tab.waitForFunction((p) => document.getElementById('TrackBar_I')?.getAttribute('aria-valuenow') === p,
      String(dragged.slider), { timeout: readyTimeout });
    // Three notches at once: still one page.
    await tab.mouse.wheel(0, 300);
    await tab.waitForFunction((p) => document.getElementById('TrackBar_I')?.getAttribute('aria-valuenow') === p,
      String(dragged.slider - 2), { timeout: readyTimeout });
    assert.equal(await tab.evaluate(() => scrollY), 0);
    assertClean(session);
  });

  it('drags the thumb by touch', async () => {
    const session = await start();
    const { page: tab } = session;
    const g = await sliderGeometry(tab);
    const cdp = await session.context.newCDPSession(tab);
    /** @param {'touchStart'|'touchMove'|'touchEnd'} type @param {number} x */
    const touch = (type, x) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: g.y }] });
    await touch('touchStart', g.x);
    for (let x = g.x; x <= g.x + 200; x += 20) await touch('touchMove', x);
    await touch('touchEnd', g.x + 200);
    const state = await windowState(tab);
    assert.ok(state.slider >= 45 && state.slider <= 50, `slider at ${state.slider}`);
    assert.match(state.U, /^\d+(,\d+)?$/);
    assertClean(session);
  });

  it('shows the slider\'s tooltip when the mouse rests on it, and hides it at a key, every time', async () => {
    const session = await start();
    const { page: tab } = session;
    const g = await sliderGeometry(tab);
    const tip = () => tab.evaluate(() => {
      const element = /** @type {HTMLElement} */ (document.getElementById('tooltip'));
      return { shown: !element.hidden, text: element.textContent };
    });
    const slider = async () => (await windowState(tab)).slider;
    // A key with no tooltip about: the slider moves, no tooltip comes.
    await tab.keyboard.press('ArrowRight');
    assert.equal(await slider(), 1);
    assert.equal((await tip()).shown, false);
    for (const key of ['ArrowRight', 'ArrowLeft']) {
      await tab.mouse.move(g.left + g.width - 30, g.y);
      await tab.waitForFunction(() => document.getElementById('tooltip')?.hidden === false, null, { timeout: readyTimeout });
      assert.deepEqual(await tip(), { shown: true, text: 'Last verändern' });
      const before = await slider();
      await tab.keyboard.press(key);
      assert.equal((await tip()).shown, false, `the tooltip after ${key}`);
      assert.equal(await slider(), before + (key === 'ArrowRight' ? 1 : -1));
      // Away from the slider and back: the tooltip comes again.
      await tab.mouse.move(1, 1);
    }
    assertClean(session);
  });

  it('shows the circuit with its button and hides it by a click on it', async () => {
    const session = await start();
    const { page: tab } = session;
    await tab.click('#BitBtn_Schaltplan');
    assert.equal((await windowState(tab)).circuit, true);
    await tab.click('#Image_Plan');
    assert.equal((await windowState(tab)).circuit, false);
    await tab.dblclick('#BitBtn_Schaltplan');
    assert.equal((await windowState(tab)).circuit, false);
    assertClean(session);
  });

  it('chooses a level by a click in its cell; a click on the selected one changes nothing', async () => {
    const session = await start();
    const { page: tab } = session;
    await tab.keyboard.press('PageUp');
    const moved = await windowState(tab);
    await tab.click('#level-1');
    assert.deepEqual(await windowState(tab), { ...moved, focus: 'level-1' });
    // The right end of the cell of "5", beyond its number.
    const cell = await tab.locator('#level-5').evaluate((radio) => {
      const box = /** @type {HTMLElement} */ (radio.parentElement).getBoundingClientRect();
      return { x: box.right - 3, y: box.top + box.height / 2 };
    });
    await tab.mouse.click(cell.x, cell.y);
    const state = await windowState(tab);
    assert.equal(state.level, 'level-5');
    assert.equal(state.slider, 0);
    assert.notEqual(state.UL, moved.UL);
    assertClean(session);
  });
});

describe('the error report', () => {
  /** @type {string} */
  let work;
  after(() => work && rmSync(work, { recursive: true, force: true }));

  it('shows each error of an event in a modal box with the title, a stop sign and OK', async () => {
    // The staged page with the engine wrapped by one whose step at position 7
    // reports two errors.
    work = mkdtempSync(path.join(tmpdir(), 'kennlinien-page-'));
    const packed = packWithFailingEngine(staging, work);

    const session = await openFile(packed);
    open.push(session);
    const { page: tab } = session;
    await tab.waitForSelector('html[data-ready="yes"]', { timeout: readyTimeout, state: 'attached' });
    for (let i = 0; i < 6; ++i) await tab.keyboard.press('ArrowRight');
    const before = await windowState(tab);
    await tab.keyboard.press('ArrowRight');
    const dialog = tab.getByRole('alertdialog', { name: 'Kennlinien einer Tarvonel' });
    assert.equal(await dialog.isVisible(), true);
    assert.equal(await tab.evaluate(() => document.querySelector('dialog')?.matches(':modal')), true);
    assert.equal(await tab.textContent('#error-message'), 'Invalid floating point operation.');
    assert.equal(await tab.locator('#error-report svg.stop-icon').count(), 1);
    assert.deepEqual(await tab.locator('#error-report button').allTextContents(), ['OK']);
    // Modal: the slider takes no key meanwhile.
    await tab.keyboard.press('ArrowRight');
    assert.equal((await windowState(tab)).slider, 7);
    // The next report follows once the box has closed (its close event comes
    // after the key).
    await tab.keyboard.press('Enter');
    await tab.waitForFunction(
      () => document.getElementById('error-message')?.textContent === 'Floating point overflow.',
      undefined, { timeout: readyTimeout });
    assert.equal(await dialog.isVisible(), true);
    await tab.click('#error-report button');
    await tab.waitForFunction(() => !document.querySelector('dialog')?.open, undefined, { timeout: readyTimeout });
    // No third report: each error of the event was shown once.
    await tab.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
    assert.equal(await dialog.isVisible(), false);
    // The step's texts stayed; the program goes on, the focus back on the slider.
    const after = await windowState(tab);
    assert.deepEqual({ ...after, slider: before.slider }, before);
    await tab.keyboard.press('ArrowRight');
    assert.equal((await windowState(tab)).slider, 8);
    assert.notEqual((await windowState(tab)).I, before.I);
    assertClean(session);
  });
});

describe('the decimal separator', () => {
  it('follows a change of the browser\'s language; texts already shown keep theirs', async () => {
    const session = await start({ locale: 'de-DE' });
    const { page: tab } = session;
    for (let i = 0; i < 30; ++i) await tab.keyboard.press('ArrowRight');
    const german = await windowState(tab);
    assert.match(german.I, /^\d+,\d+$/);
    await tab.evaluate(() => {
      Object.defineProperty(navigator, 'language', { value: 'en-US', configurable: true });
      dispatchEvent(new Event('languagechange'));
    });
    await tab.keyboard.press('ArrowRight');
    const english = await windowState(tab);
    assert.match(english.I, /^\d+\.\d+$/);
    assert.notEqual(english.I.replace('.', ','), german.I);
    // The level's texts were written before the change.
    assert.equal(english.UL, '0,78');
    assertClean(session);
  });

  it('writes a separator of two bytes, the Arabic one, into every text of a step', async () => {
    /** @param {string} locale */
    const steps = async (locale) => {
      const session = await start({ locale });
      const { page: tab } = session;
      /** @type {{ U: string, I: string, P: string, R: string, told: string }[]} */
      const seen = [];
      for (let i = 0; i < 12; ++i) {
        await tab.keyboard.press('ArrowRight');
        const { U, I, P, R } = await windowState(tab);
        const told = await tab.evaluate(() => document.getElementById('announcement')?.textContent ?? '');
        seen.push({ U, I, P, R, told });
      }
      assertClean(session);
      return seen;
    };
    const arabic = await steps('ar-EG');
    const german = await steps('de-DE');
    assert.ok(arabic.some((s) => s.U.includes('\u066B')), `no Arabic separator in ${arabic.map((s) => s.U)}`);
    const asGerman = arabic.map((s) => Object.fromEntries(Object.entries(s).map(([k, v]) => [k, v.replaceAll('\u066B', ',')])));
    assert.deepEqual(asGerman, german);
  });
});

describe('a page whose engine cannot start', () => {
  /** @type {string} */
  let work;
  after(() => work && rmSync(work, { recursive: true, force: true }));

  it('says so in place of the window', async () => {
    work = mkdtempSync(path.join(tmpdir(), 'kennlinien-page-'));
    const packed = packChanged(staging, work, (stage) => {
      writeFileSync(path.join(stage, 'engine', 'kennlinien_engine.wasm'), 'kein Programm');
    });
    const session = await openFile(packed);
    open.push(session);
    const notice = session.page.locator('#start-failure');
    await notice.waitFor({ state: 'visible', timeout: readyTimeout });
    assert.match((await notice.textContent()) ?? '', /^Das Programm kann in diesem Browser nicht starten\. \S/);
    assert.equal(await session.page.isVisible('#window'), false);
    // The failure itself is reported as an uncaught error, and nothing was loaded from elsewhere.
    assert.ok(session.log.errors.length > 0);
    assert.deepEqual({ refused: session.log.refused, failed: session.log.failed }, { refused: [], failed: [] });
  });
});
