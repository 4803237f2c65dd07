// The page's figures in headless Chromium: the bytes a first visit loads,
// the time from the start of the load to the demo's first frame, and the
// main thread's processor time while the demo animates at the adapter's
// pace and while it waits for a key. Each figure is printed beside its goal.
//
//   node bench/web/page_bench.mjs [SITE] [--runs N]
import fs from 'node:fs';
import path from 'node:path';
import { launch, serve } from '../../tests/web/browser.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
const site = args.find((arg, k) => !arg.startsWith('--') && args[k - 1] !== '--runs') ?? 'build-web';

const GOALS = { kilobytes: 500, firstFrameMs: 200, scriptShare: 0.1 };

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

  const first = visits[0];
  const wire = first.sizes.reduce((sum, file) => sum + file.wire, 0);
  console.log(`Page in ${path.resolve(site)}, ${runs} first visits, ${animations.length} animations\n`);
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
  ];
  console.log('\nfigure                                          result      goal');
  for (const [name, value, goal, how] of rows) {
    const goalText = goal === null ? '' : `${how} ${goal}`;
    const met = goal === null ? '' : (how === 'under' ? value < goal : value <= goal) ? '  met' : '  MISSED';
    console.log(`${name.padEnd(46)} ${value.toFixed(1).padStart(8)}    ${goalText}${met}`);
  }
  const out = path.join(site, 'bench-web.json');
  fs.writeFileSync(out, JSON.stringify({ visits, animations }, null, 2));
  console.log(`\nEvery run: ${out}`);
} finally {
  await browser.close();
  server.close();
}
