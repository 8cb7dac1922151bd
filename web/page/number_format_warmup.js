// SPDX-License-Identifier: GPL-3.0-or-later
// The first number formatting in a browser's process is slow (Chromium
// gathers every language it can format: about 9 ms), and the page's first
// texts need it for their decimal separator. A worker formats a number while
// the page parses and builds its window, so that the page's own formatting,
// later, finds that work done. Nothing waits for the worker: where it cannot
// start, or has not finished, the page's own formatting does the work.
// A classic script, first in the head, so that the worker starts at once.
try {
  const source = `new Intl.NumberFormat(${JSON.stringify(navigator.language)}).formatToParts(1.5);postMessage(0);`;
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  const worker = new Worker(url);
  worker.onmessage = worker.onerror = () => {
    worker.terminate();
    URL.revokeObjectURL(url);
  };
} catch {
  // No worker in this browser: the page's own formatting does the work.
}
