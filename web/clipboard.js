// Copying from the screen: a text onto the clipboard, and a selection made
// with the mouse in reading order from the cell pressed to the cell let go,
// as a terminal selects, copied when it is let go.

// True when the text is on the clipboard. Without the asynchronous
// clipboard (an address other than https or localhost), a selected text
// area still copies; `refocus` gets the focus back after it.
export async function copyText(text, refocus = () => {}) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.className = 'visually-hidden';
    document.body.append(area);
    area.select();
    const done = document.execCommand('copy');
    area.remove();
    refocus();
    return done;
  }
}

export class CellSelection {
  // `grid()` gives the screen's {columns, rows} now, `rows()` its text one
  // string a row, and `copied(text, moved)` is told when the mouse is let
  // go: the text selected, or null after a press without a drag.
  constructor(canvas, box, grid, rows, copied) {
    Object.assign(this, { canvas, box, grid, rows, copied });
    this.from = null;
    this.to = null;
    this.moved = false;
    canvas.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      this.from = this.cellAt(event);
      this.to = this.from;
      this.moved = false;
      canvas.setPointerCapture(event.pointerId);
      this.show();
    });
    canvas.addEventListener('pointermove', (event) => {
      if (this.from === null) return;
      const to = this.cellAt(event);
      if (to === this.to) return;
      this.to = to;
      this.moved = true;
      this.show();
    });
    canvas.addEventListener('pointerup', () => {
      if (this.from === null) return;
      const text = this.moved ? this.text() : null;
      this.from = null;
      this.box.replaceChildren();
      this.copied(text);
    });
  }

  cellAt(event) {
    const area = this.canvas.getBoundingClientRect();
    const { columns, rows } = this.grid();
    const col = Math.min(columns - 1, Math.max(0, Math.floor(((event.clientX - area.left) / area.width) * columns)));
    const row = Math.min(rows - 1, Math.max(0, Math.floor(((event.clientY - area.top) / area.height) * rows)));
    return row * columns + col;
  }

  // The selected part of each row: [row, first column, last column].
  spans() {
    const { columns } = this.grid();
    const [first, last] = [this.from, this.to].sort((a, b) => a - b);
    const spans = [];
    for (let row = Math.floor(first / columns); row <= Math.floor(last / columns); ++row) {
      const from = row === Math.floor(first / columns) ? first % columns : 0;
      const to = row === Math.floor(last / columns) ? last % columns : columns - 1;
      spans.push([row, from, to]);
    }
    return spans;
  }

  show() {
    this.box.replaceChildren();
    if (this.from === null || !this.moved) return;
    const { columns, rows } = this.grid();
    const cellWidth = this.canvas.getBoundingClientRect().width / columns;
    const cellHeight = this.canvas.getBoundingClientRect().height / rows;
    for (const [row, from, to] of this.spans()) {
      const band = document.createElement('div');
      Object.assign(band.style, {
        left: `${from * cellWidth}px`, top: `${row * cellHeight}px`,
        width: `${(to - from + 1) * cellWidth}px`, height: `${cellHeight}px`,
      });
      this.box.append(band);
    }
  }

  // The cells selected, each row's trailing blanks left out, as a terminal
  // copies them.
  text() {
    const rows = this.rows().map((row) => Array.from(row));
    return this.spans().map(([row, from, to]) => rows[row].slice(from, to + 1).join('').trimEnd()).join('\n');
  }
}
