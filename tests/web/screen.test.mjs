// How the page draws the screen and runs the playground: the CGA colours as
// exact pixels, mode 7 and 40 columns as the pictures show them, scripts run
// paced and unpaced from the playground with their errors shown, and the
// switch between the two modes.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launch, openPage, serve } from './browser.mjs';
import { nativeScript, setting, sourceDir } from './native.mjs';

let server;
let browser;
let opened;

before(async () => {
  server = await serve(setting('POPWIN_WEB_SITE'));
  browser = await launch();
  // At its natural size, so that a cell is 10 by 20 pixels of the canvas.
  opened = await openPage(browser, server.url + '?scale=1#playground');
});

after(async () => {
  await browser?.close();
  server?.close();
});

const CGA = [
  '000000', '0000aa', '00aa00', '00aaaa', 'aa0000', 'aa00aa', 'aa5500', 'aaaaaa',
  '555555', '5555ff', '55ff55', '55ffff', 'ff5555', 'ff55ff', 'ffff55', 'ffffff',
];

// Runs a script from the playground as a person would: into the text area,
// paced or not, Run, and wait until the outcome is shown.
// `whileRunning` is called just after Run is clicked.
async function runInPlayground(script, paced = false, whileRunning = async () => {}) {
  const { page } = opened;
  await page.$eval('#script', (area, text) => { area.value = text; }, script);
  await page.$eval('#paced', (box, on) => { box.checked = on; }, paced);
  await page.$eval('#outcome', (outcome) => { outcome.textContent = ''; });
  await page.click('#run');
  await whileRunning();
  await page.waitForFunction(() => /status/.test(document.getElementById('outcome').textContent));
  return {
    outcome: await page.$eval('#outcome', (element) => element.textContent),
    errors: await page.$eval('#errors', (element) => element.textContent),
    output: await page.$eval('#output', (element) => element.textContent),
  };
}

// The colour of the canvas pixel `dx`, `dy` into the cell at 1-based `row`,
// `col` of an 80-column grid of 10 by 20 pixels.
async function pixel(row, col, dx = 5, dy = 10) {
  const [r, g, b] = await pixels((col - 1) * 10 + dx, (row - 1) * 20 + dy, 1, 1);
  return [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('');
}

// The RGBA bytes of a rectangle of the screen, read from a copy so that the
// page's own canvas is never read back.
async function pixels(x, y, width, height) {
  return opened.page.$eval('#screen', (canvas, area) => {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d', { willReadFrequently: true });
    context.drawImage(canvas, 0, 0);
    return Array.from(context.getImageData(area.x, area.y, area.width, area.height).data);
  }, { x, y, width, height });
}

test('the sixteen foregrounds and eight backgrounds are the CGA colours', async () => {
  let script = '';
  for (let colour = 0; colour < 16; ++colour) {
    script += `FillRect 1 ${colour + 1} 1 1 0xdb ${colour}\n`;  // a full block: all foreground
  }
  for (let colour = 0; colour < 8; ++colour) {
    script += `FillRect 2 ${colour + 1} 1 1 0x20 0x${colour}7\n`;  // a blank: all background
  }
  const run = await runInPlayground(script);
  assert.match(run.outcome, /status 0/);
  for (let colour = 0; colour < 16; ++colour) {
    assert.equal(await pixel(1, colour + 1), CGA[colour], `foreground ${colour}`);
  }
  for (let colour = 0; colour < 8; ++colour) {
    assert.equal(await pixel(2, colour + 1), CGA[colour], `background ${colour}`);
  }
  assert.equal(await pixel(1, 7), 'aa5500', 'brown, not dark yellow');
});

test('mode 7 draws the monochrome adapter and mode 1 cells twice as wide', async () => {
  const mono = await runInPlayground(
    'mode 7\nFillRect 1 1 1 1 0x20 0x70\nFillRect 1 2 1 1 0xdb 0x07\nFillRect 1 3 1 1 0xdb 0x0f\n' +
    'FillRect 1 4 1 1 0xdb 0x00\nFillRect 1 5 1 1 0x20 0x01\nFillRect 1 6 1 1 0xdb 0x1e\n');
  assert.match(mono.outcome, /status 0/);
  assert.equal(await pixel(1, 1), 'aaaaaa', 'reverse video: light grey behind');
  assert.equal(await pixel(1, 2), 'aaaaaa', 'normal: light grey');
  assert.equal(await pixel(1, 3), 'ffffff', 'intense: white');
  assert.equal(await pixel(1, 4), '000000', 'foreground 0 shows nothing');
  assert.equal(await pixel(1, 5, 5, 17), 'aaaaaa', 'foreground 1 is underlined');
  assert.equal(await pixel(1, 5, 5, 10), '000000', 'above the underline, black');
  assert.equal(await pixel(1, 6), 'ffffff', 'colour attributes are shades: white on black');

  const wide = await runInPlayground('mode 1\nFillRect 1 2 1 1 0xdb 0x0e\n');
  assert.match(wide.outcome, /status 0/);
  // Column 2 of 40 covers pixels 20 to 39: cells 3 and 4 of the 80-column grid.
  assert.equal(await pixel(1, 2), '000000');
  assert.equal(await pixel(1, 3), 'ffff55');
  assert.equal(await pixel(1, 4), 'ffff55');
  assert.equal(await pixel(1, 5), '000000');
});

test('box-drawing glyphs meet across cells', async () => {
  await runInPlayground('DrawFrame 2 2 4 6 0x1f 1\n');
  // The frame's top line runs through the corner and on into the next cell
  // without a gap: the same pixel row is the line colour at both cell edges.
  // Row 2 from the middle of the corner at column 2 to the middle of the
  // corner at column 7.
  const data = await pixels(15, 20, 50, 20);
  let joined = false;
  for (let y = 0; y < 20 && !joined; ++y) {
    joined = true;
    for (let x = 0; x < 50; ++x) joined &&= data[(y * 50 + x) * 4] === 0xff;
  }
  assert.ok(joined, 'a pixel row of the top line is white from corner to corner');
});

test('a paced run ends on the screen the unpaced run leaves', async () => {
  const file = path.join(sourceDir, 'examples/growing.pws');
  const script = fs.readFileSync(file, 'utf8');
  // Paced, the run takes many animation frames: the page shows it going on
  // with only part of the screen written.
  let midway = null;
  const paced = await runInPlayground(script, true, async () => {
    midway = await opened.page.evaluate(() => ({
      outcome: document.getElementById('outcome').textContent,
      screen: window.popwin.screenText(),
    }));
  });
  assert.match(paced.outcome, /status 0/);
  const pacedScreen = await opened.page.evaluate(() => window.popwin.screenText());
  assert.match(midway.outcome, /Running/);
  assert.notEqual(midway.screen, pacedScreen, 'the screen was shown before the run ended');
  const shown = nativeScript(file);
  assert.equal(paced.output, shown.output.toString('utf8'));
  const unpaced = await opened.page.evaluate((text) => window.popwin.runScript(text + '\nshow\n'), script);
  assert.ok(unpaced.output.endsWith(pacedScreen), 'the paced screen is the final screen');
});

test('script and runtime errors are shown with their line and code', async () => {
  const scriptError = await runInPlayground('echo "one"\nOpenWindow 1 2\n');
  assert.match(scriptError.outcome, /status 2/);
  assert.match(scriptError.errors, /line 2: OpenWindow takes 8 arguments, not 2/);
  assert.equal(scriptError.output, 'one\n');

  const runtimeError = await runInPlayground('InitWindowTable\n\nsave 8000 2\n');
  assert.match(runtimeError.outcome, /status 9/);
  assert.match(runtimeError.errors, /line 3: runtime error 9 \(Subscript out of range\)/);
});

test('the examples are there to choose from', async () => {
  const { page } = opened;
  await page.waitForFunction(() => document.querySelectorAll('#examples option').length > 0);
  const names = await page.$$eval('#examples option', (options) => options.map((o) => o.value));
  const expected = fs.readdirSync(path.join(sourceDir, 'examples'))
    .filter((name) => name.endsWith('.pws')).map((name) => name.replace(/\.pws$/, '')).sort();
  assert.deepEqual([...names].sort(), expected);
  await page.select('#examples', 'titles');
  await page.waitForFunction(() => document.getElementById('script').value.includes('TitleWindow'));
  const run = await runInPlayground(await page.$eval('#script', (area) => area.value));
  assert.equal(run.output, nativeScript(path.join(sourceDir, 'examples/titles.pws')).output.toString('utf8'));
});

test('switching to the demo starts it and back to the playground shows its screen', async () => {
  const { page } = opened;
  await runInPlayground('PutText 1 1 "playground" 0x1e\n');
  await page.evaluate(() => { location.hash = '#demo'; });
  await page.waitForFunction(() => window.popwin.screenText().includes('Window 1'));
  await page.evaluate(() => window.popwin.settled());
  await page.evaluate(() => { location.hash = '#playground'; });
  await page.waitForFunction(() => window.popwin.screenText().startsWith('playground'));
});

test('the page logged no error', () => {
  assert.deepEqual(opened.problems, []);
});
