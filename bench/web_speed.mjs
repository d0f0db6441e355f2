// The speed test ("T" in the Speed menu) in the web page, in headless Chromium, against the same
// test in the headless runner, in interleaved rounds: each round starts the program afresh in the
// runner, in the page in Chromium and in the page in a Chromium without WebAssembly SIMD (V8 needs
// SSE4.1 for it: --js-flags=--no-enable-sse4-1 takes it away), which loads the scalar build, and
// reads "Cells per second" from each results page (display memory, read as text by
// vivarix_screen_text). Prints each round and the medians; web_speed.sh builds what it needs.
//
//   node web_speed.mjs PAGE_FOLDER VIVARIX_HEADLESS VIVARIX_SCREEN_TEXT CHROMIUM ROUNDS
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

// Playwright as the page's test installs it.
const require = createRequire(
    path.join(path.dirname(fileURLToPath(import.meta.url)), '../tests/web/package.json'));
const {chromium} = require('playwright-core');

const [pageFolder, headless, screenText, chromiumPath, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText);
if (!pageFolder || !headless || !screenText || !chromiumPath || !(rounds > 0)) {
  console.error('usage: node web_speed.mjs PAGE_FOLDER VIVARIX_HEADLESS VIVARIX_SCREEN_TEXT ' +
                'CHROMIUM ROUNDS');
  process.exit(2);
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vivarix-speed-'));
const dumpFile = path.join(scratch, 'screen.bin');

// "Cells per second" of the results page in a display-memory dump.
function cellsPerSecond(memory) {
  fs.writeFileSync(dumpFile, Buffer.from(memory));
  const text = execFileSync(screenText, [dumpFile], {encoding: 'utf8'});
  const figure = /Cells per second = *([0-9]+)/.exec(text);
  if (figure === null) {
    throw new Error(`no results page on the screen:\n${text}`);
  }
  return Number(figure[1]);
}

function nativeRound() {
  try {
    execFileSync(headless, ['--keys', `xst{dump ${dumpFile}}x`, '--dir', scratch],
                 {stdio: 'pipe'});
  } catch (ended) {
    if (ended.status !== 3) { // the script ran out, as it should
      throw ended;
    }
  }
  return cellsPerSecond(fs.readFileSync(dumpFile));
}

const Origin = 'http://vivarix.test';
const contentTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// The speed test right after loading, then again after the field has run for two seconds: the
// browser compiles the WebAssembly quickly first and optimises what runs often as it runs.
async function pageRound(context) {
  const page = await context.newPage();
  await page.goto(Origin + '/');
  const atRest = () => page.waitForFunction(() => window.vivarix.state === 'reading', null,
                                            {timeout: 60000});
  const press = async keys => {
    for (const key of keys) {
      await page.keyboard.press(key);
      await atRest();
    }
  };
  const results = [];
  await atRest();
  await press(['x', 's', 't']);
  results.push(cellsPerSecond(await page.evaluate(() => window.vivarix.displayMemory())));
  await press(['x']);
  await page.keyboard.press('r'); // the field runs
  await page.waitForTimeout(2000);
  await press(['F1', 's', 't']);
  results.push(cellsPerSecond(await page.evaluate(() => window.vivarix.displayMemory())));
  const step = await page.evaluate(() => window.vivarix.build);
  await page.close();
  return {results, step};
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Each page's files from the folder, through Playwright, without a server of its own.
async function pageContext(browser) {
  const context = await browser.newContext();
  await context.route(Origin + '/**', route => {
    const name = new URL(route.request().url()).pathname;
    const file = path.join(pageFolder, name === '/' ? 'index.html' : path.normalize(name));
    if (!fs.existsSync(file)) {
      return route.fulfill({status: 404});
    }
    return route.fulfill({
      path: file,
      contentType: contentTypes[path.extname(file)] || 'application/octet-stream',
    });
  });
  return context;
}

const browsers = [];
try {
  const contexts = [];
  for (const args of [[], ['--js-flags=--no-enable-sse4-1']]) {
    browsers.push(await chromium.launch({executablePath: chromiumPath, args}));
    contexts.push(await pageContext(browsers.at(-1)));
  }
  const figures = {native: []};
  for (let round = 1; round <= rounds; ++round) {
    figures.native.push(nativeRound());
    let line = `round ${round}: native ${figures.native.at(-1)}`;
    for (const context of contexts) {
      const page = await pageRound(context);
      for (const [run, figure] of page.results.entries()) {
        const name = `page, ${page.step} build, ${run === 0 ? 'right after loading' : 'after the field ran 2 s'}`;
        (figures[name] ??= []).push(figure);
      }
      line += `; ${page.step} build ${page.results.join(' then ')}`;
    }
    console.log(line + ' cells a second');
  }
  const native = median(figures.native);
  console.log(`median, native: ${native.toExponential(2)} cells a second`);
  for (const [name, values] of Object.entries(figures).slice(1)) {
    const figure = median(values);
    console.log(`median, ${name}: ${figure.toExponential(2)}, ` +
                `${(native / figure).toFixed(1)} x slower than native`);
  }
} finally {
  for (const browser of browsers) {
    await browser.close();
  }
  fs.rmSync(scratch, {recursive: true, force: true});
}
