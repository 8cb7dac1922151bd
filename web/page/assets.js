// SPDX-License-Identifier: GPL-3.0-or-later
// The files the page loads besides its modules, named in its asset manifest
// (<script type="application/json" data-assets>). In the packed page each is
// a data: URL, decoded here without any request; in the unpacked page (served
// by a local server while developing) each is a relative path.

/** @returns {Record<string, string>} */
function manifest() {
  const element = document.querySelector('script[data-assets]');
  if (!element) throw new Error('the page has no asset manifest');
  return JSON.parse(element.textContent ?? '{}');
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
 * The bytes of a named asset.
 * @param {string} name
 * @returns {Promise<Uint8Array>}
 */
export async function assetBytes(name) {
  const url = assetUrl(name);
  const base64 = /^data:[^,]*;base64,(.*)$/s.exec(url);
  if (base64) return Uint8Array.from(atob(base64[1]), (c) => c.charCodeAt(0));
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}
