// The page in the system's headless Chromium: a static server for the built
// page on 127.0.0.1, the browser found on PATH (or POPWIN_CHROMIUM), and a
// record of everything the page logged that a person would call an error.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.pws': 'text/plain; charset=utf-8',
  '.md': 'text/plain; charset=utf-8',
};

// Serves `root` on a free port of 127.0.0.1; only files under it.
export async function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((request, reply) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(base, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(base + path.sep)) {
      reply.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        reply.writeHead(404).end();
        return;
      }
      reply.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
      reply.end(body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function findChromium() {
  const chosen = process.env.POPWIN_CHROMIUM;
  if (chosen) return chosen;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim() !== '') return found.stdout.trim();
  }
  throw new Error('no chromium on PATH: scripts/setup.sh installs it, or set POPWIN_CHROMIUM');
}

// Chromium in a fresh profile with nothing that reaches out to the network.
// The sandbox only stays off for root, as Chromium will not start there with it.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'popwin-chromium-'));
  const args = [
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-default-apps',
    '--disable-extensions',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page at `address` and waits for its first frame. `problems`
// gathers console errors and warnings, uncaught exceptions and failed loads.
export async function openPage(browser, address, viewport = { width: 1400, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()}`));
  page.on('response', (reply) => {
    if (reply.status() >= 400) problems.push(`HTTP ${reply.status()}: ${reply.url()}`);
  });
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.popwin !== undefined);
  await page.evaluate(() => window.popwin.ready);
  return { page, problems };
}
