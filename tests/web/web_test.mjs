// The web page in headless Chromium: the test types key scripts at the page as a person would
// and compares the program's display memory, each time it waits for the next key, with the
// headless runner's dumps for the same keys. Files written in the page must outlive a reload.
//
//   node web_test.mjs PAGE_FOLDER PATH/TO/vivarix-headless
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

const [pageFolder, headless] = process.argv.slice(2);
if (!pageFolder || !headless) {
  console.error('usage: node web_test.mjs PAGE_FOLDER PATH/TO/vivarix-headless');
  process.exit(2);
}

// A pattern of the user's in another format than .LIF, brought in through the page's button.
const BroughtName = 'ship.rle';
const BroughtText = '#C a glider\nx = 3, y = 3\nbo$2bo$3o!\n';

// Pattern files dropped on the canvas: one placed, one refused by the name its format takes.
const DroppedFiles = {
  'boat.rle': '#C a boat\nx = 3, y = 3\n2o$obo$bo!\n',
  'bad.rle': 'x = 3, y = 3, rule = B36/S23\n3o!\n',
};
const dropSteps = [
  {name: 'the main menu', keys: 'x'},
  {name: 'a dropped file placed', keys: '{drop boat.rle}{Up}{Up}{Left} '},
  {name: 'a dropped file refused', keys: '{drop bad.rle}'},
  {name: 'the main menu after the refusal', keys: 'x'},
];

// Each step's keys in the runner's script syntax; the comparison comes after the last key.
const repeat = (key, n) => key.repeat(n);
const firstVisit = [
  {name: 'the start-up field', keys: 'x'},
  {name: 'three single steps', keys: '   '},
  {name: 'an Edit-menu edit', keys: 'e{Up}{Up}{Left}{Ins}{Right}{Ins}{Down}{Del}{Ins}'},
  {name: 'GLIDER from the collection', keys: 'rglider{Enter}{Down}{Down}{Right} '},
  {
    name: 'a pattern written',
    keys: 'wThe middle of the field{Enter}mine{Enter}' + repeat('{Right}', 20) +
        repeat('{Up}', 10) + ' ' + repeat('{Right}', 40) + repeat('{Down}', 20) + ' ',
  },
  // Menus and pages that wait in a loop of key tests, in mode 4 and in the start-up video mode.
  {name: 'the Color menu', keys: '{F1}c{Up}{Up}{Right}'},
  {name: 'About page 1', keys: '{F1}a'},
  {name: 'About page 2', keys: 'x'},
];
const secondVisit = [
  {name: 'the start-up field after a reload', keys: 'x'},
  {
    name: 'the written pattern read back after a reload',
    keys: 'ermine{Enter}' + repeat('{Left}', 30) + repeat('{Down}', 25) + ' ',
  },
  {name: 'a brought file read', keys: 'r' + BroughtName + '{Enter}{Up}{Up} '},
];

// Undo, redo and reset of the field: single steps and edits, which the page and the runner make
// alike (a run would not: its length is the page's pace). A step's `presses` stand in for its
// keys where the page has another key for the same item.
const fieldSteps = [
  {name: 'two single steps', keys: 'x  '},
  {name: 'an edit after them', keys: 'e{Up}{Ins}{Ins}'},
  {name: 'two steps in the Edit menu', keys: '{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}  '},
  {name: 'reset to the edited field', keys: '{reset}'},
  {name: 'the reset undone', keys: '{undo}'},
  {name: 'two more undone', keys: '{undo}{undo}'},
  {name: 'redone with Ctrl+Y', keys: '{redo}', presses: ['Control+y']},
  {name: 'a new change drops the redo side', keys: 'c{redo}'},
  {name: 'nothing to redo, in the main menu', keys: '{F1}{redo}{undo}'},
];

const PressNames = {
  enter: 'Enter', esc: 'Escape', tab: 'Tab', backspace: 'Backspace', space: 'Space',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home',
  end: 'End', pgup: 'PageUp', pgdn: 'PageDown', ins: 'Insert', del: 'Delete',
  undo: 'Control+z', redo: 'Control+Shift+Z', reset: 'Control+r',
};

// The script's keys as Playwright key names, and its drops as {drop: NAME}.
function pressesOf(keys) {
  const presses = [];
  for (let i = 0; i < keys.length; ++i) {
    if (keys[i] === '{') {
      const close = keys.indexOf('}', i);
      const item = keys.slice(i + 1, close);
      const name = item.toLowerCase();
      i = close;
      if (name.startsWith('drop ')) {
        presses.push({drop: item.slice('drop '.length)});
        continue;
      }
      presses.push(/^f([1-9]|10)$/.test(name) ? name.toUpperCase() : PressNames[name]);
    } else {
      presses.push(keys[i] === ' ' ? 'Space' : keys[i]);
    }
  }
  assert.ok(presses.every(p => p !== undefined), `a key name the test lacks in ${keys}`);
  return presses;
}

// The runner's dumps after each step, made in `folder`, where its drops find their files.
function runnerDumps(steps, folder) {
  let script = '';
  steps.forEach((step, i) => {
    script += step.keys + `{dump ${path.join(folder, `dump-${i}.bin`)}}`;
  });
  try {
    execFileSync(headless, ['--keys', script, '--dir', folder], {stdio: 'pipe', cwd: folder});
  } catch (ended) {
    assert.equal(ended.status, 3, `the runner ended with ${ended.status}: ${ended.stderr}`);
  }
  return steps.map((_, i) => [...fs.readFileSync(path.join(folder, `dump-${i}.bin`))]);
}

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
};

function servePage() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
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

function findChromium() {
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

let server;
let browser;
let context;
let page;
let url;
let scratch;
const pageErrors = [];

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vivarix-web-'));
  server = await servePage();
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  context = await browser.newContext({viewport: {width: 1024, height: 800}});
  page = await context.newPage();
  page.on('pageerror', error => pageErrors.push(String(error)));
  page.on('response', response => {
    if (response.status() >= 400) {
      pageErrors.push(`${response.status()} for ${response.url()}`);
    }
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(scratch, {recursive: true, force: true});
});

async function openPage() {
  await page.goto(url);
  // The title page tests for a key in a loop; at rest, the page waits for a key.
  await page.waitForFunction(() => window.vivarix.state === 'reading', null, {timeout: 30000});
}

// Drops one of DroppedFiles on the canvas as a person would, through the drag events a browser
// sends, and waits until the program has it and waits for a key again.
async function dropFile(name) {
  const handed = await page.evaluate(() => window.vivarix.filesDropped);
  const kept = await page.evaluate(([name, text]) => {
    const data = new DataTransfer();
    data.items.add(new File([text], name, {type: 'text/plain'}));
    const canvas = document.getElementById('screen');
    let kept = true;
    for (const type of ['dragenter', 'dragover', 'drop']) {
      const event = new DragEvent(type, {dataTransfer: data, bubbles: true, cancelable: true});
      kept = canvas.dispatchEvent(event) && kept;
    }
    return kept;
  }, [name, DroppedFiles[name]]);
  assert.equal(kept, false, `the browser's own handling of dropping ${name} was left on`);
  await page.waitForFunction(count => window.vivarix.filesDropped === count &&
                                 window.vivarix.state === 'reading', handed + 1, {timeout: 30000});
}

// Types each key once the program waits for one, as the runner does, and reads display memory
// when the program waits again after the step's last key.
async function typeSteps(steps) {
  const memories = [];
  for (const step of steps) {
    for (const press of step.presses ?? pressesOf(step.keys)) {
      if (press.drop !== undefined) {
        await dropFile(press.drop);
        continue;
      }
      await page.keyboard.press(press);
      await page.waitForFunction(() => window.vivarix.state === 'reading', null, {timeout: 30000});
    }
    memories.push(await page.evaluate(() => window.vivarix.displayMemory()));
  }
  return memories;
}

function assertSameMemory(actual, expected, name) {
  assert.equal(actual.length, 16384, `${name}: display memory size`);
  const first = actual.findIndex((byte, i) => byte !== expected[i]);
  assert.equal(first, -1, `${name}: display memory differs from the runner's at byte ${first}`);
}

test('the page shows the program and compares with the runner, across a reload', async () => {
  const folder = path.join(scratch, 'runner');
  fs.mkdirSync(folder);
  const expectedFirst = runnerDumps(firstVisit, folder);

  await openPage();
  // The title page comes before the field: the title shows the pace alone.
  assert.equal(await page.title(), 'VIVARIX - 1x');
  const first = await typeSteps(firstVisit);
  firstVisit.forEach((step, i) => assertSameMemory(first[i], expectedFirst[i], step.name));

  // The written file, byte for byte as the runner wrote it, and offered for download.
  const written = fs.readdirSync(folder).filter(name => !name.endsWith('.bin'));
  assert.equal(written.length, 1, `the runner wrote ${written}`);
  const inPage = await page.evaluate(name => {
    return Array.from(window.Module.FS.readFile('/vivarix/' + name));
  }, written[0]);
  assert.deepEqual(inPage, [...fs.readFileSync(path.join(folder, written[0]))]);
  assert.deepEqual(await page.locator('#files option').allTextContents(), written);

  // Kept in the browser's storage: a fresh start of the page reads it back.
  fs.writeFileSync(path.join(folder, BroughtName), BroughtText);
  const expectedSecond = runnerDumps(secondVisit, folder);
  await openPage();
  await page.setInputFiles('#file-input', {
    name: BroughtName, mimeType: 'text/plain', buffer: Buffer.from(BroughtText),
  });
  await page.waitForFunction(name => window.vivarix.files().includes(name), BroughtName);
  await page.locator('#screen').focus();
  const second = await typeSteps(secondVisit);
  secondVisit.forEach((step, i) => assertSameMemory(second[i], expectedSecond[i], step.name));
  assert.deepEqual(pageErrors, []);
});

test('a pattern file dropped on the canvas is placed, or refused, as in the window', async () => {
  const folder = path.join(scratch, 'drops');
  fs.mkdirSync(folder);
  for (const [name, text] of Object.entries(DroppedFiles)) {
    fs.writeFileSync(path.join(folder, name), text);
  }
  const expected = runnerDumps(dropSteps, folder);
  await openPage();
  const memories = await typeSteps(dropSteps);
  dropSteps.forEach((step, i) => assertSameMemory(memories[i], expected[i], step.name));
  // The refusal is on the screen and differs from the placed boat, which differs from the menu.
  assert.notDeepEqual(memories[1], memories[0]);
  assert.notDeepEqual(memories[2], memories[1]);
  assert.deepEqual(pageErrors, []);
});

test('the speed test runs, then Q ends the program with the line under the canvas', async () => {
  await openPage();
  // The Speed menu acts on one key: after the results page the main menu is back.
  for (const press of ['x', 's', 't', 'x']) {
    await page.keyboard.press(press);
    await page.waitForFunction(() => window.vivarix.state === 'reading', null, {timeout: 30000});
  }
  assert.equal(await page.locator('#ended').isVisible(), false);
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.vivarix.state === 'ended', null, {timeout: 30000});
  assert.equal(await page.evaluate(() => window.vivarix.exitCode), 0);
  assert.equal(await page.locator('#ended').textContent(),
               'VIVARIX has ended. Reload to start again.');
  assert.equal(await page.locator('#ended').isVisible(), true);
  assert.deepEqual(pageErrors, []);
});

test('Ctrl+F12 and Ctrl+F11 change the pace shown in the page title', async () => {
  await openPage();
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.vivarix.state === 'reading');
  const titles = [];
  for (const press of ['Control+F12', 'Control+F12', 'Control+F11', 'Control+F11',
                       'Control+F11']) {
    await page.keyboard.press(press);
    titles.push(await page.title());
  }
  const seeds = ' - generation 0, 12 cells';
  assert.deepEqual(titles, ['VIVARIX - 2x', 'VIVARIX - 4x', 'VIVARIX - 2x', 'VIVARIX - 1x',
                            'VIVARIX - 1x'].map(pace => pace + seeds));
  for (let i = 0; i < 7; ++i) {
    await page.keyboard.press('Control+F12');
  }
  assert.equal(await page.title(), 'VIVARIX - unthrottled' + seeds);
});

test('Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y and Ctrl+R undo, redo and reset as the runner does', async () => {
  const folder = path.join(scratch, 'field');
  fs.mkdirSync(folder);
  const expected = runnerDumps(fieldSteps, folder);
  await openPage();
  const memories = await typeSteps(fieldSteps);
  fieldSteps.forEach((step, i) => assertSameMemory(memories[i], expected[i], step.name));
  assert.notDeepEqual(memories[3], memories[2], 'the reset changed nothing');
  // The last undo, from the cleared field, brings back the field of the redo before it: the
  // first of the Edit menu's steps. Its cells, counted in the runner's display memory where the
  // Edit menu showed it without its text.
  const liveCells = memory => memory.slice(0, 8000).reduce(
      (cells, byte) => cells + (byte >> 7 & 1) + (byte >> 3 & 1), 0);
  const status = `generation 1, ${liveCells(expected[6])} cells`;
  assert.equal(await page.locator('#status').textContent(), status);
  assert.equal(await page.title(), 'VIVARIX - 1x - ' + status);
  assert.deepEqual(pageErrors, []);
});
