// The status line under the picture: where the field stands, as the program says it, and for a
// few seconds after it a notice of what the page just did ("saved NAME").

const NoticeMs = 4000;

const statusLine = document.getElementById('status');
let status = '';
let notice = '';
let noticeTimer = null;

function show() {
  statusLine.textContent = notice === '' ? status : (status === '' ? '' : status + ' - ') + notice;
}

export function showStatus(text) {
  status = text;
  show();
}

export function showNotice(text) {
  notice = text;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => {
    notice = '';
    show();
  }, NoticeMs);
  show();
}
