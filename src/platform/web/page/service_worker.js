// SPDX-License-Identifier: GPL-2.0-or-later
// Keeps the site's files in one cache per build, named by their contents, and answers the
// page's requests from it: the page works offline after one visit, and each page runs the
// files of one build only. A new build's cache is filled whole before it is used; the old
// one goes when the new worker takes over.
const kBuild = '@BUILD@';
const kFiles = [
    '@FILES@',
];
// Files that a first visit does not need (the palette library and the licences beside it): kept
// once the page has fetched one, and fetched again by the next build's install only when this
// one had it.
const kKeptWhenFetched = ['@KEPT_WHEN_FETCHED@'];
const kCachePrefix = `krombix ${self.registration.scope} `;
const kCache = kCachePrefix + kBuild;

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(kCache);
        await cache.addAll(kFiles.map((name) => new Request(name, {cache: 'no-cache'})));
        await renewKeptWhenFetched(cache);
    })());
});

// Best effort: offline, the new build's page fetches the file again when it is next asked for.
async function renewKeptWhenFetched(cache) {
    for (const name of kKeptWhenFetched) {
        let kept = false;
        for (const other of await caches.keys()) {
            if (other.startsWith(kCachePrefix) && other !== kCache)
                kept ||= (await caches.match(name, {cacheName: other})) !== undefined;
        }
        if (kept) await cache.add(new Request(name, {cache: 'no-cache'})).catch(() => {});
    }
}

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        let firstBuild = true;
        for (const name of await caches.keys()) {
            if (!name.startsWith(kCachePrefix) || name === kCache) continue;
            firstBuild = false;
            await caches.delete(name);
        }
        // On a first visit the pages open run this very build, fetched a moment ago: taken over,
        // what they fetch later (the formats module) comes from this cache, and a later build
        // reaches them as it reaches every other page.
        if (firstBuild) await self.clients.claim();
    })());
});

// The page asks for the new build when the user has said so, and for its files afresh from the
// network when one of them could not be used (then it unregisters this worker).
self.addEventListener('message', (event) => {
    if (event.data === 'take-over') self.skipWaiting();
    if (event.data === 'forget') {
        event.waitUntil(
            caches.delete(kCache).finally(() => event.ports[0]?.postMessage('forgotten')));
    }
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    if (!url.href.startsWith(self.registration.scope)) return;
    let name = url.href.slice(self.registration.scope.length).split(/[?#]/)[0];
    if (name === '') name = 'index.html';
    if (kKeptWhenFetched.includes(name)) {
        event.respondWith(keptOnceFetched(name, request));
        return;
    }
    if (!kFiles.includes(name)) return;
    event.respondWith((async () => {
        // Looked up without opening, which would make the cache again once it is forgotten.
        const kept = await caches.match(name, {cacheName: kCache});
        return kept ?? fetch(request);
    })());
});

async function keptOnceFetched(name, request) {
    const kept = await caches.match(name, {cacheName: kCache});
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) {
        const cache = await caches.open(kCache);
        await cache.put(name, response.clone());
    }
    return response;
}
