// SPDX-License-Identifier: GPL-2.0-or-later
// A plain script, which runs where the page's modules cannot: opened from file:// it says how
// the page must be served, a module of the page that could not be fetched is named, and so is a
// file of the site that came but cannot be read or run, with a way to fetch it afresh.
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
                           .filter(
                               (entry) => entry.responseStatus >= 400 ||
                                   (entry.transferSize === 0 && entry.decodedBodySize === 0))
                           .map((entry) => new URL(entry.name).pathname.split('/').pop());
        document.getElementById('fetch-failed-file').textContent =
            failed.length ? failed.join(', ') : 'a script of the page';
        show('fetch-failed');
    });

    const starting = () => !window.krombixPage || window.krombixPage.state === 'loading';
    const fileName = (url) => new URL(url, location.href).pathname.split('/').pop();
    const broken = (file) => {
        if (!document.getElementById('site-broken').hidden) return;
        document.getElementById('site-broken-start').hidden = !starting();
        document.getElementById('site-broken-file').textContent = file;
        document.getElementById('reload-from-network').onclick = () => reloadFromNetwork(file);
        show('site-broken');
    };
    // A script of the site that does not parse (or imports what its module lacks) while the page
    // starts. Other faults are the program's (page.js).
    window.addEventListener('error', (event) => {
        if (!starting() || !event.filename || event.error?.name !== 'SyntaxError') return;
        const url = new URL(event.filename, location.href);
        if (url.origin === location.origin) broken(fileName(url));
    });
    // What the page's own scripts found unusable (page.js, and palette_files.js for the files it
    // fetches later).
    document.addEventListener('krombix-broken', (event) => broken(event.detail));

    // The copies this browser keeps go (the offline cache with its worker, which the next visit
    // installs again, and the browser's cache of the file), then the page loads from the network.
    async function reloadFromNetwork(file) {
        document.getElementById('reload-from-network').disabled = true;
        try {
            const registration = await navigator.serviceWorker?.getRegistration();
            if (registration) {
                await forgetCache(registration.active);
                await registration.unregister();
            }
            await fetch(file, {cache: 'reload'});
        } catch (error) {
            console.warn('KROMBIX: a fresh copy could not be made ready', error);
        }
        location.reload();
    }

    function forgetCache(worker) {
        if (!worker) return Promise.resolve();
        return new Promise((resolve) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => resolve();
            worker.postMessage('forget', [channel.port2]);
            setTimeout(resolve, 2000);
        });
    }
})();
