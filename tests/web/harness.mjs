// What the page's tests share: the runner's dumps for a key script, the page served from its
// build folder, Chromium started on it, key scripts typed at the page as a person would, and
// display memory compared with the runner's.
//
//   node NAME_test.mjs PAGE_FOLDER PATH/TO/vivarix-headless
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

export const [pageFolder, headless] = process.argv.slice(2);
if (!pageFolder || !headless) {
  console.error('usage: node NAME_test.mjs PAGE_FOLDER PATH/TO/vivarix-headless');
  process.exit(2);
}

export const repeat = (key, n) => key.repeat(n);

// The keypad's keys with NumLock off: KeyboardEvent code and key, and the Windows key code.
export const KeypadKeys = {
  up: ['Numpad8', 'ArrowUp', 38], down: ['Numpad2', 'ArrowDown', 40],
  left: ['Numpad4', 'ArrowLeft', 37], right: ['Numpad6', 'ArrowRight', 39],
  home: ['Numpad7', 'Home', 36], end: ['Numpad1', 'End', 35], pgup: ['Numpad9', 'PageUp', 33],
  pgdn: ['Numpad3', 'PageDown', 34], ins: ['Numpad0', 'Insert', 45],
  del: ['NumpadDecimal', 'Delete', 46], enter: ['NumpadEnter', 'Enter', 13],
};

export const PressNames = {
  enter: 'Enter', esc: 'Escape', tab: 'Tab', backspace: 'Backspace', space: 'Space',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home',
  end: 'End', pgup: 'PageUp', pgdn: 'PageDown', ins: 'Insert', del: 'Delete',
  undo: 'Control+z', redo: 'Control+Shift+Z', reset: 'Control+r',
};

// The runner's script for a step's keys: the page's keypad keys are the runner's keys of the
// same names, a drop of several files is several drops, and Ctrl with a letter types nothing.
export function runnerKeys(keys) {
  return keys.replace(/\{kp (\w+)\}/g, '{$1}')
      .replace(/\{drop ([^}]+)\}/g, (_, names) => names.split(' ').map(n => `{drop ${n}}`).join(''))
      .replace(/\{ctrl \w\}/g, '');
}

// The script's keys as Playwright key names, its drops as {drop: [NAME, ...]}, the keypad's keys
// as {keypad: [code, key, key code]}.
export function pressesOf(keys) {
  const presses = [];
  for (let i = 0; i < keys.length; ++i) {
    if (keys[i] === '{') {
      const close = keys.indexOf('}', i);
      const item = keys.slice(i + 1, close);
      const name = item.toLowerCase();
      i = close;
      if (name.startsWith('drop ')) {
        presses.push({drop: item.slice('drop '.length).split(' ')});
        continue;
      }
      if (name.startsWith('kp ')) {
        presses.push({keypad: KeypadKeys[name.slice('kp '.length)]});
        continue;
      }
      if (name.startsWith('ctrl ')) {
        presses.push('Control+' + name.slice('ctrl '.length));
        continue;
      }
      presses.push(/^f([1-9]|10)$/.test(name) ? name.toUpperCase() : PressNames[name]);
    } else {
      presses.push(keys[i] === ' ' ? 'Space' : keys[i]);
    }
  }
  assert.ok(presses.every(p => p !== undefined && p.keypad !== null &&
                              (typeof p !== 'object' || !('keypad' in p) || p.keypad !== undefined)),
            `a key name the test lacks in ${keys}`);
  return presses;
}

// The runner's dumps after each step, made in `folder`, where its drops find their files; the
// runner started with the pattern file `start` if one is given.
export function runnerDumps(steps, folder, start) {
  let script = '';
  steps.forEach((step, i) => {
    script += runnerKeys(step.keys) + `{dump ${path.join(folder, `dump-${i}.bin`)}}`;
  });
  runScript(script, folder, start);
  return steps.map((_, i) => [...fs.readFileSync(path.join(folder, `dump-${i}.bin`))]);
}

// Runs the runner's `script` in `folder` until the script runs out, started with `start`.
export function runScript(script, folder, start) {
  try {
    execFileSync(headless, [...(start ? [start] : []), '--keys', script, '--dir', folder],
                 {stdio: 'pipe', cwd: folder});
  } catch (ended) {
    assert.equal(ended.status, 3, `the runner ended with ${ended.status}: ${ended.stderr}`);
  }
}

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// The network as the page sees it: `down` takes the server away, as a lost connection would;
// `instead` holds files served in place of the built ones, by path.
export const network = {down: false, instead: new Map()};

export function servePage() {
  const server = http.createServer((request, response) => {
    if (network.down) {
      request.socket.destroy();
      return;
    }
    const name = new URL(request.url, 'http://localhost').pathname;
    if (network.instead.has(name)) {
      response.writeHead(200, {'Content-Type': contentTypes[path.extname(name)]});
      response.end(network.instead.get(name));
      return;
    }
    const file = path.join(pageFolder, name === '/' ? 'index.html' : path.normalize(name));
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      const type = contentTypes[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, {'Content-Type': type});
      response.end(body);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export function findChromium() {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) {
        return file;
      }
    }
  }
  throw new Error('no chromium on PATH');
}

// The page served, Chromium started and a scratch folder made: what `stop` ends.
export async function start() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vivarix-web-'));
  const server = await servePage();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {scratch, server, url, browser};
}

export async function stop({scratch, server, browser} = {}) {
  await browser?.close();
  server?.close();
  if (scratch) {
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

// The page's script errors and failed loads, gathered into `errors`.
export function watchErrors(page, errors) {
  page.on('pageerror', error => errors.push(String(error)));
  page.on('response', response => {
    if (response.status() >= 400) {
      errors.push(`${response.status()} for ${response.url()}`);
    }
  });
}

export async function waitForReading(where) {
  await where.waitForFunction(() => window.vivarix.state === 'reading', null, {timeout: 30000});
}

export async function openPage(page, url) {
  await page.goto(url);
  // The title page tests for a key in a loop; at rest, the page waits for a key.
  await waitForReading(page);
}

// Drops files of `folder` on the canvas together as a person would, through the drag events a
// browser sends, and waits until the program has them all and waits for a key again. The
// browser's File objects stand for the files on disk (as a file input makes them), so a name
// not in the folder is made for the drop and removed before the page reads it.
export async function dropFiles(page, folder, names) {
  const handed = await page.evaluate(() => window.vivarix.filesDropped);
  const gone = names.filter(name => !fs.existsSync(path.join(folder, name)));
  for (const name of gone) {
    fs.writeFileSync(path.join(folder, name), 'gone before the page reads it\n');
  }
  await page.evaluate(() => {
    if (!document.getElementById('test-files')) {
      const input = document.createElement('input');
      input.type = 'file';
      input.multiple = true;
      input.id = 'test-files';
      input.hidden = true;
      document.body.append(input);
    }
  });
  await page.setInputFiles('#test-files', names.map(name => path.join(folder, name)));
  for (const name of gone) {
    fs.unlinkSync(path.join(folder, name));
  }
  const kept = await page.evaluate(() => {
    const data = new DataTransfer();
    for (const file of document.getElementById('test-files').files) {
      data.items.add(file);
    }
    const canvas = document.getElementById('screen');
    let kept = true;
    for (const type of ['dragenter', 'dragover', 'drop']) {
      const event = new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true});
      kept = canvas.dispatchEvent(event) && kept;
    }
    return kept;
  });
  assert.equal(kept, false, `the browser's own handling of dropping ${names} was left on`);
  await page.waitForFunction(count => window.vivarix.filesDropped === count &&
                                 window.vivarix.state === 'reading',
                             handed + names.length, {timeout: 30000});
}

// A key of the keypad as the keyboard sends it with NumLock off.
async function pressKeypad(page, [code, key, keyCode]) {
  const session = await page.context().newCDPSession(page);
  for (const type of ['rawKeyDown', 'keyUp']) {
    await session.send('Input.dispatchKeyEvent',
                       {type, code, key, windowsVirtualKeyCode: keyCode, location: 3});
  }
  await session.detach();
}

// Types each key once the program waits for one, as the runner does, and reads display memory
// when the program waits again after the step's last key. Drops take their files from `folder`.
export async function typeSteps(page, steps, folder) {
  const memories = [];
  for (const step of steps) {
    for (const press of step.presses ?? pressesOf(step.keys)) {
      if (press.drop !== undefined) {
        await dropFiles(page, folder, press.drop);
        continue;
      }
      if (press.clipboard !== undefined) { // what the clipboard holds for the presses after it
        await page.evaluate(text => navigator.clipboard.writeText(text), press.clipboard);
        continue;
      }
      if (press.pastes !== undefined) { // until the page has handed the program that many
        await page.waitForFunction(count => window.vivarix.pastes === count, press.pastes);
        await waitForReading(page);
        continue;
      }
      if (press.keypad !== undefined) {
        await pressKeypad(page, press.keypad);
      } else if (press.button !== undefined) {
        await page.getByRole('button', {name: press.button, exact: true}).click();
      } else {
        await page.keyboard.press(press);
      }
      await waitForReading(page);
    }
    memories.push(await page.evaluate(() => window.vivarix.displayMemory()));
  }
  return memories;
}

export function assertSameMemory(actual, expected, name) {
  assert.equal(actual.length, 16384, `${name}: display memory size`);
  const first = actual.findIndex((byte, i) => byte !== expected[i]);
  assert.equal(first, -1, `${name}: display memory differs from the runner's at byte ${first}`);
}

// Waits until `condition` holds, asking again every 50 ms, for at most 10 s.
export async function until(condition, what) {
  for (let waited = 0; !(await condition()); waited += 50) {
    assert.ok(waited < 10000, `waited in vain for ${what}`);
    await new Promise(resolve => setTimeout(resolve, 50));
  }
}


// A phone held upright: its touch screen, its size and its pixels.
export const Phone = {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true,
                      deviceScaleFactor: 3};

// A tap on a character cell of the picture: column, row, and the screen's columns.
export async function tapCell(phone, [column, row, columns]) {
  const box = await phone.locator('#screen').boundingBox();
  await phone.touchscreen.tap(box.x + (column + 0.5) * box.width / columns,
                              box.y + (row + 0.5) * box.height / 25);
}
