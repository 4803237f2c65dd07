// The native programs the page is compared with, and where things are.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the tests through ctest`);
  return value;
}

// popwin-script on a script file: its status and its standard output and
// error as bytes.
export function nativeScript(file) {
  const run = spawnSync(setting('POPWIN_SCRIPT_PROGRAM'), [file], { stdio: ['ignore', 'pipe', 'pipe'] });
  if (run.error) throw run.error;
  return { status: run.status, output: run.stdout, errors: run.stderr };
}

// The headless demo typed `input`: the final screen it prints.
export function nativeDemo(input) {
  const run = spawnSync(setting('POPWIN_DEMO_PROGRAM'), [], { input, stdio: ['pipe', 'pipe', 'pipe'] });
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`popwin-demo: status ${run.status}: ${run.stderr}`);
  return run.stdout.toString('utf8');
}
