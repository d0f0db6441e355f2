// Taps on the picture and the strip of keys below it, for a screen without a keyboard.

import {translate} from './keys.js';
import {FieldRequests, WantsAnyKey, WantsTypedLine} from './numbers.js';
import {canvas} from './picture.js';
import {askForField, page, post, ready, wakeForInput, wantedInput} from './program.js';
import {openAudio} from './sound.js';
import {focusKeys, startTyping} from './typing.js';

// The key a tap presses where the program waits for any key and the tap names none: Enter,
// which the pages that wait for any key take, and which the one menu that tests for a key
// before it reads its first (the Color menu) ignores.
const AnyKey = {name: 'Enter'};

// A strip key held down repeats as a held PC key does: after half a second, ten times a second.
const RepeatDelayMs = 500;
const RepeatGapMs = 100;

// How far a tap may miss the text it means, in CSS pixels: a fingertip, or a mouse pointer.
const FingerReachPx = 12;
const PointerReachPx = 3;

const strip = document.getElementById('strip');
let repeating = null; // the timer of the strip key held down

// A tap on a key's name or its word presses that key; elsewhere, where the program waits for
// any key, it presses one; on a typed line it opens the keyboard. Where the program takes taps
// (the Edit menu's field, a pattern's box), a tap that names no key is handed to it.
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

// A press on a strip key presses it at once, and again while it is held; a repeat waits while
// the program is busy with the last one, so that no presses pile up behind the finger.
function holdStripKey(button, event) {
  if (event.button !== 0) {
    return;
  }
  event.preventDefault(); // the typing field keeps the focus, and the phone its keyboard
  releaseStripKey();
  onStripKey(button);
  const again = () => {
    repeating = setTimeout(again, RepeatGapMs);
    if (page.state === 'reading') {
      onStripKey(button);
    }
  };
  repeating = setTimeout(again, RepeatDelayMs);
}

function releaseStripKey() {
  clearTimeout(repeating);
  repeating = null;
}

export function listenToTaps() {
  canvas.addEventListener('mousedown', () => canvas.focus());
  canvas.addEventListener('click', onTap);
  window.addEventListener('touchstart', () => document.body.classList.add('touched'),
                          {passive: true, once: true});
  for (const button of strip.querySelectorAll('button')) {
    button.addEventListener('pointerdown', event => holdStripKey(button, event));
    // A click of the pointer was its press; one from the keyboard (Enter, Space) is its own.
    button.addEventListener('click', event => event.detail === 0 && onStripKey(button));
  }
  for (const type of ['pointerup', 'pointercancel', 'blur']) {
    window.addEventListener(type, releaseStripKey);
  }
  strip.addEventListener('contextmenu', event => event.preventDefault()); // a long press
}
