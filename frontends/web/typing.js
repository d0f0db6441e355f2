// The typing field: on a touch screen the phone's own keyboard types the program's typed lines
// into a text field, whose every change the program is handed as keys.

import {translate} from './keys.js';
import {WantsTypedLine} from './numbers.js';
import {canvas} from './picture.js';
import {post, ready, wantedInput} from './program.js';

const Backspace = {name: 'Backspace'};

const typing = document.getElementById('typing');
const tabKey = document.querySelector('#strip [data-code="Tab"]');
let typed = ''; // what the typing field has handed the program of the current line

// A touch has been seen, or the pointer is a finger: the phone's keyboard is the only one.
function touched() {
  return document.body.classList.contains('touched') ||
         window.matchMedia('(pointer: coarse)').matches;
}

// The typing field follows the program's typed lines on a touch screen, where the phone's own
// keyboard is the only one, and holds what the program's line holds: when the line ends (Enter,
// Esc, Tab, a line the program refused and asks for again), the field is emptied with it. It
// goes once the program reads no line; the strip's Tab shows meanwhile.
export function followTypedLine() {
  const reading = wantedInput() === WantsTypedLine;
  tabKey.hidden = !(reading && touched());
  if (!reading) {
    stopTyping();
  } else if (typing.hidden && touched()) {
    startTyping();
  } else if (!typing.hidden && programLine() !== typed) {
    typing.value = typed = programLine();
  }
}

// What the program's typed line holds so far.
function programLine() {
  return Module.UTF8ToString(Module._vivarix_web_typed_line());
}

export function startTyping() {
  typing.value = typed = programLine();
  typing.hidden = false;
  typing.focus();
}

function stopTyping() {
  if (typing.hidden) {
    return;
  }
  const focused = document.activeElement === typing;
  typing.hidden = true;
  typing.value = '';
  typed = '';
  if (focused) {
    canvas.focus();
  }
}

// Keys typed next go where they went before: to the typing field while it is shown.
export function focusKeys() {
  (typing.hidden ? canvas : typing).focus();
}

// Whatever the keyboard did to the text (a key, a word it completed or corrected), the program
// is handed the same change: Backspace back to where the texts part, then the new characters.
// Characters the PC has no code for are left out of the field as well.
function onTyped() {
  const text = Array.from(typing.value)
                   .filter(ch => ch.charCodeAt(0) >= 32 && ch.charCodeAt(0) < 127)
                   .join('');
  let same = 0;
  while (same < typed.length && same < text.length && typed[same] === text[same]) {
    ++same;
  }
  if (ready()) {
    for (let i = same; i < typed.length; ++i) {
      post(Backspace);
    }
    for (const ch of text.slice(same)) {
      post({plain: ch.charCodeAt(0)});
    }
  }
  typing.value = text;
  typed = text;
}

// Enter and Esc end the line; other keys that type nothing would only move the field's caret.
// An Android keyboard sends key code 229 and no key name for its keys (translate finds none),
// and the text in an input event; an Enter that ends a composition only ends that.
function onTypingKey(event) {
  if (event.isComposing) {
    return;
  }
  const key = translate(event);
  if (key === null || (key.plain !== undefined && key.plain >= 32) || key.plain === 8) {
    return; // text and Backspace reach the program through the field's input event
  }
  event.preventDefault();
  if (ready()) {
    post(key); // the field follows when the program next waits (followTypedLine)
  }
}

export function listenToTyping() {
  typing.addEventListener('input', onTyped);
  typing.addEventListener('keydown', onTypingKey);
}
