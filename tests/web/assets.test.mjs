// SPDX-License-Identifier: GPL-3.0-or-later
// The page's base64 decoding of its packed files, on the path that browsers
// without Uint8Array.fromBase64 take (hidden here where Node.js has it): the
// bytes must be those that Node.js's own decoder gives, at every padding and
// every byte value.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { fromBase64 } from '../../web/page/assets.js';

const typedArray = /** @type {{ fromBase64?: unknown }} */ (/** @type {unknown} */ (Uint8Array));

/**
 * Runs `check` with the browser's own decoder hidden.
 * @param {() => void} check
 */
function withoutNativeDecoder(check) {
  const native = Object.getOwnPropertyDescriptor(Uint8Array, 'fromBase64');
  delete typedArray.fromBase64;
  try {
    check();
  } finally {
    if (native) Object.defineProperty(Uint8Array, 'fromBase64', native);
  }
}

describe('fromBase64', () => {
  it('gives the bytes of the text as Node.js decodes them', () => {
    const every = Buffer.from(Array.from({ length: 256 }, (_, i) => i));
    const long = Buffer.from(Array.from({ length: 100_003 }, (_, i) => (i * 2654435761) >>> 24));
    const cases = [
      // (what, base64 text)
      ['nothing', ''],
      ['one byte, two padding characters', 'AA=='],
      ['two bytes, one padding character', '/+8='],
      ['three bytes, no padding', 'AQID'],
      ['every byte value', every.toString('base64')],
      ['a long text whose length leaves two bytes over', long.toString('base64')],
    ];
    withoutNativeDecoder(() => {
      assert.equal(typedArray.fromBase64, undefined);
      for (const [what, text] of cases) {
        assert.deepEqual(Buffer.from(fromBase64(text)), Buffer.from(text, 'base64'), what);
      }
    });
  });

  it('refuses a text that is not base64', () => {
    withoutNativeDecoder(() => assert.throws(() => fromBase64('A*==')));
  });
});
