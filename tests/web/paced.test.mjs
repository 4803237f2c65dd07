// Every example run from the playground at the display's pace: the run gives
// the browser back at each emulated frame, and must still print what
// popwin-script prints and end on the screen the script leaves. The page
// grants sixteen frames where the adapter would show one (?speed=16), so
// the frames are the same and the examples take seconds, not a minute.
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
  opened = await openPage(browser, server.url + '?speed=16#playground');
});

after(async () => {
  await browser?.close();
  server?.close();
});

const examples = fs.readdirSync(path.join(sourceDir, 'examples'))
  .filter((name) => name.endsWith('.pws')).sort();

for (const name of examples) {
  test(`${name} paced in the playground prints and leaves what popwin-script does`, async () => {
    const { page } = opened;
    const file = path.join(sourceDir, 'examples', name);
    const script = fs.readFileSync(file, 'utf8');
    await page.$eval('#script', (area, text) => { area.value = text; }, script);
    await page.$eval('#paced', (box) => { box.checked = true; });
    await page.$eval('#outcome', (outcome) => { outcome.textContent = ''; });
    await page.click('#run');
    await page.waitForFunction(() => /status/.test(document.getElementById('outcome').textContent),
      { timeout: 120000 });
    const native = nativeScript(file);
    const withShow = await page.evaluate((text) => window.popwin.runScript(text + '\nshow\n').output,
      script);
    assert.match(await page.$eval('#outcome', (o) => o.textContent), new RegExp(`status ${native.status}`));
    assert.equal(await page.$eval('#output', (o) => o.textContent), native.output.toString('utf8'));
    assert.ok(withShow.endsWith(await page.evaluate(() => window.popwin.screenText())),
      'the paced run ends on the final screen');
  });
}

test('the page logged no error', () => {
  assert.deepEqual(opened.problems, []);
});
