// Patterns that come to the page from outside: a link's #pattern= (the pattern's text,
// percent-encoded, in any format the program reads), which the field opens on as it opens on a
// FILE named on the window's command line; pattern files opened with the installed page
// (launchQueue); and text or files shared to it from another app (its share target, which the
// offline worker keeps for the page as #shared).

import {paste} from './clipboard.js';
import {handFiles} from './files.js';
import {whenStarted, withBytes} from './program.js';
import {showNotice} from './status.js';

const LinkPrefix = '#pattern=';
// Where the offline worker keeps what was shared (service-worker.js).
const SharedCache = 'shared-patterns';

// A link that opens the page on `text`. The fragment stays in the browser: no server sees it.
export function linkTo(text) {
  return location.href.replace(/#.*$/, '') + LinkPrefix + encodeURIComponent(text);
}

// Before main: the link's pattern, if it has one, as the field's start.
export function startFromLink() {
  if (!location.hash.startsWith(LinkPrefix)) {
    return;
  }
  let text;
  try {
    text = decodeURIComponent(location.hash.slice(LinkPrefix.length));
  } catch (error) {
    showNotice('the link\'s pattern is not percent-encoded text');
    return;
  }
  const bytes = new TextEncoder().encode(text);
  withBytes(bytes, at => Module._vivarix_web_start_with(at, bytes.length));
}

// What another app shared, kept by the worker: text first, then the files in order.
async function takeShared() {
  const cache = await caches.open(SharedCache);
  const text = await cache.match('shared/text');
  const files = [];
  for (const request of await cache.keys()) {
    const name = new URL(request.url).searchParams.get('file');
    if (name !== null) {
      files.push(new File([await (await cache.match(request)).blob()], name));
    }
  }
  await caches.delete(SharedCache);
  history.replaceState(null, '', location.href.replace(/#.*$/, ''));
  await whenStarted;
  const shared = text === undefined ? '' : await text.text();
  if (shared !== '') {
    paste(shared);
  }
  await handFiles(files);
}

export function listenForPatterns() {
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer(async launch => {
      const files = await Promise.all(launch.files.map(handle => handle.getFile()));
      await whenStarted;
      handFiles(files);
    });
  }
  if (location.hash === '#shared' && 'caches' in window) {
    takeShared().catch(error => showNotice('the shared pattern was lost: ' + error.message));
  }
}
