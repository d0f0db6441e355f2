// Taps on the picture and the strip of keys below it, for a screen without a keyboard.

import {translate} from './keys.js';
import {FieldRequests, WantsAnyKey, WantsTypedLine} from './numbers.js';
import {canvas} from './picture.js';
import {askForField, post, ready, wakeForInput, wantedInput} from './program.js';
import {openAudio} from './sound.js';
import {focusKeys, startTyping} from './typing.js';

// The key a tap presses where the program waits for any key and the tap names none: Enter,
// which the pages that wait for any key take, and which the one menu that tests for a key
// before it reads its first (the Color menu) ignores.
const AnyKey = {name: 'Enter'};

// How far a tap may miss the text it means, in CSS pixels: a fingertip, or a mouse pointer.
const FingerReachPx = 12;
const PointerReachPx = 3;

const strip = document.getElementById('strip');

// A tap on a key's name or its word presses that key; elsewhere, where the program waits for
// any key, it presses one; on a typed line it opens the keyboard.
function onTap(event) {
  openAudio();
  if (!ready()) {
    return;
  }
  const wanted = wantedInput();
  if (wanted === WantsTypedLine) {
    startTyping();
    return;
  }
  const box = canvas.getBoundingClientRect();
  const reach = event.pointerType === 'mouse' ? PointerReachPx : FingerReachPx;
  if (Module._vivarix_web_tap(
      (event.clientX - box.left) / box.width, (event.clientY - box.top) / box.height,
      reach / box.width, reach / box.height)) {
    wakeForInput();
  } else if (wanted === WantsAnyKey) {
    post(AnyKey);
  }
}

// A strip key is a PC key (data-code, and data-key for one that types) or a field request
// (data-request, by its name in FieldRequests).
function onStripKey(button) {
  openAudio();
  if (button.dataset.request !== undefined) {
    askForField(FieldRequests[button.dataset.request]);
    canvas.focus();
    return;
  }
  const key = translate({
    code: button.dataset.code, key: button.dataset.key || '', ctrlKey: false, metaKey: false,
    altKey: false, getModifierState: () => false,
  });
  if (ready()) {
    post(key);
  }
  focusKeys();
}

export function listenToTaps() {
  canvas.addEventListener('mousedown', () => canvas.focus());
  canvas.addEventListener('click', onTap);
  window.addEventListener('touchstart', () => document.body.classList.add('touched'),
                          {passive: true, once: true});
  for (const button of strip.querySelectorAll('button')) {
    button.addEventListener('click', () => onStripKey(button));
  }
}
