// The page around the WebAssembly module: it draws the cells the module
// hands it on a canvas, passes typed keys and script text in, and grants the
// running program its emulated frames at each animation frame. Everything
// the screen holds, and what every key does, is decided by the C++ code; the
// page adds what a browser gives people: any size of screen, a keyboard on
// phones, a text mirror for screen readers, copy and paste, and a playground
// that keeps its script.
import { CellSelection, copyText } from './clipboard.js';
import createPopwin from './popwin.js';
import { ScriptEditor, errorLine } from './script_editor.js';

const DEMO = 0;
const PLAYGROUND = 1;
const MODE_MONO = 7;
const SCREEN_ROWS = 25;
const SCREEN_COLUMNS = 80;

// The adapters' cursor: scan lines 6 and 7 of the colour adapter's 8, 11 and
// 12 of the monochrome adapter's 14, in pixels of a 20-pixel cell.
const CURSOR_COLOUR = { top: 15, height: 5 };
const CURSOR_MONO = { top: 16, height: 3 };
// Glyphs blink every 16 frames, the cursor every 8. As in a desktop's text
// fields, the cursor stops blinking, lit, once nothing has happened for a
// while, so that a page left waiting costs what a still page costs; the
// next key or change of the screen starts it again.
const GLYPH_BLINK_FRAMES = 16;
const CURSOR_BLINK_FRAMES = 8;
const CURSOR_BLINK_MS = 10000;
// A program is granted at most this many frames at once (times the speed),
// so a page that was away for a while does not race to catch up.
const MOST_FRAMES_AT_ONCE = 4;
// The text mirror follows the screen at most this often, and the live
// region speaks at most this often: never every frame.
const MIRROR_MS = 250;
const ANNOUNCE_MS = 1000;
// The demo's prompt and typed line, 1-based rows.
const PROMPT_ROW = 22;
const TYPED_ROW = 23;
const FONT_FAMILY = "'DejaVu Sans Mono','Liberation Mono',Menlo,Consolas,monospace";
const SPEEDS = [0, 0.125, 0.25, 0.5, 1, 2, 4, 8, 16, 64];
const SCALES = ['fit', '1', '2', '3'];
const TITLES = { [DEMO]: 'popwin: the demo', [PLAYGROUND]: 'popwin: the playground' };
const LABELS = {
  [DEMO]: 'The demo’s screen: type a line and press Enter, END ends the demo',
  [PLAYGROUND]: 'The playground’s screen: what the script draws',
};

let resolveReady;
let rejectReady;
const ready = new Promise((resolve, reject) => {
  resolveReady = resolve;
  rejectReady = reject;
});

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const context = canvas.getContext('2d', { alpha: false });
const frame = $('frame');
const keys = $('keys');
const cursorBox = $('cursor');
const selectionBox = $('selection');
const keyboardHint = $('keyboard-hint');
const mirror = $('mirror');
const announcer = $('announce');
const statusLine = $('status');
const scaleChoice = $('scale');
const speedChoice = $('speed');
const stepButton = $('step');

let module = null;
let layout = null;
let shown = DEMO;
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

// Every callback of a timer or an animation frame the page asked for, so
// that a quiet page can be seen to be quiet.
const counted = { wakeups: 0, blinks: 0 };
function later(callback, ms) {
  return setTimeout(() => {
    counted.wakeups += 1;
    callback();
  }, ms);
}
function nextFrame(callback) {
  return requestAnimationFrame((time) => {
    counted.wakeups += 1;
    callback(time);
  });
}

// --- Settings from the address ---------------------------------------------

const address = new URLSearchParams(location.search);
const refusals = [];

function offered(name, values, fallback) {
  const given = address.get(name);
  if (given === null) return fallback;
  const value = values.find((v) => String(v) === given || Number(given) === Number(v) && given.trim() !== '');
  if (value === undefined) {
    refusals.push(`?${name}=${given} is refused: the page offers ${values.join(', ')}, and takes ${fallback}.`);
    return fallback;
  }
  return value;
}

// `?speed=N` runs the programs N times the adapter's pace, `?scale=` sizes
// the screen; only the values the controls offer are taken.
let speed = offered('speed', SPEEDS, 1);
let scale = offered('scale', SCALES, 'fit');

// --- Whether the page may run ----------------------------------------------

// Hidden or without the focus, the page runs no timer and asks for no
// frame; it takes up where it was when it is back.
let focused = document.hasFocus();
function active() {
  return document.visibilityState === 'visible' && focused;
}

function activityChanged() {
  lastActivity = performance.now();
  if (!active()) {
    stopTimers();
    return;
  }
  if (frameWaiter !== null) startTicking();
  if (module !== null) draw();
  refreshTextSoon();
}

// --- Drawing -------------------------------------------------------------

const drawn = {
  words: new Uint32Array(SCREEN_COLUMNS * SCREEN_ROWS * 4),
  whole: true,
  mode: -1,
  columns: 0,
  rows: 0,
  shown: -1,
  glyphsOn: true,
  cursor: -1,
  blinking: 0,
  at: 0,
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

function drawCell(words, at, x, y, glyphsOn) {
  const { cell, marks } = layout;
  const { cellWidth, cellHeight, baseline, underlineTop } = layout.drawing;
  const glyph = words[at + cell.glyph];
  const bits = words[at + cell.marks];
  const foreground = colourName(words[at + cell.foreground]);
  context.fillStyle = colourName(words[at + cell.background]);
  context.fillRect(x, y, cellWidth, cellHeight);
  const visible = (bits & marks.hidden) === 0 && (glyphsOn || (bits & marks.blink) === 0);
  if (!visible) return;
  context.fillStyle = foreground;
  if (bits & marks.underline) context.fillRect(x, y + underlineTop, cellWidth, 1);
  const shape = shapes.get(bits & marks.code);
  if (shape !== undefined) {
    if (shape.fill !== 0) context.fillStyle = shadePattern(shape.fill, foreground);
    for (const [rx, ry, rw, rh] of shape.rects) context.fillRect(x + rx, y + ry, rw, rh);
  } else if (glyph !== 0x20 && glyph !== 0xa0) {
    context.fillText(String.fromCodePoint(glyph), x + cellWidth / 2, y + baseline);
  }
}

function glyphPhase(now) {
  return Math.floor(((now / 1000) * drawn.frameRate) / GLYPH_BLINK_FRAMES) % 2 === 0;
}

function cursorPhase(now) {
  return Math.floor(((now / 1000) * drawn.frameRate) / CURSOR_BLINK_FRAMES) % 2 === 0;
}

let lastActivity = 0;
function cursorBlinking(now) {
  return now - lastActivity < CURSOR_BLINK_MS;
}

// The screen's size in CSS pixels: the display's own aspect, fitted to the
// room there is or a whole-number scale of its natural size.
function screenSize() {
  const { cellWidth, cellHeight } = layout?.drawing ?? { cellWidth: 10, cellHeight: 20 };
  const natural = { width: SCREEN_COLUMNS * cellWidth, height: SCREEN_ROWS * cellHeight };
  const aspect = natural.width / natural.height;
  if (scale !== 'fit') {
    const times = Number(scale);
    return { width: natural.width * times, height: natural.height * times };
  }
  let roomWidth;
  let roomHeight;
  if (document.fullscreenElement === frame) {
    roomWidth = window.innerWidth;
    roomHeight = window.innerHeight;
  } else {
    const main = document.querySelector('main');
    const style = getComputedStyle(main);
    const mainWidth = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    // Beside the playground's script on a wide screen, below it on a narrow one.
    roomWidth = shown === PLAYGROUND && mainWidth >= 900 ? mainWidth * 0.6 : mainWidth;
    const top = frame.getBoundingClientRect().top + window.scrollY;
    roomHeight = window.innerHeight - top - 48;
  }
  const width = Math.max(160, Math.floor(Math.min(roomWidth - 4, roomHeight * aspect)));
  return { width, height: Math.round(width / aspect) };
}

// Sizes the canvas to its box, its backing store to the box's device pixels.
function layOut() {
  const { width, height } = screenSize();
  const ratio = window.devicePixelRatio || 1;
  const backing = { width: Math.round(width * ratio), height: Math.round(height * ratio) };
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  if (canvas.width !== backing.width || canvas.height !== backing.height) {
    canvas.width = backing.width;
    canvas.height = backing.height;
    drawn.whole = true;
  }
  if (module !== null) draw();
}

// The room the screen has changes with the window, the page's own layout
// and the device pixel ratio (zoom, another monitor), which fires no resize
// on every browser: the canvas's size in device pixels says when it changed.
function watchSize() {
  const observer = new ResizeObserver(() => layOut());
  observer.observe(document.querySelector('main'));
  try {
    observer.observe(canvas, { box: 'device-pixel-content-box' });
  } catch {
    window.addEventListener('resize', () => layOut());
  }
  watchPixelRatio();
}

function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
    layOut();
    watchPixelRatio();
  }, { once: true });
}

function placeCursor(view, at, mode, columns, rows, cursorRow, cursorCol) {
  const onScreen = cursorRow < rows && cursorCol < columns;
  cursorBox.classList.toggle('on', onScreen);
  if (!onScreen) return;
  const look = mode === MODE_MONO ? CURSOR_MONO : CURSOR_COLOUR;
  const cellWidth = parseFloat(canvas.style.width) / columns;
  const cellHeight = parseFloat(canvas.style.height) / rows;
  const unit = cellHeight / layout.drawing.cellHeight;
  const cell = at + layout.screen.cells + (cursorRow * columns + cursorCol) * layout.cell.words;
  Object.assign(cursorBox.style, {
    left: `${cursorCol * cellWidth}px`,
    top: `${cursorRow * cellHeight + look.top * unit}px`,
    width: `${cellWidth}px`,
    height: `${look.height * unit}px`,
    background: colourName(view[cell + layout.cell.foreground]),
  });
}

// Draws what changed since the last call: cells the program wrote, blinking
// glyphs when their phase turns, and the cursor, a box of its own over the
// canvas, so that its blink redraws no cell.
function draw(now = performance.now()) {
  const at = module._popwin_view(shown) >> 2;
  const view = module.HEAPU32;
  const { screen, cell: cellLayout, drawing } = layout;
  const mode = view[at + screen.mode];
  const columns = view[at + screen.columns];
  const rows = view[at + screen.rows];
  const cursorRow = view[at + screen.cursorRow];
  const cursorCol = view[at + screen.cursorCol];
  drawn.frameRate = view[at + screen.milliFrameRate] / 1000;
  const glyphsOn = glyphPhase(now);
  const cells = rows * columns;
  const whole = drawn.whole || mode !== drawn.mode || columns !== drawn.columns || shown !== drawn.shown;
  if (whole) {
    // A 40-column screen is shown twice as wide, glyphs and all.
    context.setTransform(canvas.width / (columns * drawing.cellWidth), 0, 0,
      canvas.height / (rows * drawing.cellHeight), 0, 0);
    context.font = `16px ${FONT_FAMILY}`;
    context.textAlign = 'center';
    context.textBaseline = 'alphabetic';
  }
  const blinkTurned = glyphsOn !== drawn.glyphsOn;
  const words = drawn.words;
  const stride = cellLayout.words;
  let changedCells = 0;
  let blinking = 0;
  for (let cell = 0; cell < cells; ++cell) {
    const from = at + screen.cells + cell * stride;
    const mine = cell * stride;
    const blinks = (view[from + cellLayout.marks] & layout.marks.blink) !== 0;
    if (blinks) blinking += 1;
    let changed = whole || (blinkTurned && blinks);
    for (let k = 0; k < stride && !changed; ++k) changed = view[from + k] !== words[mine + k];
    if (!changed) continue;
    changedCells += 1;
    for (let k = 0; k < stride; ++k) words[mine + k] = view[from + k];
    drawCell(words, mine, (cell % columns) * drawing.cellWidth,
      Math.floor(cell / columns) * drawing.cellHeight, glyphsOn);
  }
  const cursorCell = cursorRow * columns + cursorCol;
  if (whole || changedCells > 0 || cursorCell !== drawn.cursor) {
    placeCursor(view, at, mode, columns, rows, cursorRow, cursorCol);
  }
  // An ended demo's cursor stays as it was.
  if (whole || changedCells > 0 || cursorCell !== drawn.cursor) lastActivity = now;
  if (!(shown === DEMO && demoRun === null)) cursorBox.classList.toggle('lit', cursorBlinking(now) ? cursorPhase(now) : true);
  Object.assign(drawn, {
    whole: false, mode, columns, rows, shown, glyphsOn, cursor: cursorCell, blinking, at: now,
  });
  if (changedCells > 0 && !(blinkTurned && changedCells === blinking)) refreshTextSoon();
  scheduleBlink();
}

// The first frame is the first the running program shows, or the first of
// the playground.
function firstFrameShown() {
  if (window.popwin.firstFrameTime !== null) return;
  window.popwin.firstFrameTime = performance.now();
  resolveReady();
}

// --- The screen as text: the mirror, the live region, copying ---------------

let mirrorTimer = null;
let lastMirror = -Infinity;
let lastAnnounce = -Infinity;
const announced = { prompt: '', typed: '' };

function screenRows() {
  return module.UTF8ToString(module._popwin_screen_text(shown)).split('\n').slice(0, -1);
}

// The rows as a list beside the canvas, and what changed at the demo's
// prompt and typed line spoken, each at most at its own rate.
function refreshText() {
  mirrorTimer = null;
  lastMirror = performance.now();
  const rows = screenRows();
  while (mirror.children.length > rows.length) mirror.lastChild.remove();
  while (mirror.children.length < rows.length) mirror.append(document.createElement('li'));
  rows.forEach((row, k) => {
    const text = row.trimEnd();
    if (mirror.children[k].textContent !== text) mirror.children[k].textContent = text;
  });
  if (shown !== DEMO) return;
  const prompt = (rows[PROMPT_ROW - 1] ?? '').trim();
  const typed = (rows[TYPED_ROW - 1] ?? '').trim();
  if (prompt === announced.prompt && typed === announced.typed) return;
  const wait = lastAnnounce + ANNOUNCE_MS - performance.now();
  if (wait > 0) {
    refreshTextSoon(wait);
    return;
  }
  const said = [];
  if (prompt !== announced.prompt) said.push(prompt);
  if (typed !== announced.typed && typed !== '') said.push(typed);
  Object.assign(announced, { prompt, typed });
  lastAnnounce = performance.now();
  if (said.length > 0) announcer.textContent = said.join(' ');
}

function refreshTextSoon(atLeast = 0) {
  if (mirrorTimer !== null || module === null || !active()) return;
  const wait = Math.max(atLeast, lastMirror + MIRROR_MS - performance.now());
  if (wait <= 0) refreshText();
  else mirrorTimer = later(refreshText, wait);
}

function stopTimers() {
  if (blinkTimer !== null) clearTimeout(blinkTimer);
  blinkTimer = null;
  if (mirrorTimer !== null) clearTimeout(mirrorTimer);
  mirrorTimer = null;
}

// Selecting with the mouse copies what was selected; a tap or a click
// without a drag takes the keyboard, on a phone opening it.
new CellSelection(canvas, selectionBox,
  () => ({ columns: drawn.columns || SCREEN_COLUMNS, rows: drawn.rows || SCREEN_ROWS }),
  () => (module === null ? Array(SCREEN_ROWS).fill('') : screenRows()),
  async (text) => {
    if (text !== null) {
      window.popwin.lastSelection = text;
      await copyText(text, takeKeys);
    }
    if (text === null || shown === DEMO) takeKeys();
  });

function takeKeys() {
  keys.focus({ preventScroll: true });
  primeKeys();
}

// --- Pacing --------------------------------------------------------------

let ticking = false;
let tickFrame = 0;
let lastTick = 0;
let framesOwed = 0;
let blinkTimer = null;

// While the program waits for frames, each animation frame grants it the
// emulated frames that the time since the last one holds at the adapter's
// rate times the speed; the program runs them and asks again, and the
// screen is drawn as it asks. The part of a frame it ran before it began to
// wait counts as one.
function startTicking() {
  if (ticking || speed === 0 || !active()) return;
  ticking = true;
  lastTick = performance.now();
  framesOwed = Math.max(framesOwed, 1);
  tickFrame = nextFrame(tick);
}

function tick(now) {
  if (frameWaiter === null || speed === 0 || !active()) {
    ticking = false;
    scheduleBlink();
    return;
  }
  tickFrame = nextFrame(tick);
  const elapsed = Math.max(0, now - lastTick);
  lastTick = now;
  framesOwed = Math.min(framesOwed + (elapsed / 1000) * drawn.frameRate * speed,
    MOST_FRAMES_AT_ONCE * Math.max(speed, 1));
  const frames = Math.floor(framesOwed);
  if (frames < 1) {
    if (glyphPhase(now) !== drawn.glyphsOn || cursorPhase(now) !== cursorBox.classList.contains('lit')) {
      draw(now);
    }
    return;
  }
  framesOwed -= frames;
  grant(frames);
}

function grant(frames) {
  if (frameWaiter === null) return;
  const wake = frameWaiter;
  frameWaiter = null;
  wake(frames);
}

// Otherwise the program has drawn all it wrote, and only the blink changes
// the screen: the page wakes at each turn of the cursor's blink (or of the
// glyphs' when no cursor shows), and not at all once the demo has ended or
// while the page may not run.
function scheduleBlink() {
  if (ticking || blinkTimer !== null || module === null || !active()) return;
  if (shown === DEMO && demoRun === null) return;
  // A timer may fire a little early: the turn just drawn is not drawn again.
  const now = Math.max(performance.now(), drawn.at + 1);
  const cursorShown = cursorBox.classList.contains('on') && cursorBlinking(now);
  if (!cursorShown && drawn.blinking === 0) return;
  const perTurn = (1000 / drawn.frameRate) * (cursorShown ? CURSOR_BLINK_FRAMES : GLYPH_BLINK_FRAMES);
  const nextTurn = (Math.floor(now / perTurn) + 1) * perTurn;
  blinkTimer = later(() => {
    blinkTimer = null;
    counted.blinks += 1;
    if (ticking || module === null) return;
    const turn = Math.max(performance.now(), nextTurn);
    // Nothing writes the screen while its program waits: a turn of the
    // cursor alone needs no cell read.
    if (drawn.blinking > 0 && glyphPhase(turn) !== drawn.glyphsOn) {
      draw(turn);
      return;
    }
    cursorBox.classList.toggle('lit', cursorBlinking(turn) ? cursorPhase(turn) : true);
    drawn.at = turn;
    scheduleBlink();
  }, nextTurn - now);
}

function settle() {
  const waiters = settleWaiters;
  settleWaiters = [];
  for (const resolve of waiters) resolve();
}

// Called by the module (web/runner.cpp) from inside the running program.
const pageHooks = {
  framesGranted() {
    draw();
    firstFrameShown();
    const granted = new Promise((resolve) => {
      frameWaiter = resolve;
    });
    startTicking();
    return granted;
  },
  keysTyped() {
    // Waiting for a key, the program needs no more frames: the one asked
    // for is not taken.
    if (ticking) {
      cancelAnimationFrame(tickFrame);
      ticking = false;
    }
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
  grant(0);
}

function setSpeed(value) {
  speed = value;
  speedChoice.value = String(value);
  stepButton.disabled = value !== 0;
  if (value !== 0 && frameWaiter !== null) startTicking();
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
  const { run } = layout;
  const word = (name) => module.HEAPU32[words + run[name]];
  const outputAt = word('outputData');
  const outputBytes = module.HEAPU8.slice(outputAt, outputAt + word('outputSize'));
  const errors = decoder.decode(
    module.HEAPU8.subarray(word('errorsData'), word('errorsData') + word('errorsSize')));
  return {
    status: module.HEAP32[words + run.status],
    output: decoder.decode(outputBytes),
    errors,
    outputBytes,
    stoppedAtLine: module.HEAP32[words + run.stoppedAtLine],
  };
}

function startDemo() {
  statusLine.textContent = 'Type a line and press Enter; END ends the demo.';
  demoRun = module
    .ccall('popwin_run_demo', null, ['number'], [1], { async: true })
    .then(() => {
      demoRun = null;
      // A turn of the blink that was due is not taken: the cursor stays.
      if (blinkTimer !== null) clearTimeout(blinkTimer);
      blinkTimer = null;
      draw();
      activityChanged();
      settle();
      if (shown === DEMO) statusLine.textContent = 'The demo has ended. Press Enter to run it again.';
    });
  activityChanged();
}

async function stopDemo() {
  if (demoRun === null) return;
  module._popwin_end_demo();
  wakeForKeys();
  hurry();
  await demoRun;
}

// One key for the demo by its key name ("a", "Enter", "ArrowLeft"): true
// when the demo's keyboard took it.
function pressKey(name) {
  if (shown !== DEMO || module === null) return false;
  lastActivity = performance.now();
  if (demoRun === null) {
    if (name !== 'Enter') return false;
    startDemo();
    return true;
  }
  const taken = withBytes(encoder.encode(name + '\0'), (at) => module._popwin_press_key(at));
  if (taken === 0) return false;
  wakeForKeys();
  return true;
}

// Text typed at once (a phone's keyboard, the end of a composition, a
// paste): printable characters as keys, a line break as Enter.
function typeText(text) {
  for (const character of text.replace(/\r\n?/g, '\n')) {
    pressKey(character === '\n' ? 'Enter' : character);
  }
}

keys.addEventListener('keydown', (event) => {
  if (event.isComposing || event.keyCode === 229) return;
  if (event.ctrlKey || event.metaKey) return;
  if (event.altKey) {
    // Alt with a letter or digit is the PC's Alt key, by the key's place:
    // what the layout would type with Alt held is no business of the PC.
    const place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
    if (place !== null && pressKey('Alt+' + (place[1] ?? place[2]).toLowerCase())) {
      event.preventDefault();
    }
    return;
  }
  if (pressKey(event.key)) event.preventDefault();
});
// What the keydowns did not bring: a phone's keyboard, whose keys come as
// input, and corrections, which come as text to put in place of the word.
keys.addEventListener('beforeinput', (event) => {
  if (event.isComposing || event.inputType === 'insertCompositionText') return;
  if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
    typeText(event.data ?? event.dataTransfer?.getData('text/plain') ?? '');
  } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
    pressKey('Enter');
  } else if (event.inputType === 'deleteContentBackward') {
    pressKey('Backspace');
  } else if (event.inputType === 'insertFromPaste') {
    return;
  }
  event.preventDefault();
});
keys.addEventListener('compositionend', (event) => {
  typeText(event.data ?? '');
  primeKeys();
});
keys.addEventListener('input', (event) => {
  if (!event.isComposing) primeKeys();
});
keys.addEventListener('paste', (event) => {
  event.preventDefault();
  typeText(event.clipboardData?.getData('text/plain') ?? '');
});
// The keyboard belongs to the hidden input; a focus given to the canvas
// goes on to it.
canvas.addEventListener('focus', () => keys.focus({ preventScroll: true }));
keys.addEventListener('focus', () => {
  primeKeys();
  showKeyboardHint();
});
keys.addEventListener('blur', () => showKeyboardHint());

// The field holds one blank, selected: so its caret never blinks (a focused
// field's caret would wake the page twice a second), and a phone's keyboard
// always has something to delete, so that its Backspace comes as input.
function primeKeys() {
  if (keys.value !== ' ') keys.value = ' ';
  if (keys.selectionStart !== 0 || keys.selectionEnd !== 1) keys.setSelectionRange(0, 1);
}

function showKeyboardHint() {
  const hasKeys = document.activeElement === keys;
  frame.classList.toggle('focused', hasKeys);
  keyboardHint.hidden = hasKeys || shown !== DEMO;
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
  section: $('playground'),
  paced: $('paced'),
  run: $('run'),
  stop: $('stop'),
  share: $('share'),
  outcome: $('outcome'),
  errors: $('errors'),
  output: $('output'),
};
const editor = new ScriptEditor({
  script: $('script'), lines: $('lines'), examples: $('examples'), undo: $('undo'), notice: $('notice'),
}, (text) => copyText(text));

function showRun(run) {
  if (run.stoppedAtLine > 0) {
    playground.outcome.textContent = `Stopped at line ${run.stoppedAtLine}.`;
  } else {
    playground.outcome.textContent =
      run.status === 0 ? 'Ran to its end: status 0.' : `Stopped: status ${run.status}.`;
  }
  playground.errors.textContent = run.errors;
  playground.output.textContent = run.output;
  editor.markLine(run.stoppedAtLine > 0 ? run.stoppedAtLine : errorLine(run.errors));
  draw();
  refreshTextSoon();
}

async function stopPlayground() {
  if (playgroundRun === null) return;
  module._popwin_stop_playground();
  hurry();
  await playgroundRun;
}

async function runPlayground() {
  await stopPlayground();
  const bytes = encoder.encode(editor.text);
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
  editor.markLine(0);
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

// --- Downloads ---------------------------------------------------------------

const PICTURES = { svg: [0, 'image/svg+xml'], html: [1, 'text/html'] };

// The screen as popwin-script's --svg or --html draws it.
function picture(kind) {
  started();
  return module.UTF8ToString(module._popwin_picture(shown, PICTURES[kind][0]));
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  later(() => URL.revokeObjectURL(link.href), 0);
}

function downloadPicture(kind) {
  if (kind === 'png') {
    canvas.toBlob((blob) => download(blob, 'popwin-screen.png'), 'image/png');
    return;
  }
  download(new Blob([picture(kind)], { type: PICTURES[kind][1] }), `popwin-screen.${kind}`);
}

// --- Modes -----------------------------------------------------------------

async function showMode() {
  const wanted = location.hash === '#playground' ? PLAYGROUND : DEMO;
  if (wanted === PLAYGROUND) {
    await stopDemo();
    shown = PLAYGROUND;
    playground.section.hidden = false;
    statusLine.textContent = '';
  } else {
    await stopPlayground();
    shown = DEMO;
    playground.section.hidden = true;
  }
  document.title = TITLES[shown];
  canvas.setAttribute('aria-label', LABELS[shown]);
  for (const link of document.querySelectorAll('nav a')) {
    if (link.hash === (shown === PLAYGROUND ? '#playground' : '#demo')) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  showKeyboardHint();
  layOut();
  refreshTextSoon();
  if (shown === PLAYGROUND) {
    firstFrameShown();
    await editor.load(address);
  } else {
    if (demoRun === null) startDemo();
    keys.focus({ preventScroll: true });
  }
  if (refusals.length > 0) statusLine.textContent = refusals.join(' ');
}

// --- The page's icon: a window's corner, drawn from the code page's shape ---

function drawIcon() {
  const shape = shapes.get(0xc9);
  const { cellWidth, cellHeight } = layout.drawing;
  const icon = document.createElement('canvas');
  icon.width = 32;
  icon.height = 32;
  const paint = icon.getContext('2d');
  paint.fillStyle = '#0000AA';
  paint.fillRect(0, 0, 32, 32);
  paint.fillStyle = '#FFFF55';
  paint.setTransform(32 / cellWidth / 2, 0, 0, 32 / cellHeight, 8, 0);
  for (const [x, y, w, h] of shape.rects) paint.fillRect(x, y, w, h);
  document.querySelector('link[rel=icon]').href = icon.toDataURL('image/png');
}

// --- Start -------------------------------------------------------------------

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

window.popwin = {
  ready, screenText, runScript, settled, picture, share: () => editor.share(),
  firstFrameTime: null, lastSelection: null,
  get wakeups() { return counted.wakeups; },
  get blinks() { return counted.blinks; },
  // The text mirror or the live region still has a change to take up.
  get textPending() { return mirrorTimer !== null; },
};

function wireControls() {
  scaleChoice.value = scale;
  scaleChoice.addEventListener('change', () => {
    scale = scaleChoice.value;
    layOut();
  });
  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else frame.requestFullscreen?.().catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => layOut());
  $('copy').addEventListener('click', async () => {
    const copied = await copyText(screenText(), takeKeys);
    statusLine.textContent = copied ? 'The screen’s text is on the clipboard.' : 'The browser refused to copy.';
  });
  setSpeed(speed);
  speedChoice.addEventListener('change', () => setSpeed(Number(speedChoice.value)));
  stepButton.addEventListener('click', () => grant(1));
  playground.run.addEventListener('click', () => runPlayground());
  playground.stop.addEventListener('click', () => stopPlayground());
  playground.share.addEventListener('click', () => editor.share());
  editor.script.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      runPlayground();
    }
  });
  for (const kind of ['png', 'svg', 'html']) $(kind).addEventListener('click', () => downloadPicture(kind));
  window.addEventListener('hashchange', () => showMode());
  document.addEventListener('visibilitychange', activityChanged);
  window.addEventListener('focus', () => {
    focused = true;
    activityChanged();
  });
  window.addEventListener('blur', () => {
    focused = false;
    activityChanged();
  });
  watchSize();
}

async function start() {
  module = await createPopwin({ popwinPage: pageHooks });
  layout = JSON.parse(module.UTF8ToString(module._popwin_layout()));
  loadShapes();
  wireControls();
  layOut();
  await showMode();
  // After the first frame, which it would only delay.
  drawIcon();
}

start().catch((error) => {
  statusLine.textContent = `The page could not start: ${error.message}`;
  rejectReady(error);
  throw error;
});
