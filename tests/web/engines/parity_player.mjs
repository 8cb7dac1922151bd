// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the parity script's lines (tests/web/parity/script.txt) through real
// input in any engine: keys, clicks, mouse drags and touch drags.
import { sliderGeometry } from './page_reading.mjs';

/** @typedef {import('./engine_session.mjs').EngineSession} EngineSession */

export class Player {
  /**
   * @param {EngineSession} session
   * @param {() => Promise<void>} [settle]  the wait after each line (default:
   *   the session's two animation frames); a check may read the window in it
   */
  constructor(session, settle) {
    this.session = session;
    this.settle = settle ?? (() => session.settle());
    /** @type {{ kind: import('./engine_session.mjs').PointerKind, x: number, y: number, from: number } | null} */
    this.pointer = null;
    /** Whether a click on another control took the keyboard focus from the slider. */
    this.focusTaken = false;
  }

  /**
   * The pointer's x for the thumb to reach `position`: the pointer moves the
   * thumb by the same distance, whatever the engine's rounding.
   * @param {number} position
   */
  async dragX(position) {
    if (!this.pointer) throw new Error('no pointer is down');
    const { box, thumb, max } = await sliderGeometry(this.session);
    const span = box.width - (thumb ? thumb.width : 0);
    return this.pointer.x + ((position - this.pointer.from) * span) / max;
  }

  /**
   * A press of the thumb by `kind`; where the engine's driver sends no touch,
   * by the mouse (the page handles both as pointer events).
   * @param {string} kind
   */
  pointerKind(kind) {
    if (kind !== 'mouse' && kind !== 'touch') throw new Error(`no pointer "${kind}"`);
    return kind === 'touch' && !this.session.canTouch ? 'mouse' : kind;
  }

  /** @param {string} event  the script's line: its event and its words */
  async play(event) {
    const [what, word, value] = event.split(' ');
    const session = this.session;
    switch (what) {
      case 'start':
      case 'checkpoint':
        break;
      case 'key':
        if (this.focusTaken) await session.evaluate(() => document.getElementById('TrackBar_I')?.focus());
        this.focusTaken = false;
        await session.press(word);
        break;
      case 'press': {
        const { thumb } = await sliderGeometry(session);
        if (!thumb) throw new Error('the slider has no thumb element to press');
        const kind = this.pointerKind(word);
        const x = thumb.left + thumb.width / 2;
        const y = thumb.top + thumb.height / 2;
        this.pointer = { kind, x, y, from: Number(value) };
        await session.pointer(kind, 'move', x, y);
        await session.pointer(kind, 'down', x, y);
        break;
      }
      case 'move': {
        if (!this.pointer) throw new Error('no pointer is down');
        await session.pointer(this.pointer.kind, 'move', Math.round(await this.dragX(Number(word))), this.pointer.y);
        break;
      }
      case 'release':
        if (!this.pointer) throw new Error('no pointer is down');
        await session.pointer(this.pointer.kind, 'up', this.pointer.x, this.pointer.y);
        this.pointer = null;
        break;
      case 'channel': {
        const { thumb } = await sliderGeometry(session);
        if (!thumb) throw new Error('the slider has no thumb element to click beside');
        const x = word === 'left' ? thumb.left - 4 : thumb.left + thumb.width + 4;
        await session.clickAt(x, thumb.top + thumb.height / 2);
        break;
      }
      case 'level':
        if (this.pointer && this.pointer.kind === 'mouse' && !session.canTouch) {
          // The mouse holds the thumb and the driver has no second pointer:
          // the level is chosen with the keyboard meanwhile.
          await session.evaluate((id) => document.getElementById(id)?.focus(), `level-${word}`);
          await session.press(' ');
        } else {
          await session.click(`level-${word}`);
        }
        this.focusTaken = true;
        break;
      case 'button':
        await session.click(word);
        this.focusTaken = true;
        break;
      case 'circuit-click':
        await session.click('Image_Plan');
        this.focusTaken = true;
        break;
      case 'resize':
        await session.setViewport(Number(word), Number(value));
        break;
      default:
        throw new Error(`no event "${what}"`);
    }
    await this.settle();
  }
}
