// The page around the WebAssembly module: it draws the cells the module
// hands it on a canvas, passes keydowns and script text in, and grants the
// running program its emulated frames at each animation frame. Everything
// the screen holds, and what every key does, is decided by the C++ code.
import createPopwin from './popwin.js';

const DEMO = 0;
const PLAYGROUND = 1;

// The words of the module's screen view (web/view.hpp).
const VIEW_HEADER = 6;
const CELL_WORDS = 4;
const MARK_BLINK = 1 << 8;
const MARK_UNDERLINE = 1 << 9;
const MARK_HIDDEN = 1 << 10;

// How a cell is drawn, as in the pictures popwin-script draws: a 16-pixel
// font on a baseline 15 pixels down a 20-pixel cell, an underline at 17.
const FONT = "16px 'DejaVu Sans Mono','Liberation Mono',Menlo,Consolas,monospace";
const BASELINE = 15;
const UNDERLINE_TOP = 17;
// The adapters' cursor: scan lines 6 and 7 of the colour adapter's 8, 11 and
// 12 of the monochrome adapter's 14.
const CURSOR_COLOUR = { top: 15, height: 5 };
const CURSOR_MONO = { top: 16, height: 3 };
const MODE_MONO = 7;
// Glyphs blink every 16 frames, the cursor every 8.
const GLYPH_BLINK_FRAMES = 16;
const CURSOR_BLINK_FRAMES = 8;
// A program is granted at most this many frames at once, so a page that was
// hidden for a while does not race to catch up.
const MOST_FRAMES_AT_ONCE = 4;
// `?speed=N` in the address runs the programs N times faster than the
// adapter (1 to 64): the same frames, more of them to each animation frame.
const SPEED = Math.min(Math.max(Number(new URLSearchParams(location.search).get('speed')) || 1, 1), 64);
const SCREEN_PIXELS = { width: 800, height: 500 };

let resolveReady;
let rejectReady;
const ready = new Promise((resolve, reject) => {
  resolveReady = resolve;
  rejectReady = reject;
});

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const statusLine = document.getElementById('status');

let module = null;
let shown = DEMO;
let cellWidth = 10;
let cellHeight = 20;
const shapes = new Map();
const patterns = new Map();
const colourNames = new Map();

// What the running program is waiting for: frames from the next animation
// frame, or keys. At most one program runs at a time.
let frameWaiter = null;
let keyWaiter = null;
let settleWaiters = [];
let demoRun = null;
let playgroundRun = null;

// --- Drawing -------------------------------------------------------------

const drawn = {
  words: new Uint32Array(80 * 25 * CELL_WORDS),
  mode: -1,
  columns: 0,
  shown: -1,
  glyphsOn: true,
  cursor: -1,
  cursorOn: false,
  frameRate: 59.92,
};

function colourName(rgb) {
  let name = colourNames.get(rgb);
  if (name === undefined) {
    name = '#' + rgb.toString(16).padStart(6, '0').toUpperCase();
    colourNames.set(rgb, name);
  }
  return name;
}

// A shade is a dither of 2-pixel dots in a 4-pixel tile laid from the
// screen's origin, so neighbouring shaded cells continue one pattern.
const SHADE_DOTS = {
  1: [[0, 0, 2, 2]],
  2: [[0, 0, 2, 2], [2, 2, 2, 2]],
  3: [[0, 0, 4, 2], [0, 2, 2, 2]],
};

function shadePattern(fill, colour) {
  const key = fill + colour;
  let pattern = patterns.get(key);
  if (pattern === undefined) {
    const tile = document.createElement('canvas');
    tile.width = 4;
    tile.height = 4;
    const tileContext = tile.getContext('2d');
    tileContext.fillStyle = colour;
    for (const [x, y, w, h] of SHADE_DOTS[fill]) tileContext.fillRect(x, y, w, h);
    pattern = context.createPattern(tile, 'repeat');
    patterns.set(key, pattern);
  }
  return pattern;
}

function loadShapes() {
  cellWidth = module._popwin_cell_width();
  cellHeight = module._popwin_cell_height();
  for (let code = 0; code < 256; ++code) {
    const at = module._popwin_glyph_shape(code) >> 2;
    if (at === 0) continue;
    const words = module.HEAP32;
    const rects = [];
    for (let k = 0; k < words[at + 1]; ++k) {
      const r = at + 2 + 4 * k;
      rects.push([words[r], words[r + 1], words[r + 2], words[r + 3]]);
    }
    shapes.set(code, { fill: words[at], rects });
  }
}

function drawCell(words, at, x, y, glyphsOn, cursor) {
  const glyph = words[at];
  const marks = words[at + 1];
  const foreground = colourName(words[at + 2]);
  context.fillStyle = colourName(words[at + 3]);
  context.fillRect(x, y, cellWidth, cellHeight);
  const visible = (marks & MARK_HIDDEN) === 0 && (glyphsOn || (marks & MARK_BLINK) === 0);
  if (visible) {
    context.fillStyle = foreground;
    if (marks & MARK_UNDERLINE) context.fillRect(x, y + UNDERLINE_TOP, cellWidth, 1);
    const shape = shapes.get(marks & 0xff);
    if (shape !== undefined) {
      if (shape.fill !== 0) context.fillStyle = shadePattern(shape.fill, foreground);
      for (const [rx, ry, rw, rh] of shape.rects) context.fillRect(x + rx, y + ry, rw, rh);
    } else if (glyph !== 0x20 && glyph !== 0xa0) {
      context.fillText(String.fromCodePoint(glyph), x + cellWidth / 2, y + BASELINE);
    }
  }
  if (cursor !== null) {
    context.fillStyle = foreground;
    context.fillRect(x, y + cursor.top, cellWidth, cursor.height);
  }
}

function blinkPhases(now) {
  const frames = (now / 1000) * drawn.frameRate;
  return {
    glyphsOn: Math.floor(frames / GLYPH_BLINK_FRAMES) % 2 === 0,
    cursorOn: Math.floor(frames / CURSOR_BLINK_FRAMES) % 2 === 0,
  };
}

// Draws what changed since the last call: cells the program wrote, blinking
// glyphs when their phase turns, the cursor when it moves or blinks.
function draw(now = performance.now()) {
  const at = module._popwin_view(shown) >> 2;
  const view = module.HEAPU32;
  const mode = view[at];
  const columns = view[at + 1];
  const rows = view[at + 2];
  const cursorCell = view[at + 3] * columns + view[at + 4];
  drawn.frameRate = view[at + 5] / 1000;
  const { glyphsOn, cursorOn } = blinkPhases(now);
  const cells = rows * columns;
  const whole = mode !== drawn.mode || columns !== drawn.columns || shown !== drawn.shown;
  if (whole) {
    const ratio = window.devicePixelRatio || 1;
    canvas.width = SCREEN_PIXELS.width * ratio;
    canvas.height = SCREEN_PIXELS.height * ratio;
    // A 40-column screen is shown twice as wide, glyphs and all.
    context.setTransform((ratio * SCREEN_PIXELS.width) / (columns * cellWidth), 0, 0, ratio, 0, 0);
    context.font = FONT;
    context.textAlign = 'center';
    context.textBaseline = 'alphabetic';
  }
  const blinkTurned = glyphsOn !== drawn.glyphsOn;
  const cursorChanged = cursorCell !== drawn.cursor || cursorOn !== drawn.cursorOn;
  const cursorLook = mode === MODE_MONO ? CURSOR_MONO : CURSOR_COLOUR;
  const words = drawn.words;
  for (let cell = 0; cell < cells; ++cell) {
    const from = at + VIEW_HEADER + cell * CELL_WORDS;
    const mine = cell * CELL_WORDS;
    let changed = whole;
    for (let k = 0; k < CELL_WORDS && !changed; ++k) changed = view[from + k] !== words[mine + k];
    if (!changed && blinkTurned) changed = (view[from + 1] & MARK_BLINK) !== 0;
    if (!changed && cursorChanged) changed = cell === cursorCell || cell === drawn.cursor;
    if (!changed) continue;
    for (let k = 0; k < CELL_WORDS; ++k) words[mine + k] = view[from + k];
    const x = (cell % columns) * cellWidth;
    const y = Math.floor(cell / columns) * cellHeight;
    drawCell(words, mine, x, y, glyphsOn, cell === cursorCell && cursorOn ? cursorLook : null);
  }
  Object.assign(drawn, { mode, columns, shown, glyphsOn, cursor: cursorCell, cursorOn });
  scheduleBlink();
}

// The first frame is the first the running program shows, or the first of
// the playground.
function firstFrameShown() {
  if (window.popwin.firstFrameTime !== null) return;
  window.popwin.firstFrameTime = performance.now();
  resolveReady();
}

// --- Pacing --------------------------------------------------------------

let ticking = false;
let lastTick = 0;
let framesOwed = 0;
let blinkTimer = null;

// While the program waits for frames, each animation frame grants it the
// emulated frames that the time since the last one holds at the adapter's
// rate; the program runs them and asks again, and the screen is drawn as it
// asks. The part of a frame it ran before it began to wait counts as one.
function startTicking() {
  if (ticking) return;
  ticking = true;
  lastTick = performance.now();
  framesOwed = 1;
  requestAnimationFrame(tick);
}

function tick(now) {
  if (frameWaiter === null) {
    ticking = false;
    scheduleBlink();
    return;
  }
  requestAnimationFrame(tick);
  const elapsed = Math.max(0, now - lastTick);
  lastTick = now;
  framesOwed = Math.min(framesOwed + (elapsed / 1000) * drawn.frameRate * SPEED,
    MOST_FRAMES_AT_ONCE * SPEED);
  const frames = Math.floor(framesOwed);
  if (frames < 1) {
    const { glyphsOn, cursorOn } = blinkPhases(now);
    if (glyphsOn !== drawn.glyphsOn || cursorOn !== drawn.cursorOn) draw(now);
    return;
  }
  framesOwed -= frames;
  const wake = frameWaiter;
  frameWaiter = null;
  wake(frames);
}

// Otherwise the program has drawn all it wrote and only the blink changes
// the screen: the page wakes at each turn of the cursor's blink and sleeps
// in between.
function scheduleBlink() {
  if (ticking || blinkTimer !== null || module === null) return;
  const now = performance.now();
  const perFrame = 1000 / drawn.frameRate;
  const nextTurn = (Math.floor(now / perFrame / CURSOR_BLINK_FRAMES) + 1) * CURSOR_BLINK_FRAMES;
  blinkTimer = setTimeout(() => {
    blinkTimer = null;
    requestAnimationFrame((time) => {
      if (!ticking) draw(Math.max(time, nextTurn * perFrame));
      scheduleBlink();
    });
  }, nextTurn * perFrame - now);
}

function settle() {
  const waiters = settleWaiters;
  settleWaiters = [];
  for (const resolve of waiters) resolve();
}

// Called by the module (web/runner.cpp) from inside the running program.
const pageHooks = {
  framesGranted() {
    startTicking();
    draw();
    firstFrameShown();
    return new Promise((resolve) => {
      frameWaiter = resolve;
    });
  },
  keysTyped() {
    draw();
    firstFrameShown();
    settle();
    return new Promise((resolve) => {
      keyWaiter = resolve;
    });
  },
};

function wakeForKeys() {
  if (keyWaiter === null) return;
  const wake = keyWaiter;
  keyWaiter = null;
  wake();
}

// A program asked to end at once: no more waiting for frames.
function hurry() {
  if (frameWaiter === null) return;
  const wake = frameWaiter;
  frameWaiter = null;
  wake(0);
}

// --- Programs --------------------------------------------------------------

function withBytes(bytes, use) {
  const at = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, at);
  try {
    return use(at);
  } finally {
    module._free(at);
  }
}

function readRun(at) {
  const words = at >> 2;
  const status = module.HEAP32[words];
  const [outputAt, outputSize, errorsAt, errorsSize] = module.HEAPU32.slice(words + 1, words + 5);
  const outputBytes = module.HEAPU8.slice(outputAt, outputAt + outputSize);
  const errors = decoder.decode(module.HEAPU8.subarray(errorsAt, errorsAt + errorsSize));
  return { status, output: decoder.decode(outputBytes), errors, outputBytes };
}

function startDemo() {
  statusLine.textContent = 'Type a line and press Enter; END ends the demo.';
  demoRun = module
    .ccall('popwin_run_demo', null, ['number'], [1], { async: true })
    .then(() => {
      demoRun = null;
      draw();
      settle();
      if (shown === DEMO) statusLine.textContent = 'The demo has ended. Press Enter to run it again.';
    });
}

async function stopDemo() {
  if (demoRun === null) return;
  module._popwin_end_demo();
  wakeForKeys();
  hurry();
  await demoRun;
}

function onKeyDown(event) {
  if (shown !== DEMO || event.ctrlKey || event.metaKey || event.altKey) return;
  if (demoRun === null) {
    if (event.key === 'Enter') {
      event.preventDefault();
      startDemo();
    }
    return;
  }
  const taken = withBytes(encoder.encode(event.key + '\0'), (at) => module._popwin_press_key(at));
  if (taken === 0) return;
  event.preventDefault();
  wakeForKeys();
}

// The demo has read every key typed and waits for more, or has ended.
function settled() {
  if (demoRun === null || (keyWaiter !== null && module._popwin_queued_keys() === 0)) {
    return Promise.resolve();
  }
  return new Promise((resolve) => settleWaiters.push(resolve));
}

// --- Playground ------------------------------------------------------------

const playground = {
  section: document.getElementById('playground'),
  examples: document.getElementById('examples'),
  script: document.getElementById('script'),
  paced: document.getElementById('paced'),
  run: document.getElementById('run'),
  stop: document.getElementById('stop'),
  outcome: document.getElementById('outcome'),
  errors: document.getElementById('errors'),
  output: document.getElementById('output'),
  loaded: false,
};

// Puts an example in the text area; the first one only if nothing has been
// written there meanwhile.
async function loadExample(name, keepWritten = false) {
  const reply = await fetch(`examples/${name}.pws`);
  if (!reply.ok) throw new Error(`examples/${name}.pws: ${reply.status}`);
  const text = await reply.text();
  if (keepWritten && playground.script.value !== '') return;
  playground.script.value = text;
}

async function loadExamples() {
  if (playground.loaded) return;
  playground.loaded = true;
  const reply = await fetch('examples/index.json');
  const names = await reply.json();
  for (const name of names) playground.examples.add(new Option(name, name));
  if (playground.script.value === '') await loadExample(names[0], true);
}

function showRun(run) {
  playground.outcome.textContent =
    run.status === 0 ? 'Ran to its end: status 0.' : `Stopped: status ${run.status}.`;
  playground.errors.textContent = run.errors;
  playground.output.textContent = run.output;
  draw();
}

async function stopPlayground() {
  if (playgroundRun === null) return;
  module._popwin_stop_playground();
  hurry();
  await playgroundRun;
}

async function runPlayground() {
  await stopPlayground();
  const bytes = encoder.encode(playground.script.value);
  if (!playground.paced.checked) {
    showRun(withBytes(bytes, (at) => readRun(module._popwin_run_playground(at, bytes.length, 0))));
    return;
  }
  const at = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, at);
  playground.outcome.textContent = 'Running at the display’s pace…';
  playground.errors.textContent = '';
  playground.output.textContent = '';
  playground.stop.disabled = false;
  const run = module.ccall(
    'popwin_run_playground', 'number', ['number', 'number', 'number'], [at, bytes.length, 1],
    { async: true });
  playgroundRun = run.then((result) => {
    module._free(at);
    playgroundRun = null;
    playground.stop.disabled = true;
    showRun(readRun(result));
  });
  await playgroundRun;
}

// --- Modes -----------------------------------------------------------------

async function showMode() {
  const wanted = location.hash === '#playground' ? PLAYGROUND : DEMO;
  if (wanted === PLAYGROUND) {
    await stopDemo();
    shown = PLAYGROUND;
    playground.section.hidden = false;
    statusLine.textContent = '';
    draw();
    firstFrameShown();
    await loadExamples();
  } else {
    await stopPlayground();
    shown = DEMO;
    playground.section.hidden = true;
    draw();
    if (demoRun === null) startDemo();
    canvas.focus();
  }
  for (const link of document.querySelectorAll('nav a')) {
    link.toggleAttribute('aria-current', link.hash === (wanted === PLAYGROUND ? '#playground' : '#demo'));
  }
}

function started() {
  if (module === null) throw new Error('popwin is not ready yet: await window.popwin.ready first');
}

function runScript(script) {
  started();
  const bytes = typeof script === 'string' ? encoder.encode(script) : script;
  return withBytes(bytes, (at) => readRun(module._popwin_run_script(at, bytes.length)));
}

function screenText() {
  started();
  return module.UTF8ToString(module._popwin_screen_text(shown));
}

window.popwin = { ready, screenText, runScript, settled, firstFrameTime: null };

async function start() {
  module = await createPopwin({ popwinPage: pageHooks });
  loadShapes();
  canvas.addEventListener('keydown', onKeyDown);
  playground.run.addEventListener('click', () => runPlayground());
  playground.stop.addEventListener('click', () => stopPlayground());
  playground.examples.addEventListener('change', () => loadExample(playground.examples.value));
  window.addEventListener('hashchange', () => showMode());
  await showMode();
}

start().catch((error) => {
  statusLine.textContent = `The page could not start: ${error.message}`;
  rejectReady(error);
  throw error;
});
