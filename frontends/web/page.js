// The page around the program, and what starts it: the parts (the picture, the speaker, the
// keyboard, taps and the strip of keys, the typing field, the files, the title and the status
// line, the clipboard, pictures and recordings, links and sharing) wired to the page, the help
// line, and the worker that keeps the page for offline visits. It loads the program, which finds
// the Module set up here: vivarix-web.js, built with WebAssembly SIMD, where the browser has it,
// else vivarix-web-scalar.js. The numbers the parts share with the program come from numbers.js,
// written from the program's own constants as the page is built.

import {listenToCaptures, recorded, takePicture} from './captures.js';
import {clipboardText, listenToClipboard} from './clipboard.js';
import {listFiles, listenToFiles, mountFolder, refreshFileList} from './files.js';
import {onKeyDown} from './keys.js';
import {DisplayMemoryBytes} from './numbers.js';
import {canvas, drawPicture, showPicture} from './picture.js';
import {listenForPatterns, startFromLink} from './links.js';
import {endProgram, onReading, page, startAgain, wait} from './program.js';
import {listenToShare} from './share.js';
import {tone} from './sound.js';
import {showNotice, showStatus, showTitle} from './status.js';
import {listenToTaps} from './touch.js';
import {followTypedLine, listenToTyping} from './typing.js';

// A module of one function that uses i8x16.swizzle: it validates where the browser has
// WebAssembly SIMD.
const SimdProbe = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // the header
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,       // types: () -> v128
  0x03, 0x02, 0x01, 0x00,                         // functions: one of type 0
  0x0a, 0x0e, 0x01, 0x0c, 0x00,                   // code: one body, no locals
  0x41, 0x00, 0xfd, 0x0f,                         // i32.const 0, i8x16.splat
  0x41, 0x00, 0xfd, 0x0f,                         // i32.const 0, i8x16.splat
  0xfd, 0x0e, 0x0b,                               // i8x16.swizzle, end
]);

const help = document.getElementById('help');
const helpToggle = document.getElementById('help-toggle');

// What the program calls (library.js), and for the browser test the files of the program's
// folder, newest first, and a copy of the display memory.
Object.assign(page, {
  build: WebAssembly.validate(SimdProbe) ? 'simd' : 'scalar',
  wait,
  showPicture,
  tone,
  showTitle,
  showStatus,
  showNotice,
  clipboardText,
  savePicture: takePicture,
  recorded,
  ended: endProgram,
  files: listFiles,
  displayMemory() {
    const at = Module._vivarix_web_display_memory();
    return Array.from(Module.HEAPU8.subarray(at, at + DisplayMemoryBytes));
  },
});

onReading(() => {
  refreshFileList(); // the program may have written a file since it last waited
  followTypedLine();
});

function showHelp(shown) {
  help.hidden = !shown;
  helpToggle.textContent = shown ? 'Hide help' : 'Help';
  helpToggle.setAttribute('aria-expanded', String(shown));
  drawPicture();
}

function toggleHelp() {
  const shown = help.hidden;
  try {
    localStorage.setItem('vivarix-help', shown ? 'shown' : 'hidden');
  } catch (error) {
    // storage refused: the choice holds for this visit
  }
  showHelp(shown);
}

window.addEventListener('keydown', onKeyDown);
window.addEventListener('resize', drawPicture);
document.addEventListener('fullscreenchange', drawPicture);
listenToTaps();
listenToTyping();
helpToggle.addEventListener('click', toggleHelp);
document.getElementById('again').addEventListener('click', () => {
  startAgain();
  canvas.focus();
});
listenToFiles();
listenToClipboard();
listenToCaptures();
listenToShare();
listenForPatterns();

window.vivarix = page;
window.Module = {
  vivarixPage: page,
  preRun: [mountFolder],
  onRuntimeInitialized: function () {
    startFromLink(); // before main, which takes it
    page.state = 'running';
    refreshFileList();
  },
  print: text => console.log(text),
  printErr: text => console.warn(text),
};
try {
  showHelp(localStorage.getItem('vivarix-help') !== 'hidden');
} catch (error) {
  showHelp(true);
}
// Keeps the page's files for visits without the network; a page opened from a file has none.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('service-worker.js')
      .catch(error => console.warn('VIVARIX: no offline copy:', error));
}
const program = document.createElement('script');
program.src = page.build === 'simd' ? 'vivarix-web.js' : 'vivarix-web-scalar.js';
document.body.appendChild(program);
canvas.focus();
