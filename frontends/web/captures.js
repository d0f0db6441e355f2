// Pictures and recordings: Ctrl+F5 or the Picture button downloads the screen as the window's
// Ctrl+F5 saves it, the 4:3 picture of 1280 x 960 as a PNG file; Ctrl+Shift+F5 (or Ctrl+Alt+F5)
// or the Record button starts and stops an animated GIF of what the page shows, made by the
// program's own recorder and downloaded when it stops. The last of each is kept for Share.

import {download} from './files.js';
import {canvas} from './picture.js';
import {ready} from './program.js';
import {showNotice} from './status.js';

const recordButton = document.getElementById('record');

// The last picture made ({canvas, name}) and the last recording saved (a File).
let made = null;
let lastRecording = null;

// The program's 4:3 picture (library.js): indexes into its colours, 0x00RRGGBB.
export function takePicture(indexes, width, height, colors, name) {
  const image = new ImageData(width, height);
  const rgba = new Uint32Array(image.data.buffer);
  // 0x00RRGGBB to the bytes R, G, B, A of a little-endian word.
  const palette = Array.from(colors, rgb => (0xff000000 | (rgb & 0xff) << 16 | (rgb & 0xff00) |
                                             (rgb >> 16 & 0xff)) >>> 0);
  for (let i = 0; i < indexes.length; ++i) {
    rgba[i] = palette[indexes[i]];
  }
  const picture = document.createElement('canvas');
  picture.width = width;
  picture.height = height;
  picture.getContext('2d').putImageData(image, 0, 0);
  made = {canvas: picture, name};
}

// The screen as it stands, as a PNG file named as the window names its pictures.
export function pictureFile() {
  made = null;
  Module._vivarix_web_picture(); // hands takePicture the picture before it returns
  const {canvas: picture, name} = made;
  return new Promise(resolve => picture.toBlob(resolve, 'image/png'))
      .then(blob => new File([blob], name, {type: 'image/png'}));
}

export function savePicture() {
  if (ready()) {
    pictureFile().then(file => {
      download(file, file.name);
      showNotice('saved ' + file.name);
    });
  }
}

export function toggleRecording() {
  if (ready()) {
    Module._vivarix_web_record();
    recordButton.setAttribute('aria-pressed', String(Module._vivarix_web_recording() !== 0));
  }
}

// A recording ended (library.js): the file at `path` in the program's memory, downloaded and
// removed; none when it could not be saved, which `notice` says.
export function recorded(path, notice) {
  recordButton.setAttribute('aria-pressed', 'false');
  if (path !== '') {
    const name = path.slice(path.lastIndexOf('/') + 1);
    lastRecording = new File([Module.FS.readFile(path)], name, {type: 'image/gif'});
    Module.FS.unlink(path);
    download(lastRecording, name);
  }
  showNotice(notice);
}

export function lastRecordingFile() {
  return lastRecording;
}

export function listenToCaptures() {
  document.getElementById('picture').addEventListener('click', () => {
    canvas.focus();
    savePicture();
  });
  recordButton.addEventListener('click', () => {
    canvas.focus();
    toggleRecording();
  });
}
