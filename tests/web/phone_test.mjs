// The page on a phone, played by touch alone, upright and on its side, checked against the
// headless runner's dumps for the same keys: a name corrected in the typing field, the strip's
// Tab, taps on the field, a strip key held down, Start again after Quit; on a desktop, the
// notices of undo, redo and reset; and a layout that keeps the picture and every button whole
// on the screen.
//
//   node phone_test.mjs PAGE_FOLDER PATH/TO/vivarix-headless
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {assertSameMemory, openPage, Phone, repeat, runnerDumps, start, stop, tapCell, until,
        waitForReading, watchErrors}
    from './harness.mjs';

const Turned = {...Phone, viewport: {width: Phone.viewport.height, height: Phone.viewport.width}};
const Desktop = {viewport: {width: 1024, height: 800}};

let session;
before(async () => {
  session = await start();
});
after(() => stop(session));

// A page in a new context of `device`, its errors gathered; `body` gets the page.
async function onDevice(device, body) {
  const context = await session.browser.newContext(device);
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  try {
    await openPage(page, session.url);
    await body(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

function scratchFolder(name, files = {}) {
  const folder = path.join(session.scratch, name);
  fs.mkdirSync(folder);
  for (const [file, text] of Object.entries(files)) {
    fs.writeFileSync(path.join(folder, file), text);
  }
  return folder;
}

// A tap on cell (x, y) of the field, 160 x 100 cells over the 320 x 200 picture.
async function tapField(phone, [x, y]) {
  const box = await phone.locator('#screen').boundingBox();
  await phone.touchscreen.tap(box.x + (2 * x + 1) / 320 * box.width,
                              box.y + (2 * y + 1) / 200 * box.height);
}

// Text typed into the typing field as a phone's keyboard puts it there: the field's text grows
// a character an input event.
async function typeInField(phone, text) {
  const field = phone.locator('#typing');
  assert.equal(await field.isVisible(), true, 'the typing field is not shown');
  const start = await field.inputValue();
  for (let i = 1; i <= text.length; ++i) {
    await field.evaluate((input, typed) => {
      input.value = typed;
      input.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: typed.at(-1),
                                                   bubbles: true}));
    }, start + text.slice(0, i));
    await waitForReading(phone);
  }
}

// The keyboard's own Enter in the typing field, as a phone's keyboard sends it.
async function enterInField(phone) {
  await phone.locator('#typing').evaluate(input => {
    input.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter', bubbles: true,
                                                      cancelable: true}));
  });
}

// Plays each step's taps, waiting for the program after each, then compares display memory with
// the runner's after the step's keys and runs the step's own check.
async function play(phone, steps, expected) {
  for (const [i, step] of steps.entries()) {
    for (const tap of step.taps) {
      if (tap.cell !== undefined) {
        await tapCell(phone, tap.cell);
      } else if (tap.field !== undefined) {
        await tapField(phone, tap.field);
      } else if (tap.typed !== undefined) {
        await typeInField(phone, tap.typed);
        continue;
      } else if (tap.enter !== undefined) {
        await enterInField(phone);
      } else {
        await phone.getByRole('button', {name: tap.button, exact: true}).tap();
      }
      await waitForReading(phone);
    }
    assertSameMemory(await phone.evaluate(() => window.vivarix.displayMemory()), expected[i],
                     step.name);
    await step.check?.(phone);
  }
}

async function fieldShows(phone, text) {
  const field = phone.locator('#typing');
  assert.equal(await field.isVisible(), text !== null, `the typing field shown, for ${text}`);
  if (text !== null) {
    assert.equal(await field.inputValue(), text);
  }
}

async function tabShown(phone, shown) {
  assert.equal(await phone.getByRole('button', {name: 'Tab', exact: true}).isVisible(), shown);
}

const ReadFile = {cell: [30, 2, 40]}; // "Reads a disk file" in the Edit menu
const toEditMenu = [
  {name: 'the main menu', keys: '{Enter}', taps: [{cell: [40, 6, 80]}]},
  {name: 'the Edit menu', keys: 'e', taps: [{cell: [9, 1, 40]}]},
];

const typingSteps = [
  ...toEditMenu,
  {name: 'the read dialog', keys: 'r', taps: [ReadFile],
   check: async phone => {
     await fieldShows(phone, '');
     await tabShown(phone, true);
   }},
  {name: 'a mistyped name refused, by the strip\'s Enter', keys: 'glidr{Enter}',
   taps: [{typed: 'glidr'}, {button: 'Enter'}], check: phone => fieldShows(phone, '')},
  {name: 'refused again, by the keyboard\'s Enter', keys: 'glidr{Enter}',
   taps: [{typed: 'glidr'}, {enter: true}], check: phone => fieldShows(phone, '')},
  {name: 'the corrected name read whole', keys: 'glider{Enter}',
   taps: [{typed: 'glider'}, {button: 'Enter'}],
   check: async phone => {
     await fieldShows(phone, null);
     await tabShown(phone, false);
   }},
  {name: 'placed', keys: ' ', taps: [{button: 'Space'}]},
  {name: 'the names listed by the strip\'s Tab, a name half typed', keys: 'r gl{Tab}',
   taps: [ReadFile, {typed: ' gl'}, {button: 'Tab'}],
   check: async phone => {
     await fieldShows(phone, '');
     await tabShown(phone, true);
   }},
  {name: 'a line left by Esc', keys: 'gl{Esc}', taps: [{typed: 'gl'}, {button: 'Esc'}],
   check: async phone => {
     await fieldShows(phone, null);
     await tabShown(phone, false);
   }},
];

test('a name corrected in the typing field reaches the program whole; the strip\'s Tab lists',
     async () => {
       const expected = runnerDumps(typingSteps, scratchFolder('typing'));
       await onDevice(Phone, async phone => {
         await tabShown(phone, false);
         await play(phone, typingSteps, expected);
       });
     });

// From where the Edit menu starts the cursor, (80, 50), and a glider's box, (79, 49).
const tapSteps = [
  ...toEditMenu,
  {name: 'the cursor tapped to a cell below the menu\'s text',
   keys: repeat('{Down}', 20) + repeat('{Left}', 50) + '{Ins}',
   taps: [{field: [30, 70]}, {button: 'Ins'}]},
  // Beyond a finger's reach of its words, on the last row of the menu's text.
  {name: 'a tap on the menu\'s text moves nothing', keys: '{Del}',
   taps: [{field: [146, 22]}, {button: 'Del'}]},
  {name: 'a pattern\'s box tapped to its place', keys: 'rglider{Enter}' +
       repeat('{Right}', 20) + repeat('{Down}', 30) + ' ',
   taps: [ReadFile, {typed: 'glider'}, {button: 'Enter'}, {field: [100, 80]},
          {button: 'Space'}]},
  {name: 'a tap just below the text hides it; then its rows are the field\'s',
   keys: repeat('{Up}', 46) + repeat('{Right}', 120) + repeat('{Up}', 19) +
       repeat('{Left}', 70) + '{Ins}',
   taps: [{field: [150, 24]}, {field: [80, 5]}, {button: 'Ins'}]},
];

test('taps on the field move the Edit menu\'s cursor and a pattern\'s box, upright and on its side',
     async () => {
       const expected = runnerDumps(tapSteps, scratchFolder('taps'));
       for (const device of [Phone, Turned]) {
         await onDevice(device, phone => play(phone, tapSteps, expected));
       }
     });

// Touches a strip key down for `ms`, then lifts the finger, as the screen reports them.
async function holdButton(phone, name, ms) {
  const box = await phone.getByRole('button', {name, exact: true}).boundingBox();
  const session = await phone.context().newCDPSession(phone);
  const point = {x: box.x + box.width / 2, y: box.y + box.height / 2};
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await new Promise(resolve => setTimeout(resolve, ms));
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await session.detach();
}

test('a strip key held down repeats after half a second, ten times a second, until let go',
     async () => {
       await onDevice(Phone, async phone => {
         await tapCell(phone, [40, 6, 80]);
         await waitForReading(phone);
         await tapCell(phone, [9, 1, 40]);
         await waitForReading(phone);
         const before = await phone.evaluate(() => window.vivarix.keysPosted);
         await holdButton(phone, 'Right', 1450);
         await waitForReading(phone);
         const held = await phone.evaluate(() => window.vivarix.keysPosted) - before;
         // The press, then repeats from 500 ms on every 100 ms: 10 more by 1450 ms, fewer where
         // the machine is slow to wake the page, one more where the lift reaches it late.
         assert.ok(held >= 6 && held <= 12, `${held} presses in a hold of 1.45 s`);
         await new Promise(resolve => setTimeout(resolve, 400));
         assert.equal(await phone.evaluate(() => window.vivarix.keysPosted) - before, held,
                      'presses after the finger was lifted');
         const steps = [{name: `Right held for ${held} presses`,
                         keys: '{Enter}e' + repeat('{Right}', held)}];
         const [expected] = runnerDumps(steps, scratchFolder('held'));
         assertSameMemory(await phone.evaluate(() => window.vivarix.displayMemory()), expected,
                          steps[0].name);
       });
     });

const KeptName = 'kept.rle';
const KeptText = '#C kept across a new start\nx = 3, y = 2\n3o$obo!\n';

test('after Quit, Start again starts the program anew in the page, its files kept', async () => {
  const steps = [
    {name: 'the title page anew', keys: '', taps: []},
    ...toEditMenu,
    {name: 'a file of the folder read after the new start', keys: `r${KeptName}{Enter} `,
     taps: [ReadFile, {typed: KeptName}, {button: 'Enter'}, {button: 'Space'}]},
  ];
  const expected = runnerDumps(steps, scratchFolder('again', {[KeptName]: KeptText}));
  await onDevice(Phone, async phone => {
    await phone.evaluate(([name, text]) => window.Module.FS.writeFile(`/vivarix/${name}`, text),
                         [KeptName, KeptText]);
    const again = phone.getByRole('button', {name: 'Start again', exact: true});
    assert.equal(await again.isVisible(), false);
    await tapCell(phone, [40, 6, 80]);
    await waitForReading(phone);
    await tapCell(phone, [32, 2, 40]); // "Quit"
    await phone.waitForFunction(() => window.vivarix.state === 'ended', null, {timeout: 30000});
    const box = await again.boundingBox();
    assert.ok(box.height >= 44 && box.y + box.height <= Phone.viewport.height,
              `Start again at ${box.y}, ${box.height} px high`);
    await again.tap();
    await waitForReading(phone);
    assert.equal(await again.isVisible(), false);
    assert.ok((await phone.evaluate(() => window.vivarix.files())).includes(KeptName));
    await play(phone, steps, expected);
  });
});

// The status line and the page title: a notice after where the field stands, gone after a few
// seconds wherever the program is; the two always say the same.
async function statusAndTitle(page) {
  return page.evaluate(() => [document.getElementById('status').textContent, document.title]);
}

async function assertNotice(page, notice) {
  const [status, title] = await statusAndTitle(page);
  assert.match(status, new RegExp(`^generation \\d+, \\d+ cells? - ${notice}$`));
  assert.ok(title.endsWith(` - ${status}`), `title "${title}", status "${status}"`);
}

async function assertNoticeGoes(page, where) {
  await until(async () => !(await statusAndTitle(page))[0].includes('nothing'),
              `the notice to go in ${where}`);
  const [status, title] = await statusAndTitle(page);
  assert.match(status, /^generation \d+, \d+ cells?$/, where);
  assert.ok(title.endsWith(` - ${status}`), `${where}: title "${title}", status "${status}"`);
}

test('undo, redo and reset with nothing to do say so on the status line for a few seconds',
     async () => {
       await onDevice(Desktop, async page => {
         await page.keyboard.press('x');
         await waitForReading(page);
         for (const [press, notice] of [['Control+r', 'nothing to reset'],
                                        ['Control+y', 'nothing to redo'],
                                        ['Control+z', 'nothing to undo']]) {
           await page.keyboard.press(press);
           await waitForReading(page);
           await assertNotice(page, notice);
         }
         const shownAt = Date.now();
         await page.keyboard.press('c'); // the Color menu, which tests for keys in a loop
         await assertNoticeGoes(page, 'the Color menu');
         const shownMs = Date.now() - shownAt;
         assert.ok(shownMs >= 3000, `the notice went after ${shownMs} ms`);
         // Back in the main menu over the Color menu's field, which one undo takes back.
         for (const press of ['F1', 'Control+z', 'Control+z']) {
           await page.keyboard.press(press);
           await waitForReading(page);
         }
         await assertNotice(page, 'nothing to undo');
         for (const press of ['s', 't']) { // the speed test, then its results
           await page.keyboard.press(press);
           await waitForReading(page);
         }
         await assertNoticeGoes(page, 'the speed test\'s results');
       });
     });

// ---- The layout ----

// Buttons that another part of the page adds to the file buttons' row, put there if they are
// not there yet, so that the layout is checked with the row as full as it gets.
const RowButtons = ['Paste', 'Copy', 'Picture', 'Record', 'Share'];

async function fillButtonRow(phone) {
  await phone.evaluate(names => {
    const bring = document.getElementById('bring');
    for (const name of names) {
      if (![...document.querySelectorAll('button')].some(b => b.textContent === name)) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = bring.className;
        button.textContent = name;
        document.getElementById('help-toggle').before(button);
      }
    }
    window.dispatchEvent(new Event('resize'));
  }, RowButtons);
}

// Every shown button and the file list: a fingertip high, on the screen, not under another
// element or each other; the picture on the screen and uncovered; nothing to scroll.
async function assertLayout(phone, where) {
  const found = await phone.evaluate(() => {
    const inside = (element, x, y) => element.contains(document.elementFromPoint(x, y));
    const controls = [...document.querySelectorAll('button, select')].filter(
        element => element.getClientRects().length > 0 &&
                   getComputedStyle(element).visibility !== 'hidden');
    const boxes = controls.map(element => {
      const box = element.getBoundingClientRect();
      return {
        name: element.textContent.trim() || element.id, left: box.left, top: box.top,
        right: box.right, bottom: box.bottom, height: box.height,
        uncovered: inside(element, (box.left + box.right) / 2, (box.top + box.bottom) / 2),
      };
    });
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const inset = 2;
    const corners = [[canvas.left + inset, canvas.top + inset],
                     [canvas.right - inset, canvas.top + inset],
                     [canvas.left + inset, canvas.bottom - inset],
                     [canvas.right - inset, canvas.bottom - inset]];
    return {
      boxes,
      canvas: {left: canvas.left, top: canvas.top, right: canvas.right, bottom: canvas.bottom,
               width: canvas.width,
               uncovered: corners.every(([x, y]) => inside(document.getElementById('screen'),
                                                          x, y))},
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      viewport: [window.innerWidth, window.innerHeight],
    };
  });
  const [width, height] = found.viewport;
  const within = box => box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height;
  assert.deepEqual(found.scroll, found.viewport, `${where}: the page scrolls`);
  assert.ok(within(found.canvas) && found.canvas.uncovered && found.canvas.width >= 200,
            `${where}: the picture ${JSON.stringify(found.canvas)}`);
  for (const names of [RowButtons, ['Hide help', 'Help'], ['files'], ['Enter', 'Space', 'Undo']]) {
    assert.ok(found.boxes.some(box => names.includes(box.name)), `${where}: no ${names} shown`);
  }
  for (const [i, box] of found.boxes.entries()) {
    const what = `${where}: ${box.name} ${JSON.stringify(box)}`;
    assert.ok(box.height >= 44, `${what} is not 44 px high`);
    assert.ok(within(box), `${what} is off the screen`);
    assert.ok(box.uncovered, `${what} is under another element`);
    for (const other of found.boxes.slice(i + 1)) {
      const apart = box.right <= other.left || other.right <= box.left ||
                    box.bottom <= other.top || other.bottom <= box.top;
      assert.ok(apart, `${what} overlaps ${other.name}`);
    }
  }
}

test('upright and on its side, help shown or not, a name typed or not: all of it on the screen',
     async () => {
       await onDevice(Phone, async phone => {
         await fillButtonRow(phone);
         const help = phone.locator('#help');
         for (const typing of [false, true]) {
           if (typing) {
             for (const cell of [[40, 6, 80], [9, 1, 40], ReadFile.cell]) {
               await tapCell(phone, cell);
               await waitForReading(phone);
             }
             await fieldShows(phone, '');
           }
           for (const device of [Phone, Turned]) {
             await phone.setViewportSize(device.viewport);
             for (const shown of [true, false]) {
               if ((await help.isVisible()) !== shown) {
                 await phone.locator('#help-toggle').tap();
               }
               const where = `${device.viewport.width} x ${device.viewport.height}` +
                             `${shown ? ', help shown' : ''}${typing ? ', a name typed' : ''}`;
               await assertLayout(phone, where);
             }
           }
           await phone.setViewportSize(Phone.viewport);
         }
       });
     });
