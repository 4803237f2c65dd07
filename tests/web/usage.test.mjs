// The page as people use it: the screen at phone and desktop sizes and after
// a change of the pixel ratio, the text a screen reader gets, copy and
// paste, a playground script that survives a reload and travels in an
// address, Stop in the middle of a paced line, refused settings, and a page
// that runs nothing while it is hidden.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { launch, openPage, serve } from './browser.mjs';
import { nativeDemo, setting } from './native.mjs';

let server;
let browser;
const problems = [];

before(async () => {
  server = await serve(setting('POPWIN_WEB_SITE'));
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function open(address, viewport) {
  const opened = await openPage(browser, server.url + address, viewport);
  problems.push(...opened.problems);
  return opened.page;
}

const ASPECT = 800 / 500;

async function screenBox(page) {
  return page.$eval('#screen', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return { width: box.width, height: box.height, backingWidth: canvas.width,
      backingHeight: canvas.height, ratio: window.devicePixelRatio };
  });
}

function checkBox(box, where) {
  assert.ok(Math.abs(box.width / box.height / ASPECT - 1) < 0.01, `${where}: aspect ${box.width}x${box.height}`);
  assert.ok(Math.abs(box.backingWidth - box.width * box.ratio) <= 1 &&
    Math.abs(box.backingHeight - box.height * box.ratio) <= 1,
  `${where}: backing ${box.backingWidth}x${box.backingHeight} for ${box.width}x${box.height} at ${box.ratio}`);
}

// Waits until the page has taken up a change of size and ratio: the
// backing store is its box's size at `ratio`, within a pixel of rounding.
function backingFollows(page, ratio) {
  return page.waitForFunction((wanted) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return window.devicePixelRatio === wanted && Math.abs(canvas.width - box.width * wanted) <= 1 &&
      Math.abs(canvas.height - box.height * wanted) <= 1;
  }, {}, ratio);
}

test('the screen keeps the display\'s aspect and a crisp backing store at every size', async () => {
  const page = await open('#demo', { width: 375, height: 667, deviceScaleFactor: 2 });
  for (const viewport of [
    { width: 375, height: 667, deviceScaleFactor: 2 },
    { width: 800, height: 600, deviceScaleFactor: 1 },
    { width: 1920, height: 1080, deviceScaleFactor: 1 },
    { width: 2560, height: 1440, deviceScaleFactor: 1 },
  ]) {
    const where = `${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor}`;
    await page.setViewport(viewport);
    await backingFollows(page, viewport.deviceScaleFactor);
    const box = await screenBox(page);
    checkBox(box, where);
    assert.ok(box.width <= viewport.width, `${where}: the screen fits the width`);
    assert.ok(box.width >= Math.min(viewport.width * 0.75, 1000), `${where}: the screen uses the room`);
    // A zoom to 150%, without a reload: the ratio grows and the room in CSS
    // pixels shrinks by as much.
    const zoomed = {
      width: Math.round(viewport.width / 1.5),
      height: Math.round(viewport.height / 1.5),
      deviceScaleFactor: viewport.deviceScaleFactor * 1.5,
    };
    await page.setViewport(zoomed);
    await backingFollows(page, zoomed.deviceScaleFactor);
    checkBox(await screenBox(page), `${where} zoomed`);
  }
  // The whole-number scales are the natural size times 1, 2 and 3.
  await page.setViewport({ width: 2560, height: 1440, deviceScaleFactor: 1 });
  for (const times of ['1', '2', '3']) {
    await page.select('#scale', times);
    const box = await screenBox(page);
    assert.deepEqual([box.width, box.height], [800 * times, 500 * times]);
  }
  await page.close();
});

test('on a 320-pixel phone the playground\'s controls are in view', async () => {
  const page = await open('#playground', { width: 320, height: 568, deviceScaleFactor: 2 });
  const run = await page.$eval('#run', (button) => button.getBoundingClientRect().bottom);
  assert.ok(run <= 568, `Run is at ${run}`);
  checkBox(await screenBox(page), '320x568');
  await page.close();
});

function treeText(node) {
  return [node.name ?? '', ...(node.children ?? []).map(treeText)].join('\n');
}

test('a screen reader gets the typed line and the prompt, and the sections say which is shown', async () => {
  const page = await open('#demo');
  assert.equal(await page.title(), 'popwin: the demo');
  assert.equal(await page.$eval('nav a[href="#demo"]', (a) => a.getAttribute('aria-current')), 'page');
  assert.equal(await page.$eval('nav a[href="#playground"]', (a) => a.getAttribute('aria-current')), null);
  await page.keyboard.type('hello world');
  await page.keyboard.press('Enter');
  await page.evaluate(() => window.popwin.settled());
  await page.waitForFunction(() => document.getElementById('mirror').textContent.includes('hello world'));
  const text = treeText(await page.accessibility.snapshot({ interestingOnly: false }));
  assert.match(text, /hello world/);
  assert.match(text, /Enter a string to print to the windows \[or END\] :/);
  await page.waitForFunction(() => /Enter a string/.test(document.getElementById('announce').textContent));
  assert.match(await page.$eval('#screen', (c) => c.getAttribute('aria-label')), /type a line/);

  await page.evaluate(() => { location.hash = '#playground'; });
  await page.waitForFunction(() => document.title === 'popwin: the playground');
  assert.equal(await page.$eval('nav a[href="#playground"]', (a) => a.getAttribute('aria-current')), 'page');
  assert.doesNotMatch(await page.$eval('#screen', (c) => c.getAttribute('aria-label')), /type/);
  await page.close();
});

test('Copy screen, a selection with the mouse and a paste', async () => {
  await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
    ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await open('#demo');
  await page.evaluate(() => window.popwin.settled());
  await page.click('#copy');
  await page.waitForFunction(() => /clipboard/.test(document.getElementById('status').textContent));
  const [copied, screen] = await page.evaluate(async () =>
    [await navigator.clipboard.readText(), window.popwin.screenText()]);
  assert.equal(copied, screen);

  // The prompt's first word, dragged over cell by cell on row 22.
  const box = await page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, cell: r.width / 80, row: r.height / 25 };
  });
  const y = box.y + 21.5 * box.row;
  await page.mouse.move(box.x + 0.5 * box.cell, y);
  await page.mouse.down();
  await page.mouse.move(box.x + 2.5 * box.cell, y);
  await page.mouse.move(box.x + 4.5 * box.cell, y);
  await page.mouse.up();
  await page.waitForFunction(() => window.popwin.lastSelection !== null);
  assert.equal(await page.evaluate(() => window.popwin.lastSelection), 'Enter');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'Enter');

  await page.$eval('#keys', (keys) => {
    const data = new DataTransfer();
    data.setData('text/plain', 'abc\r\n');
    keys.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await page.evaluate(() => window.popwin.settled());
  assert.equal(await page.evaluate(() => window.popwin.screenText()), nativeDemo('abc\n'));
  await page.close();
});

test('a phone\'s keyboard types into the demo, and the screen says when it has no keyboard', async () => {
  const page = await open('#demo', { width: 375, height: 667, deviceScaleFactor: 2 });
  assert.equal(await page.$eval('#keyboard-hint', (hint) => hint.hidden), true);
  await page.$eval('#keys', (keys) => keys.blur());
  assert.equal(await page.$eval('#keyboard-hint', (hint) => hint.hidden), false);
  assert.match(await page.$eval('#keyboard-hint', (hint) => hint.textContent), /Click the screen to type/);
  await page.tap('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
  assert.equal(await page.$eval('#keyboard-hint', (hint) => hint.hidden), true);
  // Text that comes with no keydown, as from a phone's keyboard or the end
  // of a composition, and a correction put in as a whole word.
  for (const character of 'hi ') await page.keyboard.sendCharacter(character);
  await page.$eval('#keys', (keys) => {
    keys.dispatchEvent(new InputEvent('beforeinput',
      { inputType: 'insertReplacementText', data: 'there', bubbles: true, cancelable: true }));
    keys.dispatchEvent(new InputEvent('beforeinput',
      { inputType: 'insertLineBreak', bubbles: true, cancelable: true }));
  });
  await page.evaluate(() => window.popwin.settled());
  assert.equal(await page.evaluate(() => window.popwin.screenText()), nativeDemo('hi there\n'));
  assert.equal(await page.$eval('#keys', (keys) => keys.value.trim()), '', 'nothing is left in the field');
  await page.close();
});

test('paused, a paced run goes one frame at a time', async () => {
  const page = await open('?speed=0#playground');
  await typeScript(page, 'InitWindowTable\nOpenWindow 2 2 20 70 0x1e 1 0 1\n');
  await page.$eval('#paced', (box) => { box.checked = true; });
  await page.click('#run');
  assert.equal(await page.$eval('#step', (step) => step.disabled), false);
  // The window grows in passes, a few frames apart: steps bring the next.
  const before = await page.evaluate(() => window.popwin.screenText());
  let steps = 0;
  while (steps < 200 && await page.evaluate(() => window.popwin.screenText()) === before) {
    await page.click('#step');
    steps += 1;
  }
  assert.ok(steps < 200, 'the steps moved the run on');
  assert.match(await page.$eval('#outcome', (o) => o.textContent), /Running/);
  await page.select('#speed', '64');
  await page.waitForFunction(() => /status 0/.test(document.getElementById('outcome').textContent));
  await page.close();
});

async function typeScript(page, text) {
  await page.$eval('#script', (area, value) => {
    area.value = value;
    area.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
}

async function runAndWait(page, how = () => page.click('#run')) {
  await page.$eval('#outcome', (outcome) => { outcome.textContent = ''; });
  await how();
  await page.waitForFunction(() => /status|Stopped/.test(document.getElementById('outcome').textContent));
  return page.evaluate(() => ({
    outcome: document.getElementById('outcome').textContent,
    output: document.getElementById('output').textContent,
    marked: document.querySelector('#lines .marked')?.textContent ?? null,
  }));
}

test('the playground keeps its script, shares it by address and asks nothing before an example replaces it', async () => {
  const script = 'echo "kept"\nPutText 3 3 "shared" 0x4e\nshow\n';
  const page = await open('#playground');
  await page.$eval('#paced', (box) => { box.checked = false; });
  await typeScript(page, script);
  const first = await runAndWait(page, () => page.focus('#script').then(() => page.keyboard.down('Control'))
    .then(() => page.keyboard.press('Enter')).then(() => page.keyboard.up('Control')));
  assert.match(first.outcome, /status 0/);
  assert.match(first.output, /^kept\n/);

  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.popwin.ready);
  await page.waitForFunction((text) => document.getElementById('script').value === text, {}, script);

  const address = await page.evaluate(() => window.popwin.share());
  assert.match(address, /[?&]script=[\w-]+#playground$/);
  const other = await open(address.slice(server.url.length));
  await other.waitForFunction((text) => document.getElementById('script').value === text, {}, script);
  await other.$eval('#paced', (box) => { box.checked = false; });
  assert.equal((await runAndWait(other)).output, first.output);
  await other.close();

  // An edit after sharing is what a reload shows, not the shared script.
  await page.bringToFront();
  await typeScript(page, script + 'echo "edited"\n');
  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.popwin.ready);
  await page.waitForFunction((text) => document.getElementById('script').value === text, {},
    script + 'echo "edited"\n');
  // An example over an edited script can be undone.
  await page.select('#examples', 'titles');
  await page.waitForFunction(() => document.getElementById('script').value.includes('TitleWindow'));
  await page.click('#undo');
  assert.equal(await page.$eval('#script', (area) => area.value), script + 'echo "edited"\n');
  await page.close();
});

test('Stop during a paced run says at which line it stopped and runs nothing after it', async () => {
  const page = await open('?speed=0.125#playground');
  const script = 'echo "one"\nInitWindowTable\nOpenWindow 2 2 20 70 0x1e 1 0 1\necho "two"\n';
  await typeScript(page, script);
  await page.$eval('#paced', (box) => { box.checked = true; });
  const run = await runAndWait(page, async () => {
    await page.click('#run');
    // The window has begun to grow, slowly.
    await page.waitForFunction(() => window.popwin.screenText().includes('─'));
    await page.click('#stop');
  });
  assert.equal(run.outcome, 'Stopped at line 3.');
  assert.equal(run.output, 'one\n');
  assert.equal(run.marked, '3');
  const whole = await page.evaluate((text) => window.popwin.runScript(text + 'show\n').output, script);
  assert.ok(!whole.endsWith(await page.evaluate(() => window.popwin.screenText())),
    'the window was left half grown');

  // Errors are marked on their line too.
  await page.$eval('#paced', (box) => { box.checked = false; });
  await typeScript(page, 'echo "x"\n\nnosuch\n');
  assert.equal((await runAndWait(page)).marked, '3');
  await page.close();
});

test('the downloads are the pictures popwin-script draws', async () => {
  const script = 'PutText 1 1 "\\xc9\\xcd\\xbb picture" 0x9e\nFillRect 2 1 1 5 0xb1 0x1f\n';
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'popwin-web-'));
  try {
    const file = path.join(folder, 'picture.pws');
    fs.writeFileSync(file, script);
    const svg = path.join(folder, 'screen.svg');
    const html = path.join(folder, 'screen.html');
    const native = spawnSync(setting('POPWIN_SCRIPT_PROGRAM'), ['--svg', svg, '--html', html, file]);
    assert.equal(native.status, 0, native.stderr.toString());
    const page = await open('#playground');
    await page.$eval('#paced', (box) => { box.checked = false; });
    await typeScript(page, script);
    assert.match((await runAndWait(page)).outcome, /status 0/);
    assert.equal(await page.evaluate(() => window.popwin.picture('svg')), fs.readFileSync(svg, 'utf8'));
    assert.equal(await page.evaluate(() => window.popwin.picture('html')), fs.readFileSync(html, 'utf8'));
    await page.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a speed the page does not offer is refused with a message', async () => {
  const page = await open('?speed=3#demo');
  assert.match(await page.$eval('#status', (s) => s.textContent), /speed=3 is refused/);
  assert.equal(await page.$eval('#speed', (s) => s.value), '1');
  await page.close();
});

test('hidden, the page runs no timer and asks for no frame; back, it blinks again', async () => {
  const page = await open('#playground');
  await page.$eval('#paced', (box) => { box.checked = false; });
  await typeScript(page, 'PutText 1 1 "blinking" 0x8f\n');
  assert.match((await runAndWait(page)).outcome, /status 0/);
  assert.ok(await wakeupsOver(page, 1000) > 0, 'a blinking glyph wakes a shown page');
  const cover = await browser.newPage();
  assert.equal(await page.evaluate(() => document.visibilityState), 'hidden');
  assert.equal(await wakeupsOver(page, 5000), 0);
  await page.bringToFront();
  await cover.close();
  assert.ok(await wakeupsOver(page, 1000) > 0, 'the blink resumes');
  await page.close();
});

// Virtual time: the page's timers fire as they would over the stretch,
// without the test waiting for it. After a stretch the page's time stands
// still until the next, so nothing that waits on the page's own time follows.
async function wakeupsOver(page, ms) {
  const client = await page.createCDPSession();
  const before = await page.evaluate(() => window.popwin.wakeups);
  const expired = new Promise((resolve) => client.once('Emulation.virtualTimeBudgetExpired', resolve));
  await client.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
  await expired;
  return (await page.evaluate(() => window.popwin.wakeups)) - before;
}

test('the demo waiting for a key wakes the page only for the cursor\'s blink, and not after its end', async () => {
  for (const lines of [[], ['end']]) {
    const page = await open('#demo');
    for (const line of lines) {
      await page.keyboard.type(line);
      await page.keyboard.press('Enter');
    }
    // What the screen's text is owed is taken up first.
    await page.evaluate(() => window.popwin.settled());
    await page.waitForFunction(() => window.popwin.textPending === false &&
      /Enter a string/.test(document.getElementById('mirror').textContent));
    const blinksBefore = await page.evaluate(() => window.popwin.blinks);
    const wakeups = await wakeupsOver(page, 3000);
    const blinks = (await page.evaluate(() => window.popwin.blinks)) - blinksBefore;
    assert.equal(wakeups, blinks, `after ${JSON.stringify(lines)}: only the cursor's blink wakes the page`);
    // 60 frames a second, a turn every 8: 22.5 turns in 3 seconds.
    if (lines.length > 0) {
      assert.equal(blinks, 0, 'after the end the cursor stays as it was');
    } else {
      assert.ok(blinks >= 20 && blinks <= 24, `${blinks} turns of the blink`);
      // Left waiting, the cursor stops blinking, lit, and nothing wakes the page.
      await wakeupsOver(page, 10000);
      assert.equal(await wakeupsOver(page, 5000), 0, 'a page left waiting is still');
      assert.equal(await page.$eval('#cursor', (c) => c.classList.contains('lit')), true);
    }
    await page.close();
  }
});

test('the page tells what it is, also without its script', async () => {
  const page = await open('#demo');
  assert.match(await page.$eval('meta[name=description]', (m) => m.content), /pop-up text windows/);
  assert.match(await page.$eval('link[rel=icon]', (l) => l.href), /^data:image\/png/);
  for (const link of ['README.md', 'docs/script.md']) {
    const reply = await page.evaluate(async (name) => (await fetch(name)).status, link);
    assert.equal(reply, 200, link);
  }
  await page.close();
  const site = setting('POPWIN_WEB_SITE');
  assert.deepEqual(fs.readdirSync(site).filter((name) => /cmake/i.test(name)), [], 'only the site is served');
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  assert.match(html, /<noscript>/);
  const file = await browser.newPage();
  await file.goto('file://' + path.join(site, 'index.html'));
  assert.equal(await file.$eval('#file-notice', (p) => p.hidden), false);
  assert.match(await file.$eval('#file-notice', (p) => p.textContent), /make serve/);
  await file.close();
});

test('the page logged no error', () => {
  assert.deepEqual(problems, []);
});
