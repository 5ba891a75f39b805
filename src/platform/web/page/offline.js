// SPDX-License-Identifier: GPL-2.0-or-later
// The site as an app that works offline: once the first frame is drawn, the service worker is
// registered; it keeps the site's files in a cache of their build. A new build is installed
// beside the running one and taken when the user asks for it. Every tab then runs the new build
// or none of its files: each reloads when the new worker takes over, and one that would lose
// something by it asks first and fetches nothing more until it reloads.
export function keepOffline(page) {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service_worker.js')
        .then((registration) => watchForUpdates(registration, page), (error) => {
            console.warn('KROMBIX: working offline is not available', error);
        });
}

// Set from the start, since a new worker may take over while the page is still loading.
export function watchForTakeOver(page) {
    if (!('serviceWorker' in navigator)) return;
    let controlled = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        // The first worker of a first visit takes over nothing that ran before it.
        if (!controlled) {
            controlled = true;
            return;
        }
        page.outdated = true;
        if (page.updateAsked)
            location.reload();
        else
            reloadUnlessSomethingIsLost(page);
    });
}

// Whether leaving now would ask first (leaving.js): the same question holds for a reload.
function leavingWouldAsk() {
    const leaving = new Event('beforeunload', {cancelable: true});
    window.dispatchEvent(leaving);
    return leaving.defaultPrevented;
}

async function reloadUnlessSomethingIsLost(page) {
    // A save on its way to the browser's storage is waited for; then it is lost by nothing.
    if (page.folder && page.folder.keeping()) await page.folder.settled();
    if (!leavingWouldAsk()) {
        location.reload();
        return;
    }
    document.getElementById('update').hidden = true;
    document.getElementById('updated-elsewhere').hidden = false;
    document.getElementById('reload-now').onclick = () => location.reload();
}

function watchForUpdates(registration, page) {
    const offer = (worker) => {
        if (!navigator.serviceWorker.controller) return;
        const line = document.getElementById('update');
        line.hidden = false;
        document.getElementById('update-now').onclick = () => {
            page.updateAsked = true;
            worker.postMessage('take-over');
        };
    };
    const whenInstalled = (worker) => {
        worker.addEventListener('statechange', () => {
            if (worker.state === 'installed') offer(worker);
        });
    };
    if (registration.waiting) offer(registration.waiting);
    if (registration.installing) whenInstalled(registration.installing);
    registration.addEventListener('updatefound', () => whenInstalled(registration.installing));
}
