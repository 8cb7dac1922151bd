// SPDX-License-Identifier: GPL-3.0-or-later
// The parity comparison itself, without a browser: a record that agrees is
// accepted, and each kind of difference is reported with the first place
// where it occurs (one changed pixel, a text, the slider, the circuit).
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { firstPixelDifference, firstShownDifference } from './parity.mjs';

/** A small picture: white with a navy pixel, RGBA. */
function picture(width = 5, height = 4) {
  const data = new Uint8Array(width * height * 4).fill(255);
  data.set([0, 0, 128, 255], (1 * width + 3) * 4);
  return { width, height, data };
}

/** @param {ReturnType<typeof picture>} p @param {number} x @param {number} y @param {number[]} rgba */
function withPixel(p, x, y, rgba) {
  const data = new Uint8Array(p.data);
  data.set(rgba, (y * p.width + x) * 4);
  return { ...p, data };
}

const record = {
  line: 25,
  event: 'key ArrowRight 1',
  closed: false,
  errors: [],
  slider: 1,
  circuit: false,
  texts: { UL: '0,78', Ik: '1,3', MPP: '0', U: '0,78', I: '0,01', P: '0,01', R: '51,97' },
};

describe('pixel comparison', () => {
  it('accepts equal pictures', () => {
    assert.equal(firstPixelDifference(picture(), picture()), null);
  });

  const cases = [
    { name: 'one pixel of one channel', x: 0, y: 0, rgba: [254, 255, 255, 255] },
    { name: 'the last pixel', x: 4, y: 3, rgba: [255, 255, 255, 0] },
    { name: 'the navy pixel turned white', x: 3, y: 1, rgba: [255, 255, 255, 255] },
  ];
  for (const c of cases) {
    it(`reports ${c.name} with its place and both colours`, () => {
      const native = picture();
      const diff = firstPixelDifference(native, withPixel(native, c.x, c.y, c.rgba));
      assert.ok(diff);
      assert.deepEqual([diff.x, diff.y], [c.x, c.y]);
      assert.deepEqual(diff.page, c.rgba);
      assert.deepEqual(diff.native, Array.from(native.data.subarray((c.y * 5 + c.x) * 4, (c.y * 5 + c.x) * 4 + 4)));
      assert.match(diff.message, new RegExp(`^pixel \\(${c.x}, ${c.y}\\): the page has rgba\\(${c.rgba.join(', ')}\\)`));
    });
  }

  it('reports the first of two differing pixels in reading order', () => {
    const native = picture();
    const page = withPixel(withPixel(native, 1, 2, [1, 2, 3, 255]), 4, 1, [9, 9, 9, 255]);
    assert.deepEqual(firstPixelDifference(native, page)?.message,
      'pixel (4, 1): the page has rgba(9, 9, 9, 255), the native run rgba(255, 255, 255, 255)');
  });

  it('reports a plot of another size', () => {
    assert.equal(firstPixelDifference(picture(5, 4), picture(4, 5))?.message,
      'the page\'s plot is 4 x 5, the native plot 5 x 4');
  });

  it('names the side compared with the native run', () => {
    const native = picture();
    assert.match(firstPixelDifference(native, withPixel(native, 0, 0, [0, 0, 0, 255]), 'the engine')?.message ?? '',
      /^pixel \(0, 0\): the engine has rgba\(0, 0, 0, 255\)/);
  });
});

describe('display comparison', () => {
  it('accepts what agrees', () => {
    assert.equal(firstShownDifference(record, { texts: { ...record.texts }, slider: 1, circuit: false }), null);
  });

  const cases = [
    {
      name: 'a text',
      page: { texts: { ...record.texts, P: '0,02' }, slider: 1, circuit: false },
      message: 'line 25 (key ArrowRight 1): LabeledEdit_P shows "0,02", the native run "0,01"',
    },
    {
      name: 'an empty text',
      page: { texts: { ...record.texts, R: '' }, slider: 1, circuit: false },
      message: 'line 25 (key ArrowRight 1): LabeledEdit_R shows "", the native run "51,97"',
    },
    {
      name: 'the first of two texts',
      page: { texts: { ...record.texts, MPP: '1', U: '1' }, slider: 1, circuit: false },
      message: 'line 25 (key ArrowRight 1): LabeledEdit_MPP shows "1", the native run "0"',
    },
    {
      name: 'the slider',
      page: { texts: { ...record.texts }, slider: 2, circuit: false },
      message: 'line 25 (key ArrowRight 1): the slider stands at 2, in the native run at 1',
    },
    {
      name: 'the circuit',
      page: { texts: { ...record.texts }, slider: 1, circuit: true },
      message: 'line 25 (key ArrowRight 1): the circuit is shown, in the native run hidden',
    },
  ];
  for (const c of cases) {
    it(`reports ${c.name}`, () => {
      assert.equal(firstShownDifference(record, c.page), c.message);
    });
  }
});
