// SPDX-License-Identifier: GPL-3.0-or-later
// A long random session of the window, written in the parity script's format
// (script.txt describes it): keys on the slider, mouse and touch drags of the
// thumb, clicks in the channel, level changes (also while a finger holds the
// thumb), the two buttons, clicks on the circuit and now and then another
// size of the browser's viewport, with a checkpoint every so many actions.
// The same seed gives the same script, so that a failure can be played
// again.
//
//   node random_script.mjs <seed> <actions> [checkpoint every]   (the script on stdout)
//
// The generator keeps the window's state as far as the script states it (the
// slider's position, the level, the pointer, the circuit) so that each line
// names the position its input reaches; the native runner checks every one.
import { writeSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const sliderMax = 100;
const pageStep = 2;
const levels = 6;
/** The viewport in which the page shows the window at its own size (zoom 1). */
const windowSize = '646 617';

/**
 * A small seeded generator of numbers in [0, 1) (mulberry32): the same seed
 * gives the same sequence on every machine.
 * @param {number} seed  an unsigned 32-bit number
 */
export function randomNumbers(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/**
 * Where a key moves the slider from `from`, as the window does: arrows one
 * step, Page Up/Down a page step (up and right towards the end), Home and
 * End to the ends.
 * @param {string} key
 * @param {number} from
 */
export function keyTarget(key, from) {
  const to = {
    ArrowRight: from + 1, ArrowUp: from + 1, ArrowLeft: from - 1, ArrowDown: from - 1,
    PageUp: from + pageStep, PageDown: from - pageStep, Home: 0, End: sliderMax,
  }[key];
  if (to === undefined) throw new Error(`the slider takes no key "${key}"`);
  return Math.max(0, Math.min(sliderMax, to));
}

const keys = ['ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowDown', 'PageUp', 'PageDown', 'Home', 'End'];

/**
 * The script's lines: "start", then `actions` lines of input, a checkpoint
 * after every `every` of them and one at the end.
 * @param {{ seed: number, actions: number, every?: number }} options
 * @returns {string[]}
 */
export function randomScript({ seed, actions, every = 1000 }) {
  if (!Number.isInteger(actions) || actions < 1) throw new Error(`${actions} actions: a whole number from 1 is needed`);
  const random = randomNumbers(seed);
  const pick = (/** @type {number} */ count) => Math.floor(random() * count);
  /** @template T @param {T[]} list */
  const oneOf = (list) => list[pick(list.length)];

  const lines = ['start'];
  let done = 0;
  let position = 0;
  let level = 1;
  let circuit = false;
  /** @type {{ kind: string, last: number } | null} the pointer holding the thumb and where it moved last */
  let held = null;
  let viewport = windowSize;

  const add = (/** @type {string} */ line) => {
    lines.push(line);
    ++done;
    if (done % every === 0 || done === actions) lines.push(`checkpoint r${String(done).padStart(6, '0')}`);
  };
  /** A level chosen: the slider goes to 0 when it is another level. */
  const chooseLevel = () => {
    const chosen = 1 + pick(levels);
    if (chosen !== level) position = 0;
    level = chosen;
    add(`level ${chosen}`);
  };

  while (done < actions) {
    if (held) {
      // While the thumb is held: moves, now and then a level chosen by
      // another pointer (only beside a finger: the mouse has one button down
      // already), and the release.
      const roll = random();
      if (roll < 0.12 || done === actions - 1) {
        add('release');
        held = null;
      } else if (roll < 0.17 && held.kind === 'touch') {
        chooseLevel();
      } else {
        // A move to where the pointer was last, or to where the thumb
        // stands, gives the page no new position: always somewhere else.
        const { last } = held;
        const near = random() < 0.6;
        let to;
        do {
          to = near ? position + (1 + pick(8)) * (random() < 0.5 ? -1 : 1) : pick(sliderMax + 1);
          to = Math.max(0, Math.min(sliderMax, to));
        } while (to === position || to === last);
        position = to;
        held.last = to;
        add(`move ${to}`);
      }
      continue;
    }
    const roll = random();
    if (roll < 0.01) {
      // The browser's viewport takes another size (never while the thumb is
      // held: the pointer stays where it went down).
      viewport = `${800 + pick(401)} ${700 + pick(261)}`;
      add(`resize ${viewport}`);
    } else if (roll < 0.45) {
      const key = oneOf(keys);
      position = keyTarget(key, position);
      add(`key ${key} ${position}`);
    } else if (roll < 0.65 && done < actions - 2) {
      // Drags in the window's own size: the player finds the pointer's place
      // for a position by a straight line along the slider, which a zoomed
      // window's rounding can miss by one position.
      if (viewport !== windowSize) {
        viewport = windowSize;
        add(`resize ${windowSize}`);
      }
      held = { kind: random() < 0.5 ? 'mouse' : 'touch', last: position };
      add(`press ${held.kind} ${position}`);
    } else if (roll < 0.77) {
      // A click beside the thumb, where the channel has room for it on
      // that side.
      const side = position < 3 ? 'right' : position > sliderMax - 3 ? 'left' : oneOf(['left', 'right']);
      position = Math.max(0, Math.min(sliderMax, position + (side === 'right' ? pageStep : -pageStep)));
      add(`channel ${side} ${position}`);
    } else if (roll < 0.85) {
      chooseLevel();
    } else if (roll < 0.9) {
      add('button BitBtn_Neu');
    } else if (roll < 0.95 || !circuit) {
      circuit = !circuit;
      add('button BitBtn_Schaltplan');
    } else {
      circuit = false;
      add('circuit-click');
    }
  }
  return lines;
}

/** The script as a file: a comment that names how it was made, then its lines. */
export function randomScriptText(/** @type {{ seed: number, actions: number, every?: number }} */ options) {
  const { seed, actions, every = 1000 } = options;
  return [`# A random session: seed ${seed}, ${actions} actions, a checkpoint every ${every}`,
    ...randomScript(options), ''].join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [seed, actions, every] = process.argv.slice(2).map(Number);
  if (process.argv.length < 4 || !Number.isInteger(seed) || seed < 0 || seed > 0xffffffff) {
    process.stderr.write('usage: node random_script.mjs <seed 0..4294967295> <actions> [checkpoint every]\n');
    process.exit(2);
  }
  writeSync(1, randomScriptText({ seed, actions, every: every || 1000 }));
}
