// SPDX-License-Identifier: GPL-3.0-or-later
// The files the page loads besides its modules, named in its asset manifest
// (<script type="application/json" data-assets>). In the packed page each is
// a data: URL, decoded here without any request; in the unpacked page (served
// by a local server while developing) each is a relative path.

/** @type {Record<string, string> | null} */
let assets = null;

/** @returns {Record<string, string>} */
function manifest() {
  if (assets) return assets;
  const element = document.querySelector('script[data-assets]');
  if (!element) throw new Error('the page has no asset manifest');
  assets = /** @type {Record<string, string>} */ (JSON.parse(element.textContent ?? '{}'));
  return assets;
}

/**
 * The URL of a named asset, for an <img> or a link.
 * @param {string} name
 */
export function assetUrl(name) {
  const url = manifest()[name];
  if (url === undefined) throw new Error(`no asset named ${name}`);
  return url;
}

/**
 * The bytes of base64 text: natively where the browser can (Chromium 140,
 * Firefox 133), in about a millisecond for the engine's 350 kB, where a loop
 * over atob's characters takes tens of milliseconds.
 * @param {string} text
 * @returns {Uint8Array<ArrayBuffer>}
 */
export function fromBase64(text) {
  const native = /** @type {{ fromBase64?: (text: string) => Uint8Array<ArrayBuffer> }} */ (
    /** @type {unknown} */ (Uint8Array)).fromBase64;
  if (native) return native.call(Uint8Array, text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/**
 * The bytes of a named asset that the page carries in itself (a base64
 * data: URL), at once; null for an asset to be fetched.
 * @param {string} name
 * @returns {Uint8Array<ArrayBuffer> | null}
 */
function carriedAssetBytes(name) {
  const url = assetUrl(name);
  const comma = url.indexOf(',');
  return /^data:[^,]*;base64,/.test(url.slice(0, comma + 1)) ? fromBase64(url.slice(comma + 1)) : null;
}

/**
 * The bytes of a named asset.
 * @param {string} name
 * @returns {Promise<Uint8Array<ArrayBuffer>>}
 */
export async function assetBytes(name) {
  const carried = carriedAssetBytes(name);
  if (carried) return carried;
  const url = assetUrl(name);
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}
