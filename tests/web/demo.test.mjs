// The demo in the page, typed through the keyboard as a person would type it,
// against the headless demo typed the same lines: the screens must be the
// same, cell for cell. The page's screenshot for the README is taken here.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launch, openPage, serve } from './browser.mjs';
import { nativeDemo, setting } from './native.mjs';

let server;
let browser;
let opened;

before(async () => {
  server = await serve(setting('POPWIN_WEB_SITE'));
  browser = await launch();
  opened = await openPage(browser, server.url);
});

after(async () => {
  await browser?.close();
  server?.close();
});

const longLine = Array.from({ length: 255 }, (_, k) => 'popwin '[k % 7]).join('');

// Each line as keys for the page and as the bytes the headless demo reads:
// Backspace is 0x08 and Escape 0x1b there, as a terminal sends them. The
// left arrow deletes as Backspace does; the other arrows edit nothing.
const lines = [
  [['hello world'], 'hello world'],
  [[longLine], longLine],
  [['typo', 'Backspace', 'Backspace', 'e', 'Escape', 'Edited: abcx', 'ArrowLeft', 'ArrowUp',
    'ArrowRight', 'ArrowDown', 'Backspace', 'd'], 'typo\b\be\x1bEdited: abcx\b\bd'],
];

const NAMED_KEYS = new Set(['Backspace', 'Escape', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown']);

async function typeInPage(keys) {
  const { page } = opened;
  for (const key of keys) {
    if (NAMED_KEYS.has(key)) await page.keyboard.press(key);
    else await page.keyboard.type(key);
  }
  await page.keyboard.press('Enter');
}

test('the demo typed in the page shows what the headless demo shows', async () => {
  assert.equal(longLine.length, 255);
  const { page } = opened;
  await page.focus('#screen');
  let input = '';
  for (const [keys, bytes] of lines) {
    await typeInPage(keys);
    input += bytes + '\n';
    await page.evaluate(() => window.popwin.settled());
    assert.equal(await page.evaluate(() => window.popwin.screenText()), nativeDemo(input),
      `after ${JSON.stringify(bytes)}`);
    // The README's picture: the page after the first line.
    const shot = process.env.POPWIN_WEB_SCREENSHOT;
    if (shot && bytes === lines[0][1]) {
      const frame = await page.$eval('#frame', (box) => {
        const { right, bottom } = box.getBoundingClientRect();
        return { right, bottom };
      });
      await page.screenshot({
        path: shot, clip: { x: 0, y: 0, width: Math.ceil(frame.right) + 16, height: Math.ceil(frame.bottom) + 40 },
      });
    }
  }
});

test('keys typed ahead of the demo are kept for its next line', async () => {
  const { page } = opened;
  // The empty line repeats the last one, and "end", typed straight after,
  // most likely while that line is being written, ends the run as END does.
  await page.keyboard.press('Enter');
  await page.keyboard.type('end');
  await page.keyboard.press('Enter');
  await page.evaluate(() => window.popwin.settled());
  let input = '';
  for (const [, bytes] of lines) input += bytes + '\n';
  input += '\nend\n';
  assert.equal(await page.evaluate(() => window.popwin.screenText()), nativeDemo(input));
  assert.match(await page.$eval('#status', (status) => status.textContent), /ended/);
});

test('Enter after the end runs the demo again from a cleared screen', async () => {
  const { page } = opened;
  await page.keyboard.press('Enter');
  await page.keyboard.type('again');
  await page.keyboard.press('Enter');
  await page.evaluate(() => window.popwin.settled());
  assert.equal(await page.evaluate(() => window.popwin.screenText()), nativeDemo('again\n'));
});

test('scripts run between the demo\'s frames leave the demo as it was', async () => {
  const { page } = opened;
  await page.keyboard.type(longLine);
  await page.keyboard.press('Enter');
  // The demo is now most likely in the middle of its paced output,
  // suspended in a retrace wait; a script that stops with a runtime error
  // runs on a session of its own meanwhile.
  const run = await page.evaluate(() => {
    const result = window.popwin.runScript('echo "between"\nConsoleCursor 26 1\n');
    return { status: result.status, output: result.output };
  });
  assert.deepEqual(run, { status: 5, output: 'between\n' });
  await page.evaluate(() => window.popwin.settled());
  assert.equal(await page.evaluate(() => window.popwin.screenText()),
    nativeDemo(`again\n${longLine}\n`));
});

test('the page logged no error', () => {
  assert.deepEqual(opened.problems, []);
});
