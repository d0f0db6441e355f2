// Files: the program's folder in the browser's storage, files dropped on the picture, and the
// buttons that bring a file in and download one.

import {MaxDroppedBytes, TemporaryPrefix} from './numbers.js';
import {canvas, frame} from './picture.js';
import {hasEnded, page, ready, wakeForInput, withBytes} from './program.js';

// The program's current folder, kept in IndexedDB across visits: the program's saves end with
// an fsync, which emscripten answers by copying the folder into IndexedDB, so only files the
// page itself writes need a sync of their own. The collection is read from /collection,
// packed with the program.
const Folder = '/vivarix';

const fileInput = document.getElementById('file-input');
const bringButton = document.getElementById('bring');
const downloadButton = document.getElementById('download');
const fileList = document.getElementById('files');

// ---- Files dropped on the canvas ----

// Hands the program a dropped file as the window hands it one: by the file's own name, which
// chooses the format and names the file in a refusal; null bytes for a file that could not be
// read, which the program refuses as the window's program refuses a path it cannot read.
function handDroppedFile(name, bytes) {
  const nameBytes = new TextEncoder().encode(name);
  const handed = new Uint8Array(nameBytes.length + 1 + (bytes === null ? 0 : bytes.length));
  handed.set(nameBytes); // then a 0
  if (bytes !== null) {
    handed.set(bytes, nameBytes.length + 1);
  }
  withBytes(handed, at => Module._vivarix_web_drop_file(at, at + nameBytes.length + 1,
                                                        bytes === null ? -1 : bytes.length));
  ++page.filesDropped;
  wakeForInput();
}

// Files handed to the program in order, as the window takes the files of a drop: dropped on the
// picture, or opened with the installed page or shared to it from another app.
export function handFiles(files) {
  let handed = Promise.resolve();
  for (const file of files) {
    // A folder, or a file gone since, cannot be read: it is refused, and the files after it
    // still go. A slice of a file gone since reads as empty, where reading the whole fails.
    handed = handed.then(() => file.slice(0, MaxDroppedBytes).arrayBuffer())
                 .then(bytes => bytes.byteLength > 0 ? bytes : file.arrayBuffer())
                 .then(bytes => new Uint8Array(bytes), () => null)
                 .then(bytes => {
                   if (!hasEnded()) {
                     handDroppedFile(file.name, bytes);
                   }
                 });
  }
  return handed;
}

function onDrop(event) {
  event.preventDefault(); // the browser would open the file in place of the page
  if (ready()) {
    handFiles(Array.from(event.dataTransfer.files));
  }
  canvas.focus();
}

// ---- The program's folder ----

function reportStorage(error) {
  if (error) {
    console.warn('VIVARIX: the browser\'s storage failed:', error);
  }
}

// Before the program starts (the program's preRun).
export function mountFolder() {
  const FS = Module.FS;
  FS.mkdir(Folder);
  FS.mount(FS.filesystems.IDBFS, {}, Folder);
  FS.chdir(Folder);
  Module.addRunDependency('vivarix-folder');
  FS.syncfs(true, function (error) {
    reportStorage(error);
    sweepTemporaryFiles();
    Module.removeRunDependency('vivarix-folder');
  });
}

// The program runs in this tab alone, so any temporary file found at start is a save's that
// a reload or a closed tab cut short; the save it belonged to never finished.
function sweepTemporaryFiles() {
  const FS = Module.FS;
  const left = FS.readdir(Folder).filter(name => name.startsWith(TemporaryPrefix));
  for (const name of left) {
    FS.unlink(Folder + '/' + name);
  }
  if (left.length > 0) {
    FS.syncfs(false, reportStorage);
  }
}

// The program's own files, newest first; its temporary files start with a dot.
export function listFiles() {
  const FS = Module.FS;
  return FS.readdir(Folder)
      .filter(name => !name.startsWith('.'))
      .map(name => ({name: name, stat: FS.stat(Folder + '/' + name)}))
      .filter(entry => FS.isFile(entry.stat.mode))
      .sort((a, b) => b.stat.mtime - a.stat.mtime)
      .map(entry => entry.name);
}

export function refreshFileList() {
  const chosen = fileList.value;
  const names = listFiles();
  fileList.replaceChildren(...names.map(name => new Option(name, name)));
  if (names.includes(chosen)) {
    fileList.value = chosen;
  }
  downloadButton.disabled = names.length === 0;
}

function bringFile() {
  const file = fileInput.files[0];
  fileInput.value = '';
  if (!file) {
    return;
  }
  file.arrayBuffer().then(function (bytes) {
    // Kept under its own name: the read dialog finds it in any letter case.
    const name = file.name.replace(/[\/\\]/g, '_');
    Module.FS.writeFile(Folder + '/' + name, new Uint8Array(bytes));
    Module.FS.syncfs(false, reportStorage);
    refreshFileList();
    fileList.value = name;
    canvas.focus();
  });
}

function downloadFile() {
  const name = fileList.value;
  if (!name) {
    return;
  }
  download(new Blob([Module.FS.readFile(Folder + '/' + name)], {type: 'text/plain'}), name);
  canvas.focus();
}

// Offers `blob` to the browser to save as `name`.
export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

export function listenToFiles() {
  // A file dropped anywhere on the picture or its border goes to the program; elsewhere on the
  // page it is refused, rather than opened in place of the page.
  window.addEventListener('dragover', event => {
    event.preventDefault();
    if (event.dataTransfer) {
      event.dataTransfer.dropEffect = frame.contains(event.target) ? 'copy' : 'none';
    }
  });
  window.addEventListener('drop', event => event.preventDefault());
  frame.addEventListener('drop', onDrop);
  bringButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', bringFile);
  downloadButton.addEventListener('click', downloadFile);
}
