// Every example and golden script, and a few scripts that reach the edges of
// the interpreter, run through the page's runScript: the status, standard
// output and errors must be popwin-script's, byte for byte.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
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
  opened = await openPage(browser, server.url + '#playground');
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function pageRun(bytes) {
  const run = await opened.page.evaluate(
    (script) => {
      const result = window.popwin.runScript(new Uint8Array(script));
      return { status: result.status, output: Array.from(result.outputBytes), errors: result.errors };
    },
    Array.from(bytes));
  return { status: run.status, output: Buffer.from(run.output), errors: run.errors };
}

async function comparePageWithNative(file) {
  const native = nativeScript(file);
  const page = await pageRun(fs.readFileSync(file));
  assert.equal(page.status, native.status, 'status');
  assert.ok(page.output.equals(native.output), `output differs:\n${page.output}\n---\n${native.output}`);
  assert.equal(page.errors, native.errors.toString('utf8'), 'errors');
  return native;
}

function scriptsIn(folder) {
  return fs.readdirSync(folder).filter((name) => name.endsWith('.pws')).sort()
    .map((name) => path.join(folder, name));
}

const files = [...scriptsIn(path.join(sourceDir, 'examples')), ...scriptsIn(path.join(sourceDir, 'tests/golden'))];

test('there are scripts to compare', () => {
  assert.ok(files.length >= 10, `only ${files.length} scripts found`);
});

for (const file of files) {
  test(`${path.relative(sourceDir, file)} runs in the page as popwin-script runs it`, async () => {
    await comparePageWithNative(file);
  });
}

// Endings and bytes the examples do not reach: a script error, a runtime
// error after output, bytes above 127 echoed raw (not UTF-8), DOS line
// ends, an empty script and a ConsoleRead with editing keys.
const edges = [
  ['script error', 'echo "before"\nnosuch 1 2\necho "after"\n', 2],
  ['runtime error', 'echo "x"\nConsoleCursor 26 1\necho "never"\n', 5],
  ['index error', 'InitWindowTable\nsave 7999 3\n', 9],
  ['raw bytes', 'echo "\\xff\\x80\\xc3"\nPutText 1 1 "\\xb0\\xdb\\x01" 0x1e\nshow\n', 0],
  ['DOS line ends', 'PutText 2 3 "dos" 0x4e\r\ncell 2 3\r\n', 0],
  ['empty script', '', 0],
  ['console read', 'ConsoleRead "helo\\bo\\e12345\\l"\ncursor\n', 0],
];

for (const [name, script, status] of edges) {
  test(`${name}: the page gives popwin-script's status ${status} and output`, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'popwin-web-'));
    try {
      const file = path.join(folder, 'edge.pws');
      fs.writeFileSync(file, script, 'latin1');
      const native = await comparePageWithNative(file);
      assert.equal(native.status, status, 'the case reaches the ending it is about');
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
}

test('the page logged no error', () => {
  assert.deepEqual(opened.problems, []);
});
