// The page around the program: the canvas, the keyboard, taps and the strip of keys, files
// dropped on it, the speaker, the program's folder in the browser's storage, the two file
// buttons, the help line and the worker that keeps the page for offline visits. It loads the
// program, which finds the Module set up here: vivarix-web.js, built with WebAssembly SIMD, where
// the browser has it, else vivarix-web-scalar.js.
'use strict';

(function () {
  // The program's current folder, kept in IndexedDB across visits: the program's saves end with
  // an fsync, which emscripten answers by copying the folder into IndexedDB, so only files the
  // page itself writes need a sync of their own. The collection is read from /collection,
  // packed with the program.
  const Folder = '/vivarix';

  // How the program asks to be woken (WaitKind in web_page.cpp).
  const WaitKey = 0;
  const WaitFrame = 1;
  const WaitTurn = 2;
  const WaitDelay = 3;

  // What the program waits for (WebPage::Wanted in web_page.h).
  const WantsAnyKey = 1;
  const WantsTypedLine = 2;

  // The key a tap presses where the program waits for any key and the tap names none: Enter,
  // which the pages that wait for any key take, and which the one menu that tests for a key
  // before it reads its first (the Color menu) ignores.
  const AnyKey = {name: 'Enter'};
  const Backspace = {name: 'Backspace'};

  // How far a tap may miss the text it means, in CSS pixels: a fingertip, or a mouse pointer.
  const FingerReachPx = 12;
  const PointerReachPx = 3;

  // The names of the program's temporary files (the save's file written whole before it is
  // renamed, platform/pc/files.cpp): a save cut short by a reload leaves one behind.
  const TemporaryPrefix = '.vivarix-';

  // A frame is taken at most every 3/4 of a 60 Hz frame, so that a faster display does not
  // run the field faster.
  const MinFrameGapMs = 0.75 * 1000 / 60;

  // What the page reads of a dropped file: one byte more than a pattern file may hold
  // (MaxTextFileBytes in files.h), enough for the program to refuse a larger one as too large.
  const MaxDroppedBytes = (1 << 20) + 1;

  // The picture takes 4:3 of the space, framed by a border of 1/30 of its height on every side.
  const BorderParts = 30;
  const UnitsWide = 4 * BorderParts + 2 * 3;
  const UnitsHigh = 3 * BorderParts + 2 * 3;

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

  const frame = document.getElementById('frame');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const endedLine = document.getElementById('ended');
  const fileInput = document.getElementById('file-input');
  const bringButton = document.getElementById('bring');
  const downloadButton = document.getElementById('download');
  const fileList = document.getElementById('files');
  const statusLine = document.getElementById('status');
  const typing = document.getElementById('typing');
  const strip = document.getElementById('strip');
  const help = document.getElementById('help');
  const helpToggle = document.getElementById('help-toggle');
  const themeColor = document.querySelector('meta[name="theme-color"]');

  // The picture at one canvas pixel per screen pixel; drawn blown up onto the visible canvas.
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d');
  let sourceImage = null;
  let hasPicture = false;

  let keyWake = null;      // wakes the program waiting for a key
  let lastFrameMs = -Infinity;
  let audio = null;        // opened at the first key: browsers allow sound only after one
  let oscillator = null;
  let ended = false;
  let typed = ''; // what the typing field has handed the program of the current line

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

  // What the browser test reads: 'loading', then 'running', 'reading' (waiting for a key: a
  // read, or key tests that find the program at rest), 'waiting' (for a frame or a delay) and
  // 'ended'; when the program first waited, which is when the title page shows; how many
  // dropped files the program has been handed; how many pictures it has shown; and which build
  // of the program the page loaded.
  const page = {
    state: 'loading',
    build: WebAssembly.validate(SimdProbe) ? 'simd' : 'scalar',
    firstWaitMs: null,
    exitCode: null,
    filesDropped: 0,
    picturesShown: 0,

    wait(kind, delayMs, wakeUp) {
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
        refreshFileList(); // the program may have written a file since it last waited
        followTypedLine();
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
    },

    showPicture(rgba, width, height, border) {
      if (sourceImage === null || sourceImage.width !== width || sourceImage.height !== height) {
        source.width = width;
        source.height = height;
        sourceImage = new ImageData(width, height);
      }
      sourceImage.data.set(rgba);
      sourceContext.putImageData(sourceImage, 0, 0);
      const borderColor = '#' + border.toString(16).padStart(6, '0');
      frame.style.backgroundColor = borderColor;
      themeColor.content = borderColor;
      hasPicture = true;
      page.picturesShown += 1;
      drawPicture();
    },

    tone(freqHz) {
      if (audio === null) {
        return;
      }
      if (oscillator !== null) {
        oscillator.stop();
        oscillator.disconnect();
        oscillator = null;
      }
      if (freqHz === 0) {
        audio.suspend(); // a silent speaker costs nothing
        return;
      }
      oscillator = audio.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = freqHz;
      const gain = audio.createGain();
      gain.gain.value = 0.09;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start();
      audio.resume();
    },

    showTitle(title) {
      document.title = title;
    },

    showStatus(status) {
      statusLine.textContent = status;
    },

    ended(exitCode) {
      ended = true;
      page.exitCode = exitCode;
      page.state = 'ended';
      page.tone(0);
      endedLine.hidden = false;
    },

    // For the browser test: the files of the program's folder, newest first, and a copy of the
    // 16384 bytes of display memory.
    files() {
      return listFiles();
    },

    displayMemory() {
      const at = Module._vivarix_web_display_memory();
      return Array.from(Module.HEAPU8.subarray(at, at + 16384));
    },
  };

  // The largest 4:3 picture with its border that fits the frame, centred; the canvas holds the
  // picture blown up by whole factors with nearest neighbour, so that its pixels stay crisp, and
  // the browser's smooth stretch to the final size only blends the seams between them.
  function drawPicture() {
    const unit = Math.min(frame.clientWidth / UnitsWide, frame.clientHeight / UnitsHigh);
    const width = unit * 4 * BorderParts;
    const height = unit * 3 * BorderParts;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    if (!hasPicture) {
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    const wide = source.width * Math.max(1, Math.floor(width * ratio / source.width));
    const high = source.height * Math.max(1, Math.floor(height * ratio / source.height));
    if (canvas.width !== wide || canvas.height !== high) {
      canvas.width = wide;
      canvas.height = high;
    }
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, wide, high);
  }

  function post(key) {
    if (key.plain !== undefined) {
      Module._vivarix_web_post_key(key.plain);
    } else {
      // The name's ASCII letters, then a 0.
      const at = Module._malloc(key.name.length + 1);
      for (let i = 0; i < key.name.length; ++i) {
        Module.HEAPU8[at + i] = key.name.charCodeAt(i);
      }
      Module.HEAPU8[at + key.name.length] = 0;
      Module._vivarix_web_post_named_key(at);
      Module._free(at);
    }
    wakeForInput();
  }

  // Wakes the program if it waits for a key: a key, a dropped file or a field request has been
  // posted.
  function wakeForInput() {
    if (keyWake !== null) {
      const wake = keyWake;
      keyWake = null;
      page.state = 'running';
      setTimeout(wake, 0); // the key handler returns first
    }
  }

  // The key a key press stands for, by its name or its character code; null for one the PC
  // lacks.
  function translate(event) {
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

  // Undo, redo and reset by the letter the layout puts on the key, as in the window; the numbers
  // are vivarix_web_request_field's.
  function fieldRequest(event) {
    if (!event.ctrlKey || event.altKey || event.metaKey) {
      return null;
    }
    const letter = event.key.toLowerCase();
    if (letter === 'z') {
      return event.shiftKey ? 1 : 0;
    }
    return {y: 1, r: 2}[letter] ?? null;
  }

  function openAudio() {
    if (audio === null && window.AudioContext) {
      audio = new AudioContext();
      audio.suspend();
    }
  }

  function ready() {
    return !ended && page.state !== 'loading';
  }

  // ---- Taps, the strip of keys and the typing field ----

  function touched() {
    return document.body.classList.contains('touched') ||
           window.matchMedia('(pointer: coarse)').matches;
  }

  // A tap on a key's name or its word presses that key; elsewhere, where the program waits for
  // any key, it presses one; on a typed line it opens the keyboard.
  function onTap(event) {
    openAudio();
    if (!ready()) {
      return;
    }
    const wanted = Module._vivarix_web_wanted_input();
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

  function onStripKey(button) {
    openAudio();
    if (button.dataset.request !== undefined) {
      askForField(Number(button.dataset.request));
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
    (typing.hidden ? canvas : typing).focus(); // keys typed next go where they went before
  }

  // The typing field follows the program's typed lines on a touch screen, where the phone's own
  // keyboard is the only one; it goes once the line has ended.
  function followTypedLine() {
    if (Module._vivarix_web_wanted_input() !== WantsTypedLine) {
      stopTyping();
    } else if (typing.hidden && touched()) {
      startTyping();
    }
  }

  function startTyping() {
    typing.value = '';
    typed = '';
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
      post(key);
    }
    if (key.plain === 13 || key.plain === 27) {
      typing.value = '';
      typed = '';
    }
  }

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

  function askForField(request) {
    if (ready()) {
      Module._vivarix_web_request_field(request);
      wakeForInput();
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (frame.requestFullscreen) {
      frame.requestFullscreen();
    }
  }

  function onKeyDown(event) {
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

  // ---- Files dropped on the canvas ----

  // Hands the program a dropped file as the window hands it one: by the file's own name, which
  // chooses the format and names the file in a refusal; null bytes for a file that could not be
  // read, which the program refuses as the window's program refuses a path it cannot read.
  function handDroppedFile(name, bytes) {
    const nameBytes = new TextEncoder().encode(name);
    const length = bytes === null ? 0 : bytes.length;
    const at = Module._malloc(nameBytes.length + 1 + length);
    const heap = Module.HEAPU8;
    heap.set(nameBytes, at);
    heap[at + nameBytes.length] = 0;
    if (bytes !== null) {
      heap.set(bytes, at + nameBytes.length + 1);
    }
    Module._vivarix_web_drop_file(at, at + nameBytes.length + 1, bytes === null ? -1 : length);
    Module._free(at);
    ++page.filesDropped;
    wakeForInput();
  }

  // Every file of a drop, in order, as the window takes them.
  function onDrop(event) {
    event.preventDefault(); // the browser would open the file in place of the page
    if (!ready()) {
      return;
    }
    let handed = Promise.resolve();
    for (const file of Array.from(event.dataTransfer.files)) {
      // A folder, or a file gone since, cannot be read: it is refused, and the files after it
      // still go. A slice of a file gone since reads as empty, where reading the whole fails.
      handed = handed.then(() => file.slice(0, MaxDroppedBytes).arrayBuffer())
                   .then(bytes => bytes.byteLength > 0 ? bytes : file.arrayBuffer())
                   .then(bytes => new Uint8Array(bytes), () => null)
                   .then(bytes => {
                     if (!ended) {
                       handDroppedFile(file.name, bytes);
                     }
                   });
    }
    canvas.focus();
  }

  // ---- The program's folder ----

  function reportStorage(error) {
    if (error) {
      console.warn('VIVARIX: the browser\'s storage failed:', error);
    }
  }

  function mountFolder() {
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
  function listFiles() {
    const FS = Module.FS;
    return FS.readdir(Folder)
        .filter(name => !name.startsWith('.'))
        .map(name => ({name: name, stat: FS.stat(Folder + '/' + name)}))
        .filter(entry => FS.isFile(entry.stat.mode))
        .sort((a, b) => b.stat.mtime - a.stat.mtime)
        .map(entry => entry.name);
  }

  function refreshFileList() {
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
    const bytes = Module.FS.readFile(Folder + '/' + name);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    canvas.focus();
  }

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', drawPicture);
  document.addEventListener('fullscreenchange', drawPicture);
  canvas.addEventListener('mousedown', () => canvas.focus());
  canvas.addEventListener('click', onTap);
  window.addEventListener('touchstart', () => document.body.classList.add('touched'),
                          {passive: true, once: true});
  for (const button of strip.querySelectorAll('button')) {
    button.addEventListener('click', () => onStripKey(button));
  }
  typing.addEventListener('input', onTyped);
  typing.addEventListener('keydown', onTypingKey);
  helpToggle.addEventListener('click', toggleHelp);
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

  window.vivarix = page;
  window.Module = {
    vivarixPage: page,
    preRun: [mountFolder],
    onRuntimeInitialized: function () {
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
})();
