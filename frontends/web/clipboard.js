// The clipboard: pattern text pasted (Ctrl+V, the paste event, or the Paste button) goes to the
// program as the window's Ctrl+V hands it; the field copied (Ctrl+C, the copy event, or the Copy
// button) comes back from the program as RLE, as the window's Ctrl+C puts it on the clipboard.

import {canvas} from './picture.js';
import {page, ready, wakeForInput, withBytes} from './program.js';
import {showNotice} from './status.js';

// Those waiting for the field's text: the program answers several requests made before it
// takes one with one text.
let waiting = [];

export function paste(text) {
  if (!ready()) {
    return;
  }
  const bytes = new TextEncoder().encode(text);
  withBytes(bytes, at => Module._vivarix_web_paste(at, bytes.length));
  ++page.pastes;
  wakeForInput();
}

// The field as RLE, once the program takes the request where it waits for input.
export function fieldText() {
  if (!ready()) {
    return Promise.reject(new Error('the program is not running'));
  }
  const text = new Promise(resolve => waiting.push(resolve));
  Module._vivarix_web_copy();
  wakeForInput();
  return text;
}

// The program's answer (library.js).
export function clipboardText(text) {
  const answered = waiting;
  waiting = [];
  for (const resolve of answered) {
    resolve(text);
  }
}

function copyField() {
  fieldText()
      .then(text => navigator.clipboard.writeText(text))
      .then(() => showNotice('the field copied as RLE'),
            error => showNotice('nothing copied: ' + error.message));
}

// The typing field and a selection keep the browser's own copy and paste.
function leftToBrowser(event) {
  return event.target instanceof HTMLInputElement ||
         (event.type === 'copy' && !document.getSelection().isCollapsed);
}

export function listenToClipboard() {
  document.addEventListener('paste', event => {
    if (leftToBrowser(event)) {
      return;
    }
    event.preventDefault();
    paste(event.clipboardData.getData('text/plain'));
    canvas.focus();
  });
  document.addEventListener('copy', event => {
    if (leftToBrowser(event)) {
      return;
    }
    event.preventDefault();
    copyField();
  });
  // A keyboard without Ctrl: the browser may ask whether the page may read the clipboard.
  document.getElementById('paste').addEventListener('click', () => {
    canvas.focus();
    navigator.clipboard.readText().then(paste,
                                        error => showNotice('nothing pasted: ' + error.message));
  });
  document.getElementById('copy').addEventListener('click', () => {
    canvas.focus();
    copyField();
  });
}
