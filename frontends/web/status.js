// The page title and the status line: the pace and where the field stands, as the program gives
// them, and a notice after them ("nothing to undo") for a few seconds, as the window's title
// shows one. A timer takes the notice away, whatever screen the program is on meanwhile.

import {NoticeMs} from './numbers.js';

const statusLine = document.getElementById('status');

let title = document.title;
let status = '';
let notice = '';
let noticeTimer = null;

function withNotice(text) {
  return notice === '' ? text : text === '' ? notice : `${text} - ${notice}`;
}

function show() {
  document.title = withNotice(title);
  statusLine.textContent = withNotice(status);
}

export function showTitle(text) {
  title = text;
  show();
}

export function showStatus(text) {
  status = text;
  show();
}

export function showNotice(text) {
  clearTimeout(noticeTimer);
  notice = text;
  noticeTimer = setTimeout(() => {
    notice = '';
    show();
  }, NoticeMs);
  show();
}
