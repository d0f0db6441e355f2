// The web page in headless Chromium: the test types key scripts at the page as a person would
// (or taps them on a phone-sized touch screen) and compares the program's display memory, each
// time it waits for the next key, with the headless runner's dumps for the same keys. Files
// written in the page must outlive a reload, and the page must play offline after one visit.
//
//   node web_test.mjs PAGE_FOLDER PATH/TO/vivarix-headless
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {chromium} from 'playwright-core';
import {assertSameMemory, dropFiles as dropAt, findChromium, network, openPage as openAt,
        pageFolder, Phone, pressesOf, repeat, runnerDumps, start, stop, tapCell,
        typeSteps as typeAt, until, waitForReading, watchErrors}
    from './harness.mjs';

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
  // The strip's buttons, which end where the keys left the field.
  {name: 'the strip\'s Undo and Redo', keys: '{undo}{redo}',
   presses: [{button: 'Undo'}, {button: 'Redo'}]},
  {name: 'a single step, then the strip\'s Reset', keys: ' {reset}',
   presses: ['Space', {button: 'Reset'}]},
];

// Keys typed one by one, each compared: the keys of the Edit menu's diagonals, the keypad's
// cursor keys with NumLock off, NumpadEnter ending a typed line, and Ctrl with a letter, which
// types nothing (Ctrl+H would be a Backspace, Ctrl+S the Speed menu).
const keySteps = [
  {name: 'the Edit menu', keys: 'xe'},
  {name: 'PgUp twice', keys: '{PgUp}{PgUp}{Ins}'},
  {name: 'PgDn three times', keys: '{PgDn}{PgDn}{PgDn}{Ins}'},
  {name: 'Home twice', keys: '{Home}{Home}{Ins}'},
  {name: 'End', keys: '{End}{Ins}'},
  {name: 'the keypad\'s arrows', keys: '{kp Up}{kp Ins}{kp Right}{kp Ins}{kp Down}{kp Down}' +
       '{kp Ins}{kp Left}{kp Left}{kp Ins}{kp Right}{kp Del}'},
  {name: 'the keypad\'s diagonals', keys: '{kp Home}{kp Ins}{kp PgUp}{kp Ins}{kp PgDn}' +
       '{kp PgDn}{kp Ins}{kp End}{kp Ins}'},
  {name: 'Ctrl+S in the main menu', keys: '{Esc}{ctrl s}{ctrl a}'},
  {name: 'Edit after Ctrl+S', keys: 'e'},
  {name: 'a typed line with Ctrl+H, ended by NumpadEnter',
   keys: 'r{ctrl a}gli{ctrl h}der{kp Enter}'},
  {name: 'GLIDER placed', keys: '{Down} '},
];

// Several files dropped at once: one gone before the page reads it, which is refused as the
// runner refuses a file that is not there, and the one after it still placed; and one a byte
// larger than a pattern file may be.
const BigName = 'big.rle';
const BigBytes = (1 << 20) + 1;
const droppedTogether = [
  {name: 'a gone file refused', keys: 'x{drop gone.rle boat.rle}'},
  {name: 'the file dropped with it placed', keys: 'x{Up}{Up} '},
  {name: 'a file of 1 MiB + 1 bytes refused', keys: '{drop big.rle}'},
  {name: 'the main menu after the refusal', keys: 'x'},
];

let harness;
let browser;
let context;
let page;
let url;
let scratch;
const pageErrors = [];

before(async () => {
  harness = await start();
  ({browser, url, scratch} = harness);
  context = await browser.newContext({viewport: {width: 1024, height: 800}});
  page = await context.newPage();
  watchErrors(page, pageErrors);
});

after(() => stop(harness));

// The page the tests drive at the moment: the SIMD test hands it another browser's.
const openPage = () => openAt(page, url);
const typeSteps = (steps, folder) => typeAt(page, steps, folder);
const dropFiles = (folder, names) => dropAt(page, folder, names);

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
  const memories = await typeSteps(dropSteps, folder);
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
    await waitForReading(page);
  }
  assert.equal(await page.locator('#ended').isVisible(), false);
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.vivarix.state === 'ended', null, {timeout: 30000});
  assert.equal(await page.evaluate(() => window.vivarix.exitCode), 0);
  assert.match(await page.locator('#ended').textContent(), /^VIVARIX has ended\.\s+Start again$/);
  assert.equal(await page.locator('#ended').isVisible(), true);
  assert.deepEqual(pageErrors, []);
});

// After Q the 30 closing generations run at the pace of the running field, 1x: a group of three
// a frame, each a picture of its own, before the line under the canvas says the program ended.
test('after Q the page shows the closing generations, then the ended line', async () => {
  await openPage();
  await page.keyboard.press('x');
  await waitForReading(page);
  const before = await page.evaluate(() => window.vivarix.picturesShown);
  await page.keyboard.press('q');
  await page.waitForFunction(() => window.vivarix.state === 'ended', null, {timeout: 30000});
  const closing = await page.evaluate(() => window.vivarix.picturesShown) - before;
  assert.ok(closing >= 5, `${closing} pictures between Q and the ended line`);
  assert.equal(await page.locator('#ended').isVisible(), true);
  assert.deepEqual(pageErrors, []);
});

test('Ctrl+F12 and Ctrl+F11 change the pace shown in the page title', async () => {
  await openPage();
  await page.keyboard.press('x');
  await waitForReading(page);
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

test('Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, Ctrl+R and the strip undo, redo and reset as the runner does',
     async () => {
  const folder = path.join(scratch, 'field');
  fs.mkdirSync(folder);
  const expected = runnerDumps(fieldSteps, folder);
  await openPage();
  // The strip as a touch screen shows it.
  await page.evaluate(() => document.body.classList.add('touched'));
  const memories = await typeSteps(fieldSteps, folder);
  fieldSteps.forEach((step, i) => assertSameMemory(memories[i], expected[i], step.name));
  assert.notDeepEqual(memories[3], memories[2], 'the reset changed nothing');
  // The reset after the single step goes back where the generations started, the field the
  // edit made, as the first reset did, not to the field the redo brought. Its cells, counted in
  // the runner's display memory where the Edit menu showed it without its text.
  assert.notDeepEqual(memories.at(-1), memories.at(-2), 'the reset went back to the redo');
  const liveCells = memory => memory.slice(0, 8000).reduce(
      (cells, byte) => cells + (byte >> 7 & 1) + (byte >> 3 & 1), 0);
  const status = `generation 0, ${liveCells(expected[3])} cells`;
  // Once a notice of a request that had nothing to do has gone.
  await until(async () => !(await page.locator('#status').textContent()).includes('nothing'),
              'the notice to go');
  assert.equal(await page.locator('#status').textContent(), status);
  assert.equal(await page.title(), 'VIVARIX - 1x - ' + status);
  assert.deepEqual(pageErrors, []);
});

// While the field runs, Ctrl+Z, Ctrl+R and a drop act at once, with no other key: the main menu
// opens on the seeds, as the runner's shows them, or with the dropped pattern's box, which an
// Esc takes back. A run's length is the page's pace, so only where the requests lead is compared.
test('Ctrl+Z, Ctrl+R and a drop while the field runs act at once', async () => {
  const folder = path.join(scratch, 'in a run');
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'boat.rle'), DroppedFiles['boat.rle']);
  const [seeds] = runnerDumps([{name: 'the main menu', keys: 'x'}], folder);
  await openPage();
  await page.keyboard.press('x');
  await waitForReading(page);
  const run = async () => {
    await page.keyboard.press('r');
    await page.waitForFunction(() => / - generation [1-9][0-9]*, /.test(document.title), null,
                               {timeout: 30000});
  };
  for (const [name, request] of [['Ctrl+Z', 'Control+z'], ['Ctrl+R', 'Control+r']]) {
    await run();
    await page.keyboard.press(request);
    await waitForReading(page);
    assertSameMemory(await page.evaluate(() => window.vivarix.displayMemory()), seeds,
                     `${name} in a run`);
    assert.equal(await page.title(), 'VIVARIX - 1x - generation 0, 12 cells', name);
  }
  await run();
  await dropFiles(folder, ['boat.rle']);
  const placing = await page.evaluate(() => window.vivarix.displayMemory());
  await page.keyboard.press('Escape');
  await waitForReading(page);
  const takenBack = await page.evaluate(() => window.vivarix.displayMemory());
  assert.notDeepEqual(takenBack, placing, 'the Esc did not take the dropped pattern back');
  // Taken back, the main menu waits over the run's field: Ctrl+Z undoes the run.
  await page.keyboard.press('Control+z');
  await waitForReading(page);
  assertSameMemory(await page.evaluate(() => window.vivarix.displayMemory()), seeds,
                   'Ctrl+Z after the drop taken back');
  assert.deepEqual(pageErrors, []);
});

test('keys typed one by one match the runner: diagonals, the keypad, NumpadEnter, Ctrl', async () => {
  const folder = path.join(scratch, 'keys');
  fs.mkdirSync(folder);
  const expected = runnerDumps(keySteps, folder);
  await openPage();
  const memories = await typeSteps(keySteps, folder);
  keySteps.forEach((step, i) => assertSameMemory(memories[i], expected[i], step.name));
  // Each step changed the picture: none of them can pass by doing nothing.
  for (let i = 1; i < memories.length; ++i) {
    assert.notDeepEqual(memories[i], memories[i - 1], keySteps[i].name);
  }
  assert.deepEqual(pageErrors, []);
});

test('files dropped together: one that cannot be read, then one placed; one too large', async () => {
  const folder = path.join(scratch, 'together');
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'boat.rle'), DroppedFiles['boat.rle']);
  fs.writeFileSync(path.join(folder, BigName), '#C' + ' '.repeat(BigBytes - 3) + '\n');
  assert.equal(fs.statSync(path.join(folder, BigName)).size, BigBytes);
  const expected = runnerDumps(droppedTogether, folder);
  await openPage();
  const memories = await typeSteps(droppedTogether, folder);
  droppedTogether.forEach((step, i) => assertSameMemory(memories[i], expected[i], step.name));
  assert.deepEqual(pageErrors, []);
});

// ---- A phone held upright, played by touch alone ----

const StripKeys = ['F1', 'Esc', 'Ins', 'Del', 'Enter', 'Left', 'Up', 'Down', 'Right', 'Space',
                   'Undo', 'Redo', 'Reset'];

// Each step: what the runner types, and the taps that stand for it on the phone: on a character
// cell of the picture (column, row, the screen's columns), or on a button of the strip.
const touchSteps = [
  {name: 'the title page tapped anywhere', keys: '{Enter}', taps: [{cell: [40, 6, 80]}]},
  {name: 'the Edit menu from "Edit image"', keys: 'e', taps: [{cell: [9, 1, 40]}]},
  {name: 'a pattern read, its name typed on the phone\'s keyboard', keys: 'rglider{Enter}',
   taps: [{cell: [30, 2, 40]}, {typed: 'glider'}, {button: 'Enter'}]},
  {name: 'placed with the strip\'s keys', keys: '{Down}{Down}{Left} ',
   taps: [{button: 'Down'}, {button: 'Down'}, {button: 'Left'}, {button: 'Space'}]},
  {name: 'a cell added at the cursor', keys: '{Ins}', taps: [{cell: [9, 2, 40]}]},
  {name: 'back to the main menu from "<F1> for the main menu."', keys: '{F1}',
   taps: [{cell: [20, 5, 40]}]},
];

// Types on the phone's keyboard as an Android one does: key code 229 for every key, and the
// field's text growing in input events; Enter or Esc while it composes a word end or drop the
// composition, not the line; and a word it corrects replaces the word's last letters.
async function typeOnPhone(phone, text) {
  const field = phone.locator('#typing');
  assert.equal(await field.isVisible(), true, 'the typing field is not shown');
  assert.equal(await phone.evaluate(() => document.activeElement.id), 'typing');
  const typings = [];
  for (let i = 1; i <= text.length; ++i) {
    typings.push(text.slice(0, i));
  }
  typings.splice(2, 0, text.slice(0, 2) + 'x!', text.slice(0, 2) + '\u00e9');
  for (const typed of typings) {
    await field.evaluate((input, typed) => {
      input.dispatchEvent(new KeyboardEvent('keydown', {key: 'Unidentified', keyCode: 229,
                                                        bubbles: true, cancelable: true}));
      for (const key of ['Enter', 'Escape']) {
        input.dispatchEvent(new KeyboardEvent('keydown', {key, code: key, isComposing: true,
                                                          bubbles: true, cancelable: true}));
      }
      input.value = typed;
      input.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: typed.at(-1),
                                                   bubbles: true}));
    }, typed);
    await waitForReading(phone);
  }
}

test('a phone plays by touch alone, title page to Quit, upright and on its side', async () => {
  const folder = path.join(scratch, 'touch');
  fs.mkdirSync(folder);
  const expected = runnerDumps(touchSteps, folder);
  const context = await browser.newContext(Phone);
  const phone = await context.newPage();
  const errors = [];
  phone.on('pageerror', error => errors.push(String(error)));
  try {
    await phone.goto(url);
    await waitForReading(phone);

    // The picture across the width, the strip under it, all of it on the screen: no scrolling.
    const picture = await phone.locator('#screen').boundingBox();
    assert.ok(picture.width >= 0.94 * Phone.viewport.width, `picture ${picture.width} px wide`);
    const fits = await phone.evaluate(() => [document.documentElement.scrollWidth,
                                             document.documentElement.scrollHeight]);
    assert.deepEqual(fits, [Phone.viewport.width, Phone.viewport.height]);
    const names = await phone.locator('#strip button:not([hidden])').allTextContents();
    assert.deepEqual(names.map(name => name.trim()), StripKeys);
    for (const name of StripKeys) {
      const button = phone.getByRole('button', {name, exact: true});
      const box = await button.boundingBox();
      assert.ok(box.width >= 44 && box.height >= 44, `${name}: ${box.width} x ${box.height}`);
      assert.ok(box.y >= picture.y + picture.height, `${name} is not under the picture`);
      assert.ok(box.y + box.height <= Phone.viewport.height, `${name} is off the screen`);
    }

    for (const [i, step] of touchSteps.entries()) {
      for (const tap of step.taps) {
        if (tap.cell !== undefined) {
          await tapCell(phone, tap.cell);
        } else if (tap.typed !== undefined) {
          await typeOnPhone(phone, tap.typed);
          continue;
        } else {
          await phone.getByRole('button', {name: tap.button, exact: true}).tap();
        }
        await waitForReading(phone);
      }
      const memory = await phone.evaluate(() => window.vivarix.displayMemory());
      assertSameMemory(memory, expected[i], step.name);
    }
    assert.equal(await phone.locator('#typing').isVisible(), false);

    // Turned on its side: the strip beside the picture, still nothing to scroll, and taps land.
    await phone.setViewportSize({width: Phone.viewport.height, height: Phone.viewport.width});
    const turned = await phone.locator('#screen').boundingBox();
    const strip = await phone.locator('#strip').boundingBox();
    assert.ok(strip.x >= turned.x + turned.width, 'the strip is not beside the picture');
    assert.deepEqual(await phone.evaluate(() => [document.documentElement.scrollWidth,
                                                 document.documentElement.scrollHeight]),
                     [Phone.viewport.height, Phone.viewport.width]);
    for (const name of StripKeys) {
      const box = await phone.getByRole('button', {name, exact: true}).boundingBox();
      assert.ok(box.width >= 44 && box.height >= 44, `${name} on its side: ${box.width} x ${box.height}`);
    }
    await tapCell(phone, [32, 2, 40]); // "Quit"
    await phone.waitForFunction(() => window.vivarix.state === 'ended', null, {timeout: 30000});
    assert.equal(await phone.evaluate(() => window.vivarix.exitCode), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('on a desktop the strip is away and the help line can be hidden for good', async () => {
  await openPage();
  assert.equal(await page.locator('#strip').isVisible(), false);
  const help = page.locator('#help');
  assert.equal(await help.isVisible(), true);
  assert.match(await help.textContent(), /main menu.*drop.*browser/s);
  await page.getByRole('button', {name: 'Hide help'}).click();
  assert.equal(await help.isVisible(), false);
  await openPage();
  assert.equal(await help.isVisible(), false);
  await page.getByRole('button', {name: 'Help', exact: true}).click();
  assert.equal(await help.isVisible(), true);
  assert.deepEqual(pageErrors, []);
});

// ---- Offline ----

const OfflineFiles = ['index.html', 'page.js', 'program.js', 'picture.js', 'sound.js', 'keys.js',
                      'touch.js', 'typing.js', 'files.js', 'numbers.js', 'status.js',
                      'clipboard.js', 'captures.js', 'links.js', 'share.js', 'giflib-copyright.txt',
                      'vivarix.webmanifest', 'vivarix.svg',
                      'vivarix-192.png', 'vivarix-512.png', 'vivarix-web.js', 'vivarix-web.wasm',
                      'vivarix-web.data', 'vivarix-web-scalar.js', 'vivarix-web-scalar.wasm',
                      'vivarix-web-scalar.data'];

test('the manifest names the page and its icons, which are the sizes it gives', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(pageFolder, 'vivarix.webmanifest')));
  assert.equal(manifest.name, 'VIVARIX');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.start_url, '.');
  assert.equal(manifest.theme_color, '#ffffff'); // the running field's border, colour 15
  for (const size of [192, 512]) {
    const icon = manifest.icons.find(icon => icon.sizes === `${size}x${size}`);
    const png = fs.readFileSync(path.join(pageFolder, icon.src));
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], icon.src);
  }
});

const offlineSteps = [
  {name: 'the main menu offline', keys: 'x'},
  {name: 'GLIDER from the collection offline', keys: 'erglider{Enter}{Right} '},
];

test('after one visit the page loads and plays with the network gone', async () => {
  const folder = path.join(scratch, 'offline');
  fs.mkdirSync(folder);
  const expected = runnerDumps(offlineSteps, folder);
  const worker = fs.readFileSync(path.join(pageFolder, 'service-worker.js'), 'utf8');
  const cacheName = worker.match(/'(vivarix-[0-9a-f]{16})'/)[1];
  await openPage();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const kept = await page.evaluate(async name => {
    const cache = await caches.open(name);
    return (await cache.keys()).map(request => new URL(request.url).pathname.slice(1));
  }, cacheName);
  assert.deepEqual(kept.sort(), [...OfflineFiles].sort());
  try {
    network.down = true;
    await context.setOffline(true);
    await openPage();
    const memories = await typeSteps(offlineSteps, folder);
    offlineSteps.forEach((step, i) => assertSameMemory(memories[i], expected[i], step.name));
  } finally {
    await context.setOffline(false);
    network.down = false;
  }

  // A new build's worker, its cache named after the new files, replaces the cached files.
  const nextName = cacheName.replace(/.$/, last => (last === '0' ? '1' : '0'));
  network.instead.set('/service-worker.js', worker.replace(cacheName, nextName));
  try {
    await page.evaluate(() => navigator.serviceWorker.ready.then(ready => ready.update()));
    await until(async () => (await page.evaluate(() => caches.keys())).join() === nextName,
                'the new build\'s cache alone');
    const renewed = await page.evaluate(async name => {
      const cache = await caches.open(name);
      return (await cache.keys()).map(request => new URL(request.url).pathname.slice(1));
    }, nextName);
    assert.deepEqual(renewed.sort(), [...OfflineFiles].sort());
  } finally {
    network.instead.clear();
  }
  assert.deepEqual(pageErrors, []);
});

// ---- Temporary files of a save ----

const saveKeys = 'xewA save cut short{Enter}cut{Enter}' + '{Right}'.repeat(5) + ' ' +
                 '{Right}'.repeat(5) + '{Down}'.repeat(5) + ' ';

// The names the page's storage holds for the program's folder.
async function storedNames() {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/vivarix');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const keys = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        opening.result.close();
        resolve(keys.result.map(String));
      };
    };
  }));
}

test('a save cut short by a reload leaves no temporary file in the page\'s storage', async () => {
  await openPage();
  // One left as a reload leaves it: written whole, never renamed.
  await page.evaluate(() => new Promise(resolve => {
    window.Module.FS.writeFile('/vivarix/.vivarix-Ab12Cd', new Uint8Array(325));
    window.Module.FS.syncfs(false, resolve);
  }));
  assert.ok((await storedNames()).includes('/vivarix/.vivarix-Ab12Cd'));
  // And saves cut short at several moments after their last key.
  for (let delayMs = 0; delayMs < 16; delayMs += 3) {
    await openPage();
    const presses = pressesOf(saveKeys);
    for (const press of presses.slice(0, -1)) {
      await page.keyboard.press(press);
      await waitForReading(page);
    }
    await page.keyboard.press(presses.at(-1));
    await new Promise(resolve => setTimeout(resolve, delayMs));
  }
  await openPage();
  await until(async () => !(await storedNames()).some(name => name.includes('/.vivarix-')),
              'no temporary file in storage');
  assert.deepEqual(await page.evaluate(() => window.Module.FS.readdir('/vivarix')
                                                 .filter(name => name.startsWith('.vivarix-'))),
                   []);
  assert.deepEqual(pageErrors, []);
});

// The page loads the program built with WebAssembly SIMD where the browser has it, else the one
// built without. V8 has WebAssembly SIMD only with SSE4.1, which --no-enable-sse4-1 takes away.
test('a browser without WebAssembly SIMD gets the program built without it', async () => {
  const steps = firstVisit.slice(0, 2);
  const folder = path.join(scratch, 'builds');
  fs.mkdirSync(folder);
  const expected = runnerDumps(steps, folder);
  const without = await chromium.launch({
    executablePath: findChromium(), args: ['--js-flags=--no-enable-sse4-1'],
  });
  const withSimd = page;
  try {
    for (const [browserPage, build, program] of [
      [withSimd, 'simd', 'vivarix-web.wasm'],
      [await without.newPage(), 'scalar', 'vivarix-web-scalar.wasm'],
    ]) {
      const loaded = [];
      browserPage.on('request', request => {
        if (request.url().endsWith('.wasm')) {
          loaded.push(path.basename(new URL(request.url()).pathname));
        }
      });
      browserPage.on('pageerror', error => pageErrors.push(String(error)));
      page = browserPage; // what openPage and typeSteps drive
      await openPage();
      assert.equal(await page.evaluate(() => window.vivarix.build), build);
      assert.deepEqual(loaded, [program]);
      const memories = await typeSteps(steps);
      steps.forEach((step, i) => {
        assertSameMemory(memories[i], expected[i], `${build}: ${step.name}`);
      });
    }
  } finally {
    page = withSimd;
    await without.close();
  }
  assert.deepEqual(pageErrors, []);
});
