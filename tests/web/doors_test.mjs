// What the window does, the page does: pasting and copying patterns, the 4:3 picture, the GIF
// recording; and patterns that travel: #pattern= links, Share, the installed page's file
// handler and share target. Each compared with the runner's dumps, files and pictures.
//
//   node doors_test.mjs PAGE_FOLDER PATH/TO/vivarix-headless
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {assertSameMemory, openPage, pageFolder, Phone, runnerDumps, runScript, start, stop,
        typeSteps, waitForReading, watchErrors} from './harness.mjs';

const Glider = '#C a glider\nx = 3, y = 3\nbo$2bo$3o!\n';
const Boat = '.O.\nO.O\n.OO\n'; // plaintext, as .cells files hold it
const Clipboard = ['clipboard-read', 'clipboard-write'];
const Desktop = {viewport: {width: 1024, height: 800}, permissions: Clipboard};
const Touch = {...Phone, permissions: Clipboard};
// The runner's {paste TEXT} writes a line end as |.
const pasted = text => `{paste ${text.replaceAll('\n', '|')}}`;

let harness;
before(async () => {
  harness = await start();
});
after(() => stop(harness));

// A page of a new context on `options`, its errors gathered; `use(page)`, then the context
// closed and no error allowed.
async function withPage(options, use, init) {
  const context = await harness.browser.newContext(options);
  if (init) {
    await context.addInitScript(init);
  }
  const page = await context.newPage();
  const errors = [];
  watchErrors(page, errors);
  try {
    await use(page);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
}

function scratchFolder(name) {
  const folder = path.join(harness.scratch, name);
  fs.mkdirSync(folder);
  return folder;
}

async function clipboardOf(page) {
  return page.evaluate(() => navigator.clipboard.readText());
}

// ---- The clipboard ----

const pasteSteps = [
  {name: 'the main menu', keys: 'x'},
  {name: 'RLE pasted with Ctrl+V and placed', keys: pasted(Glider) + '{Up}{Up} ',
   presses: [{clipboard: Glider}, 'Control+v', 'ArrowUp', 'ArrowUp', 'Space']},
  {name: 'plaintext pasted with the Paste button and placed', keys: pasted(Boat) + '{Right} ',
   presses: [{clipboard: Boat}, {button: 'Paste'}, {pastes: 2}, 'ArrowRight', 'Space']},
  {name: 'text that is no pattern refused', keys: pasted('no pattern') + 'x',
   presses: [{clipboard: 'no pattern'}, 'Control+v', 'x']},
];

for (const [where, options] of [['a desktop', Desktop], ['a phone', Touch]]) {
  test(`on ${where} Ctrl+V and Paste place pattern text, Ctrl+C and Copy copy the field as RLE`,
       async () => {
    const folder = scratchFolder(`clipboard-${options.isMobile ? 'phone' : 'desktop'}`);
    const expected = runnerDumps(pasteSteps, folder);
    const copied = path.join(folder, 'copied.rle');
    runScript(pasteSteps.map(step => step.keys).join('') + `{copy ${copied}}x`, folder);
    const rle = fs.readFileSync(copied, 'utf8');
    await withPage(options, async page => {
      await openPage(page, harness.url);
      const memories = await typeSteps(page, pasteSteps);
      pasteSteps.forEach((step, i) => assertSameMemory(memories[i], expected[i], step.name));
      assert.notDeepEqual(memories[2], memories[1], 'the Paste button placed nothing');
      for (const copy of ['Control+c', {button: 'Copy'}]) {
        await page.evaluate(() => navigator.clipboard.writeText(''));
        if (copy.button) {
          await page.getByRole('button', {name: copy.button, exact: true}).click();
        } else {
          await page.keyboard.press(copy);
        }
        await page.waitForFunction(() => navigator.clipboard.readText().then(text => text !== ''));
        assert.equal(await clipboardOf(page), rle, `${copy.button ?? copy}: the runner's RLE`);
      }
      // The field is as it was: a copy changes nothing.
      assertSameMemory(await page.evaluate(() => window.vivarix.displayMemory()), expected.at(-1),
                       'after the copies');
    });
  });
}

// ---- Pictures and recordings ----

// The pixels of PNG or GIF files, as the browser decodes them: of every frame, composed, for a
// GIF, with each frame's time in ms.
async function decodedFrames(page, files) {
  return page.evaluate(async ({files}) => {
    const result = [];
    for (const {bytes, type} of files) {
      const data = Uint8Array.from(atob(bytes), c => c.charCodeAt(0));
      const decoder = new ImageDecoder({data, type});
      await decoder.tracks.ready;
      const count = decoder.tracks.selectedTrack.frameCount;
      const frames = [];
      for (let i = 0; i < count; ++i) {
        const {image} = await decoder.decode({frameIndex: i});
        const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        // A digest of the pixels is enough to tell frames apart and to compare them.
        const digest = await crypto.subtle.digest('SHA-256', pixels);
        frames.push({width: canvas.width, height: canvas.height,
                     digest: Array.from(new Uint8Array(digest)).join(','),
                     ms: (image.duration ?? 0) / 1000});
        image.close();
      }
      result.push(frames);
    }
    return result;
  }, {files: files.map(([file, type]) => ({bytes: fs.readFileSync(file).toString('base64'), type}))});
}

const CaptureName = /^vivarix-\d{8}-\d{6}(_\d+)?\.(png|gif)$/;

test('Ctrl+F5 and Picture download the runner\'s 4:3 picture, and never reload the page',
     async () => {
  const folder = scratchFolder('pictures');
  const keys = 'xerglider{Enter} ';
  runScript(`${keys}{shot43 ${path.join(folder, 'field.png')}}{F1}{shot43 ${
      path.join(folder, 'menu.png')}}x`, folder);
  await withPage(Desktop, async page => {
    await openPage(page, harness.url);
    await typeSteps(page, [{name: 'a glider placed', keys}]);
    await page.evaluate(() => {
      window.notReloaded = true;
    });
    const saved = [];
    for (const [press, name] of [['Control+F5', 'field.png'], ['F1', 'menu.png']]) {
      if (press === 'F1') {
        await page.keyboard.press('F1');
        await waitForReading(page);
        const [download] = await Promise.all([
          page.waitForEvent('download'),
          page.getByRole('button', {name: 'Picture', exact: true}).click(),
        ]);
        saved.push([download, name]);
      } else {
        const [download] = await Promise.all([page.waitForEvent('download'),
                                              page.keyboard.press(press)]);
        saved.push([download, name]);
      }
    }
    assert.equal(await page.evaluate(() => window.notReloaded), true, 'Ctrl+F5 reloaded the page');
    for (const [download, name] of saved) {
      assert.match(download.suggestedFilename(), CaptureName);
      const file = path.join(folder, 'page-' + name);
      await download.saveAs(file);
      const [[mine], [runner]] = await decodedFrames(page, [[file, 'image/png'],
                                                           [path.join(folder, name), 'image/png']]);
      assert.deepEqual([mine.width, mine.height], [1280, 960]);
      assert.equal(mine.digest, runner.digest, `${name}: the pixels differ from the runner's`);
    }
    assert.notEqual(saved[0][0].suggestedFilename().endsWith('.png'), false);
  });
});

// The menus the recording shows, each for a while: the main menu, the Edit menu, the main menu,
// the Color menu and back; twice, started and stopped by the keys and the button.
const recordedKeys = ['Escape', 'e', 'F1', 'c', 'Escape'];
const runnerKey = key => ({Escape: '{Esc}', F1: '{F1}'}[key] ?? key);

test('Ctrl+Shift+F5 and Record make the GIF the window\'s recorder makes of the same screens',
     async () => {
  const folder = scratchFolder('recording');
  // Each screen as the runner shows it, which the window's recording shows for as long as it
  // was on the screen: here for 150 ms each, well over the shortest frame a GIF may have.
  const shots = [0, 1].map(round => recordedKeys.map((_, i) => path.join(folder,
                                                                         `screen-${round}-${i}.png`)));
  runScript(shots.flatMap(round => recordedKeys.map((key, i) => runnerKey(key) +
                                                                `{shot43 ${round[i]}}`))
                .join('') + 'x', folder);
  await withPage(Desktop, async page => {
    await openPage(page, harness.url);
    const recordings = [];
    for (const [startWith, stopWith] of [['Control+Shift+F5', {button: 'Record'}],
                                         [{button: 'Record'}, 'Control+Alt+F5']]) {
      await page.keyboard.press(recordedKeys[0]);
      await waitForReading(page);
      const press = async key => {
        if (key.button) {
          await page.getByRole('button', {name: key.button, exact: true}).click();
        } else {
          await page.keyboard.press(key);
        }
      };
      await press(startWith);
      assert.match(await page.locator('#status').textContent(), /recording vivarix-.*\.gif/);
      assert.equal(await page.getByRole('button', {name: 'Record'}).getAttribute('aria-pressed'),
                   'true');
      const began = Date.now();
      for (const key of recordedKeys.slice(1)) {
        await new Promise(resolve => setTimeout(resolve, 150));
        await page.keyboard.press(key);
        await waitForReading(page);
      }
      await new Promise(resolve => setTimeout(resolve, 150));
      const [download] = await Promise.all([page.waitForEvent('download'), press(stopWith)]);
      const took = Date.now() - began;
      assert.match(download.suggestedFilename(), CaptureName);
      const file = path.join(folder, `page-${recordings.length}.gif`);
      await download.saveAs(file);
      recordings.push([file, took]);
      assert.match(await page.locator('#status').textContent(), /saved vivarix-.*\.gif/);
    }
    const decoded = await decodedFrames(page, recordings.map(([file]) => [file, 'image/gif']));
    for (const [i, frames] of decoded.entries()) {
      const screens = (await decodedFrames(page, shots[i].map(shot => [shot, 'image/png'])))
                          .map(([screen]) => screen);
      assert.deepEqual(frames.map(frame => frame.digest), screens.map(screen => screen.digest),
                       `recording ${i}: not the runner's screens`);
      assert.ok(frames.every(frame => frame.width === 1280 && frame.height === 960));
      // Each frame as long as its screen was shown, at the page's own pace.
      const shown = frames.reduce((ms, frame) => ms + frame.ms, 0);
      assert.ok(Math.abs(shown - recordings[i][1]) < 400, `${shown} ms of ${recordings[i][1]}`);
      assert.ok(frames.slice(0, -1).every(frame => frame.ms >= 100), 'a frame too short');
    }
  });
});

// ---- Patterns that travel ----

const LinkPatterns = {
  'glider.rle': Glider,
  'boat.cells': '!Name: boat\n' + Boat,
  'ship.lif': '#Life 1.06\n0 0\n1 0\n0 1\n2 1\n1 2\n2 2\n',
};

test('a #pattern= link opens the field on the pattern as a FILE named to the program does',
     async () => {
  const folder = scratchFolder('links');
  await withPage(Desktop, async page => {
    for (const [name, text] of Object.entries(LinkPatterns)) {
      fs.writeFileSync(path.join(folder, name), text);
      const steps = [{name: `${name} on the field`, keys: 'x'}];
      const [expected] = runnerDumps(steps, folder, path.join(folder, name));
      const served = [];
      page.on('request', request => served.push(request.url()));
      await page.goto(harness.url + '#pattern=' + encodeURIComponent(text));
      await page.reload(); // the hash alone does not load the page again
      await waitForReading(page);
      const [memory] = await typeSteps(page, steps);
      assertSameMemory(memory, expected, name);
      assert.ok(served.every(url => !url.includes('pattern')), 'the pattern reached the server');
      page.removeAllListeners('request');
    }
  });
});

test('Share: a link to the field on the clipboard where there is no Web Share, which opens the ' +
     'same cells', async () => {
  const folder = scratchFolder('share');
  await withPage(Desktop, async page => {
    await openPage(page, harness.url);
    await typeSteps(page, [{name: 'a glider placed', keys: 'xerglider{Enter}{Left}{Left} {F1}'}]);
    assert.equal(await page.evaluate(() => 'share' in navigator), false);
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.getByRole('button', {name: 'Share', exact: true}).click();
    await page.waitForFunction(() => navigator.clipboard.readText().then(text => text !== ''));
    const link = await clipboardOf(page);
    assert.ok(link.startsWith(harness.url + '#pattern='), link);
    assert.match(await page.locator('#status').textContent(), /link to the field/);
    await page.keyboard.press('Control+c');
    await page.waitForFunction(() => navigator.clipboard.readText().then(t => !t.startsWith('http')));
    const rle = await clipboardOf(page);
    assert.equal(decodeURIComponent(link.slice(link.indexOf('=') + 1)), rle);

    // The link opens the same cells: copied again, the same RLE.
    await page.goto(link);
    await page.reload();
    await waitForReading(page);
    await typeSteps(page, [{name: 'the main menu', keys: 'x'}]);
    await page.keyboard.press('Control+c');
    await page.waitForFunction(() => navigator.clipboard.readText().then(t => !t.startsWith('http')));
    assert.equal(await clipboardOf(page), rle);
    fs.writeFileSync(path.join(folder, 'shared.rle'), rle);
  });
});

// The Web Share API as a phone has it, recording what it was handed.
function fakeWebShare() {
  window.shared = [];
  navigator.share = async data => {
    window.shared.push({url: data.url, files: (data.files ?? []).map(file => [file.name, file.type,
                                                                               file.size])});
  };
  navigator.canShare = data => (data.files ?? []).every(file => file instanceof File);
}

test('on a phone Share hands the Web Share API the link, the picture and the last recording',
     async () => {
  await withPage(Touch, async page => {
    await openPage(page, harness.url);
    await typeSteps(page, [{name: 'the main menu', keys: '{Enter}'}]);
    const share = page.getByRole('button', {name: 'Share', exact: true});
    await share.tap();
    await page.waitForFunction(() => window.shared.length === 1);
    const record = page.getByRole('button', {name: 'Record', exact: true});
    await record.tap();
    await page.waitForTimeout(100);
    await Promise.all([page.waitForEvent('download'), record.tap()]);
    await share.tap();
    await page.waitForFunction(() => window.shared.length === 2);
    const shared = await page.evaluate(() => window.shared);
    for (const [i, {url, files}] of shared.entries()) {
      assert.ok(url.startsWith(harness.url + '#pattern='), url);
      assert.deepEqual(files.map(([name, type]) => [CaptureName.test(name), type]),
                       [[true, 'image/png'], ...(i === 1 ? [[true, 'image/gif']] : [])]);
    }
  }, fakeWebShare);
});

test('the installed page opens pattern files and takes what other apps share', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(pageFolder, 'vivarix.webmanifest')));
  assert.deepEqual(Object.values(manifest.file_handlers[0].accept).flat().sort(),
                   ['.cells', '.life', '.lif', '.rle'].sort());
  assert.equal(manifest.share_target.method, 'POST');
  assert.equal(manifest.share_target.enctype, 'multipart/form-data');
  assert.equal(manifest.share_target.params.text, 'text');
  assert.ok(fs.readFileSync(path.join(pageFolder, 'index.html'), 'utf8')
                .match(/<meta name="description" content="[^"]{50,}">/));

  const folder = scratchFolder('installed');
  fs.writeFileSync(path.join(folder, 'boat.cells'), Boat);
  const steps = [{name: 'a file opened with the page, placed', keys: 'x{drop boat.cells}{Up} '}];
  const [expected] = runnerDumps(steps, folder);
  // launchQueue as the browser fills it when the page is opened with a file.
  await withPage(Desktop, async page => {
    await page.goto(harness.url);
    await waitForReading(page);
    await typeSteps(page, [{name: 'the main menu', keys: 'x'}]);
    await page.evaluate(text => window.launchConsumer({
      files: [{getFile: async () => new File([text], 'boat.cells')}],
    }), Boat);
    await page.waitForFunction(() => window.vivarix.filesDropped === 1);
    await waitForReading(page);
    const [memory] = await typeSteps(page, [{name: 'placed', keys: '{Up} '}]);
    assertSameMemory(memory, expected, steps[0].name);
  }, () => {
    Object.defineProperty(window, 'launchQueue', {value: {setConsumer: consumer => {
      window.launchConsumer = consumer;
    }}});
  });

  // A file shared from another app: the form the share target posts, kept by the offline
  // worker for the page that opens after it.
  const sharedSteps = [{name: 'shared text placed', keys: pasted(Glider) + '{drop boat.cells}{Up} '},
                       {name: 'the shared file placed after it', keys: '{Left} '}];
  const expectedShared = runnerDumps(sharedSteps, folder);
  await withPage(Desktop, async page => {
    await openPage(page, harness.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await waitForReading(page);
    await page.evaluate(() => {
      const form = document.createElement('form');
      form.method = 'post';
      form.enctype = 'multipart/form-data';
      form.action = './?share-target';
      form.innerHTML = '<input type="file" name="files" id="shared-files">' +
                       '<textarea name="text"></textarea>';
      document.body.append(form);
    });
    await page.setInputFiles('#shared-files', path.join(folder, 'boat.cells'));
    await page.locator('textarea[name=text]').fill(Glider);
    await Promise.all([page.waitForNavigation(),
                       page.evaluate(() => document.querySelector('form').submit())]);
    await waitForReading(page);
    assert.equal(new URL(page.url()).hash, '');
    // Handed to the title page as they came: the text first, then the file.
    await page.waitForFunction(() => window.vivarix.filesDropped === 1);
    await waitForReading(page);
    const memories = await typeSteps(page, [{name: 'the text placed', keys: '{Up} '},
                                            {name: 'the file placed', keys: '{Left} '}]);
    sharedSteps.forEach((step, i) => assertSameMemory(memories[i], expectedShared[i], step.name));
  });
});
