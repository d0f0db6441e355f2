// The keyboard: key presses as the PC keys the program knows, and the page's own shortcuts.

import {FieldRequests} from './numbers.js';
import {savePicture, toggleRecording} from './captures.js';
import {toggleFullscreen} from './picture.js';
import {askForField, post, ready} from './program.js';
import {openAudio} from './sound.js';

// Keys matched by position (KeyboardEvent.code), so that the keyboard layout does not move
// them, by the names the program knows its keys by (as the runner's scripts name them); the
// program posts their codes.
const NamedKeys = {
  Enter: 'Enter', NumpadEnter: 'Enter', Escape: 'Esc', Backspace: 'Backspace', Tab: 'Tab',
  F1: 'F1', F2: 'F2', F3: 'F3', F4: 'F4', F5: 'F5', F6: 'F6', F7: 'F7', F8: 'F8', F9: 'F9',
  F10: 'F10', ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
  Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', Insert: 'Ins', Delete: 'Del',
};
// A keypad key that types no digit (NumLock off) is the PC's cursor block.
const KeypadKeys = {
  Numpad8: 'Up', Numpad2: 'Down', Numpad4: 'Left', Numpad6: 'Right', Numpad7: 'Home',
  Numpad1: 'End', Numpad9: 'PgUp', Numpad3: 'PgDn', Numpad0: 'Ins', NumpadDecimal: 'Del',
};

// The key a key press stands for, by its name or its character code; null for one the PC
// lacks.
export function translate(event) {
  if (event.ctrlKey || event.metaKey) {
    return null;
  }
  if (event.code in NamedKeys) {
    return {name: NamedKeys[event.code]};
  }
  if (event.key.length === 1) {
    // Printable ASCII only: other characters have no PC key code here.
    const code = event.key.charCodeAt(0);
    if (code >= 32 && code < 127 && (!event.altKey || event.getModifierState('AltGraph'))) {
      return {plain: code};
    }
    return null;
  }
  if (event.code in KeypadKeys) {
    return {name: KeypadKeys[event.code]};
  }
  return null;
}

// Undo, redo and reset by the letter the layout puts on the key, as in the window.
function fieldRequest(event) {
  if (!event.ctrlKey || event.altKey || event.metaKey) {
    return null;
  }
  const letter = event.key.toLowerCase();
  if (letter === 'z') {
    return event.shiftKey ? FieldRequests.redo : FieldRequests.undo;
  }
  return {y: FieldRequests.redo, r: FieldRequests.reset}[letter] ?? null;
}

export function onKeyDown(event) {
  // Ctrl+F5 and Ctrl+Alt+F5 as PC emulators have them, Ctrl+Shift+F5 as well, as in the
  // window; never the browser's reload, wherever the focus is.
  if (event.ctrlKey && event.code === 'F5') {
    event.preventDefault();
    (event.shiftKey || event.altKey ? toggleRecording : savePicture)();
    return;
  }
  const target = event.target;
  if (target instanceof HTMLButtonElement || target instanceof HTMLSelectElement ||
      target instanceof HTMLInputElement) {
    return; // the buttons and the typing field keep their own keys
  }
  openAudio();
  if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
    event.preventDefault();
    toggleFullscreen();
    return;
  }
  if (event.ctrlKey && (event.code === 'F11' || event.code === 'F12')) {
    event.preventDefault();
    if (ready()) {
      Module._vivarix_web_change_pace(event.code === 'F12' ? 1 : -1);
    }
    return;
  }
  const request = fieldRequest(event);
  if (request !== null) {
    event.preventDefault(); // the browser's own undo, redo and reload
    askForField(request);
    return;
  }
  const key = translate(event);
  if (key === null) {
    return;
  }
  event.preventDefault(); // no scrolling, no page shortcuts for the program's keys
  if (ready()) {
    post(key);
  }
}
