// The page's figures in headless Chromium: the bytes a first visit loads,
// the time from the start of the load to the demo's first frame, the main
// thread's processor time while the demo animates at the adapter's pace and
// while it waits for a key, and the processor time of all of the browser's
// processes while the demo waits for a key, beside a static page's. Each
// figure is printed beside its goal. `make bench-web` runs it on two cores
// (taskset -c 0,1), as a CI machine has them.
//
//   node bench/web/page_bench.mjs [SITE] [--runs N]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../../tests/web/browser.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const site = args.find((arg, k) => !arg.startsWith('--') && args[k - 1] !== '--runs') ?? 'build-web';

const GOALS = { kilobytes: 500, firstFrameMs: 200, scriptShare: 0.1, idleAgainstStatic: 1.5 };
const IDLE_MS = 4000;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function metrics(client) {
  const { metrics: list } = await client.send('Performance.getMetrics');
  return Object.fromEntries(list.map(({ name, value }) => [name, value]));
}

// One first visit with the cache off: the bytes on the wire (headers
// included) and in the bodies, each file's size, and the first frame.
async function firstVisit(browser, url) {
  const page = await browser.newPage();
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.setCacheDisabled', { cacheDisabled: true });
  const files = new Map();
  const urls = new Map();
  client.on('Network.responseReceived', ({ requestId, response }) => urls.set(requestId, response.url));
  client.on('Network.dataReceived', ({ requestId, dataLength }) => {
    const file = files.get(requestId) ?? { wire: 0, body: 0 };
    file.body += dataLength;
    files.set(requestId, file);
  });
  client.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    const file = files.get(requestId) ?? { wire: 0, body: 0 };
    file.wire = encodedDataLength;
    files.set(requestId, file);
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.popwin !== undefined);
  await page.evaluate(() => window.popwin.ready);
  await page.evaluate(() => window.popwin.settled());
  const firstFrame = await page.evaluate(() => window.popwin.firstFrameTime);
  const windowsUp = await page.evaluate(() => performance.now());
  const sizes = [...files].map(([id, file]) => ({ url: urls.get(id) ?? id, ...file }));
  await page.close();
  return { sizes, firstFrame, windowsUp };
}

// The processor time so far of the browser and every process under it, in
// seconds: each thread's time on a processor from /proc's schedstat, in
// nanoseconds, since the clock ticks of stat are too coarse for a page at rest.
function browserSeconds(browser) {
  const root = browser.process().pid;
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      // The command may hold spaces and parentheses: the fields start after the last ')'.
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // Gone meanwhile.
    }
  }
  const inTree = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === root) return true;
    return false;
  };
  let nanoseconds = 0;
  for (const pid of parents.keys()) {
    if (!inTree(pid)) continue;
    try {
      for (const thread of fs.readdirSync(`/proc/${pid}/task`)) {
        nanoseconds += Number(fs.readFileSync(`/proc/${pid}/task/${thread}/schedstat`, 'utf8').split(' ')[0]);
      }
    } catch {
      // Gone meanwhile.
    }
  }
  return nanoseconds / 1e9;
}

// All of the browser's processor time over a stretch of doing nothing, as a
// share of one core.
async function wholeBrowserShare(browser) {
  const before = browserSeconds(browser);
  const start = performance.now();
  await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
  return (browserSeconds(browser) - before) / ((performance.now() - start) / 1000);
}

// The demo waiting for a key with the focus, while its cursor blinks and
// once it has stopped (CURSOR_BLINK_MS in web/page.js after the last key or
// change), and then a static page of text in its place, each alone in the
// browser.
const CURSOR_BLINK_MS = 10000;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waiting(browser, url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.popwin !== undefined);
  await page.evaluate(() => window.popwin.ready);
  await page.evaluate(() => window.popwin.settled());
  await page.focus('#screen');
  const settledAt = performance.now();
  await pause(500);
  const blinking = await wholeBrowserShare(browser);
  await pause(Math.max(0, settledAt + CURSOR_BLINK_MS + 500 - performance.now()));
  const demo = await wholeBrowserShare(browser);
  await page.goto(new URL('README.md', url).href, { waitUntil: 'load' });
  await pause(500);
  const still = await wholeBrowserShare(browser);
  await page.close();
  return { blinking, demo, still };
}

// The main thread's share of processor time over a stretch of the page's life.
async function mainThreadShare(page, client, during) {
  const before = await metrics(client);
  await during();
  const after = await metrics(client);
  const seconds = after.Timestamp - before.Timestamp;
  return {
    seconds,
    script: (after.ScriptDuration - before.ScriptDuration) / seconds,
    task: (after.TaskDuration - before.TaskDuration) / seconds,
    layoutAndStyle: (after.LayoutDuration - before.LayoutDuration +
      after.RecalcStyleDuration - before.RecalcStyleDuration) / seconds,
  };
}

async function animation(browser, url) {
  const page = await browser.newPage();
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.popwin !== undefined);
  await page.evaluate(() => window.popwin.ready);
  await page.evaluate(() => window.popwin.settled());
  await page.focus('#screen');
  await page.keyboard.type('x'.repeat(120) + ' ' + 'y'.repeat(134));
  // The longest line, then empty lines that repeat it: each cycle writes it
  // twelve times into the four windows at the adapter's pace.
  const cycles = 12;
  const paced = await mainThreadShare(page, client, async () => {
    for (let k = 0; k < cycles; ++k) await page.keyboard.press('Enter');
    await page.evaluate(() => window.popwin.settled());
  });
  // Waiting for a key: the cursor blinks and nothing else happens.
  const idle = await mainThreadShare(page, client, () =>
    page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 2000))));
  await page.close();
  return { paced, idle, cycles };
}

const server = await serve(site);
const browser = await launch();
try {
  const url = server.url + '#demo';
  const visits = [];
  for (let k = 0; k < runs; ++k) visits.push(await firstVisit(browser, url));
  const animations = [];
  for (let k = 0; k < Math.min(runs, 3); ++k) animations.push(await animation(browser, url));
  const waits = [];
  for (let k = 0; k < Math.min(runs, 3); ++k) waits.push(await waiting(browser, url));
  const idleBlinking = median(waits.map((w) => w.blinking));
  const idleDemo = median(waits.map((w) => w.demo));
  const idleStatic = median(waits.map((w) => w.still));

  const first = visits[0];
  const wire = first.sizes.reduce((sum, file) => sum + file.wire, 0);
  console.log(`Page in ${path.resolve(site)}, ${runs} first visits, ${animations.length} animations, ` +
    `${waits.length} waits of ${IDLE_MS / 1000} s, on ${os.availableParallelism?.() ?? os.cpus().length} cores\n`);
  console.log('Files of a first visit (bytes on the wire, headers included; bytes of the body):');
  for (const file of first.sizes) {
    console.log(`  ${new URL(file.url).pathname.padEnd(16)} ${String(file.wire).padStart(8)} ${String(file.body).padStart(8)}`);
  }
  const rows = [
    ['bytes transferred (KB)', wire / 1000, GOALS.kilobytes, 'at most'],
    ['load to first frame (ms, median)', median(visits.map((v) => v.firstFrame)), GOALS.firstFrameMs, 'at most'],
    ['load to the demo\'s windows up (ms, median)', median(visits.map((v) => v.windowsUp)), null, ''],
    ['main-thread script, paced animation (%)', 100 * median(animations.map((a) => a.paced.script)), 100 * GOALS.scriptShare, 'under'],
    ['main-thread tasks, paced animation (%)', 100 * median(animations.map((a) => a.paced.task)), null, ''],
    ['main-thread script, waiting for a key (%)', 100 * median(animations.map((a) => a.idle.script)), null, ''],
    ['main-thread tasks, waiting for a key (%)', 100 * median(animations.map((a) => a.idle.task)), null, ''],
    ['paced animation measured (s, median)', median(animations.map((a) => a.paced.seconds)), null, ''],
    ['all processes, demo waiting, cursor blinking (%)', 100 * idleBlinking, null, ''],
    ['all processes, demo waiting, blink stopped (%)', 100 * idleDemo, null, ''],
    ['all processes, a static page (%)', 100 * idleStatic, null, ''],
    ['waiting, blinking, against the static page (x)', idleBlinking / idleStatic, GOALS.idleAgainstStatic, 'at most'],
    ['waiting, blink stopped, against the static page (x)', idleDemo / idleStatic, GOALS.idleAgainstStatic, 'at most'],
  ];
  console.log('\nfigure                                          result      goal');
  for (const [name, value, goal, how] of rows) {
    const goalText = goal === null ? '' : `${how} ${goal}`;
    const met = goal === null ? '' : (how === 'under' ? value < goal : value <= goal) ? '  met' : '  MISSED';
    console.log(`${name.padEnd(52)} ${value.toFixed(1).padStart(8)}    ${goalText}${met}`);
  }
  const out = path.join(site, 'bench-web.json');
  fs.writeFileSync(out, JSON.stringify({ visits, animations, waits }, null, 2));
  console.log(`\nEvery run: ${out}`);
} finally {
  await browser.close();
  server.close();
}
