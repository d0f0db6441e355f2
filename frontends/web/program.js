// The program as the page runs it: how it waits and is woken, what the page posts to it (keys,
// field requests), and its state as the browser test reads it.

import {WaitDelay, WaitFrame, WaitKey, WaitTurn} from './numbers.js';
import {tone} from './sound.js';

// A frame is taken at most every 3/4 of a 60 Hz frame, so that a faster display does not
// run the field faster.
const MinFrameGapMs = 0.75 * 1000 / 60;

const endedLine = document.getElementById('ended');

// What the browser test reads: 'loading', then 'running', 'reading' (waiting for a key: a
// read, or key tests that find the program at rest), 'waiting' (for a frame or a delay) and
// 'ended'; when the program first waited, which is when the title page shows; how many
// dropped files, pasted texts and keys the program has been handed; how many pictures it has
// shown; and which build of the program the page loaded. The page's other parts add what the
// program calls (page.js).
export const page = {
  state: 'loading',
  build: null,
  firstWaitMs: null,
  exitCode: null,
  filesDropped: 0,
  pastes: 0,
  keysPosted: 0,
  picturesShown: 0,
};

let keyWake = null; // wakes the program waiting for a key
let lastFrameMs = -Infinity;
let ended = false;
let whenReading = () => {};
let started = null;
// Settles when the program first waits for a key, ready for what the page hands it.
export const whenStarted = new Promise(resolve => {
  started = resolve;
});

// What the page does each time the program starts to wait for a key.
export function onReading(callback) {
  whenReading = callback;
}

export function wait(kind, delayMs, wakeUp) {
  if (page.firstWaitMs === null) {
    page.firstWaitMs = performance.now();
  }
  const wake = function () {
    page.state = 'running';
    wakeUp();
  };
  if (kind === WaitKey) {
    page.state = 'reading';
    keyWake = wake;
    whenReading();
    started();
  } else if (kind === WaitFrame) {
    page.state = 'waiting';
    requestAnimationFrame(function next(now) {
      if (now - lastFrameMs < MinFrameGapMs) {
        requestAnimationFrame(next);
        return;
      }
      lastFrameMs = now;
      wake();
    });
  } else if (kind === WaitTurn) {
    // A message comes back at once, without the clamping of timers.
    const channel = new MessageChannel();
    channel.port1.onmessage = wake;
    channel.port2.postMessage(null);
  } else if (kind === WaitDelay) {
    page.state = 'waiting';
    setTimeout(wake, delayMs);
  }
}

export function endProgram(exitCode) {
  ended = true;
  page.exitCode = exitCode;
  page.state = 'ended';
  tone(0);
  endedLine.hidden = false;
}

// Start again, after Quit: the program anew from its title page, in the same page, over the
// same folder.
export function startAgain() {
  if (!ended) {
    return;
  }
  ended = false;
  page.exitCode = null;
  page.state = 'running';
  endedLine.hidden = true;
  Module._main(0, 0);
}

export function hasEnded() {
  return ended;
}

export function ready() {
  return !ended && page.state !== 'loading';
}

// What the program waits for: WantsKey, WantsAnyKey or WantsTypedLine (numbers.js).
export function wantedInput() {
  return Module._vivarix_web_wanted_input();
}

// A key by its name ({name: 'F1'}) or its character code ({plain: 32}).
export function post(key) {
  ++page.keysPosted;
  if (key.plain !== undefined) {
    Module._vivarix_web_post_key(key.plain);
  } else {
    // The name's ASCII letters, then a 0.
    const name = new TextEncoder().encode(key.name + '\0');
    withBytes(name, at => Module._vivarix_web_post_named_key(at));
  }
  wakeForInput();
}

// Wakes the program if it waits for a key: a key, a dropped file or a field request has been
// posted.
export function wakeForInput() {
  if (keyWake !== null) {
    const wake = keyWake;
    keyWake = null;
    page.state = 'running';
    setTimeout(wake, 0); // the key handler returns first
  }
}

// Calls `use` with the address of a copy of `bytes` in the program's memory, freed after.
export function withBytes(bytes, use) {
  const at = Module._malloc(Math.max(1, bytes.length));
  Module.HEAPU8.set(bytes, at);
  try {
    use(at);
  } finally {
    Module._free(at);
  }
}

// Undo, redo or reset, by its number in FieldRequests (numbers.js).
export function askForField(request) {
  if (ready()) {
    Module._vivarix_web_request_field(request);
    wakeForInput();
  }
}
