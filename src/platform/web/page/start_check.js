// SPDX-License-Identifier: GPL-2.0-or-later
// A plain script, which runs where the page's modules cannot: opened from file:// it says how
// the page must be served, and a module of the page that could not be fetched is named.
'use strict';
(() => {
  const show = (id) => {
    document.getElementById('loading').hidden = true;
    document.getElementById(id).hidden = false;
  };
  if (location.protocol === 'file:') {
    document.getElementById('holder').hidden = true;
    show('file-url');
    return;
  }
  const boot = document.querySelector('script[type=module]');
  boot.addEventListener('error', () => {
    const failed = performance.getEntriesByType('resource')
                       .filter((entry) => entry.responseStatus >= 400 ||
                                          (entry.transferSize === 0 && entry.decodedBodySize === 0))
                       .map((entry) => new URL(entry.name).pathname.split('/').pop());
    document.getElementById('fetch-failed-file').textContent =
        failed.length ? failed.join(', ') : 'a script of the page';
    show('fetch-failed');
  });
})();
