// Keeps the game playable offline after its first visit. Every file is asked of the network
// first (a new build, a re-rendered room are picked up at once) and taken from the cache when
// there is no network. After installing, every content file is fetched into the cache in the
// background, so that rooms not yet visited also play offline.
'use strict';

const CACHE = 'afterhours';
const SHELL = ['./', 'index.html', 'page.css', 'page.js', 'content.js', 'afterhours.js',
    'afterhours.wasm', 'afterhours.worker.js', 'afterhours.data', 'content-files.json',
    'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(self.clients.claim().then(() => cacheAllContent()));
});

async function cacheAllContent() {
    const cache = await caches.open(CACHE);
    const list = await (await fetch('content-files.json', {cache: 'no-cache'})).json();
    const files = [...Object.keys(list.previews || {}).map((path) => 'previews/' + path),
        ...Object.keys(list.files).map((path) => 'content/' + path)];
    for (const path of files) {
        const url = path.split('/').map(encodeURIComponent).join('/');
        if (!(await cache.match(url))) {
            try {
                await cache.add(url);
            } catch (error) {
                return; // offline now: the files still missing come with the next visit
            }
        }
    }
}

self.addEventListener('fetch', (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== 'GET' || url.origin !== self.location.origin) {
        return;
    }
    event.respondWith(networkFirst(event.request));
});

async function networkFirst(request) {
    const cache = await caches.open(CACHE);
    try {
        const response = await fetch(request);
        if (response.ok) {
            cache.put(request, response.clone());
        }
        return response;
    } catch (error) {
        const cached = await cache.match(request, {ignoreSearch: true});
        if (cached) {
            return cached;
        }
        throw error;
    }
}
