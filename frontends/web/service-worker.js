// The page's offline copy: its files in a cache named after the build (a digest of the files),
// answered from there first, so that after one visit the page loads and plays without the
// network, and a new build's worker brings a new cache and drops the old one.
'use strict';

const Cache = 'vivarix-@VIVARIX_BUILD@';
const Files = [
@VIVARIX_FILES@];

self.addEventListener('install', event => {
  // Past the browser's own cache, so that the new build's files are the ones kept.
  const requests = Files.map(name => new Request(name, {cache: 'reload'}));
  event.waitUntil(caches.open(Cache)
                      .then(cache => cache.addAll(requests))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(
      caches.keys()
          .then(names => Promise.all(names.filter(name => name.startsWith('vivarix-') &&
                                                          name !== Cache)
                                         .map(name => caches.delete(name))))
          .then(() => self.clients.claim()));
});

// What another app shares with the installed page comes as a form posted to its share target
// (the manifest's): kept here for the page, which opens as #shared to take it (links.js).
const SharedCache = 'shared-patterns';
const ShareTarget = 'share-target';

async function keepShared(request) {
  const form = await request.formData();
  await caches.delete(SharedCache);
  const cache = await caches.open(SharedCache);
  await cache.put('shared/text', new Response(form.get('text') ?? ''));
  for (const [i, file] of form.getAll('files').entries()) {
    await cache.put(`shared/${i}?file=${encodeURIComponent(file.name)}`, new Response(file));
  }
  return Response.redirect('./#shared', 303);
}

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method === 'POST' && url.origin === self.location.origin &&
      url.searchParams.has(ShareTarget)) {
    event.respondWith(keepShared(request));
    return;
  }
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(Cache).then(
      cache => cache.match(request, {ignoreSearch: true})
                   .then(kept => kept || (request.mode === 'navigate' ? cache.match('index.html')
                                                                      : undefined))
                   .then(kept => kept || fetch(request))));
});
