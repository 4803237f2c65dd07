// The playground's script as a person keeps it: numbered lines with the
// line of an error or a stop marked, the text kept in the browser's storage
// across reloads, a choice of examples that can be undone over an edited
// script, and the script carried in an address to share.

const STORED_SCRIPT = 'popwin.playground.script';
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// A script in an address: deflated, then base64 in its URL-safe alphabet.
export async function packScript(text) {
  const stream = new Blob([encoder.encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export async function unpackScript(packed) {
  const binary = atob(packed.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return decoder.decode(await new Response(stream).arrayBuffer());
}

// The line a run's error names, from the interpreter's own message.
export function errorLine(errors) {
  const found = /^popwin-script: line (\d+):/m.exec(errors);
  return found === null ? 0 : Number(found[1]);
}

function fetchExample(name) {
  return fetch(`examples/${encodeURIComponent(name)}.pws`).then((reply) => {
    if (!reply.ok) throw new Error(`examples/${name}.pws: ${reply.status}`);
    return reply.text();
  });
}

export class ScriptEditor {
  // `elements`: the text area (script), its line numbers (lines), the
  // example list (examples), the Undo button (undo) and the line that says
  // what happened (notice). `copyText` puts a text on the clipboard.
  constructor(elements, copyText) {
    Object.assign(this, elements);
    this.copyText = copyText;
    // The text as it last came from an example or an address, to know
    // whether the script has been edited since.
    this.pristine = '';
    this.replaced = null;
    this.markedLine = 0;
    this.loaded = false;
    this.script.addEventListener('input', () => {
      this.keep();
      this.numberLines();
      // A shared address no longer holds this script, and a reload is to
      // show the edit.
      if (new URL(location.href).searchParams.has('script')) {
        const plain = new URL(location.href);
        plain.searchParams.delete('script');
        history.replaceState(null, '', plain);
      }
    });
    this.script.addEventListener('scroll', () => {
      this.lines.scrollTop = this.script.scrollTop;
    });
    this.examples.addEventListener('change', () => this.loadExample(this.examples.value));
    this.undo.addEventListener('click', () => this.undoExample());
  }

  get text() {
    return this.script.value;
  }

  numberLines() {
    const count = this.script.value.split('\n').length;
    const numbers = [];
    for (let line = 1; line <= count; ++line) {
      numbers.push(line === this.markedLine ? `<span class="marked">${line}</span>` : String(line));
    }
    this.lines.innerHTML = numbers.join('\n');
    this.lines.scrollTop = this.script.scrollTop;
  }

  // Marks line `line` (1-based) beside the script; 0 marks none.
  markLine(line) {
    this.markedLine = line;
    this.numberLines();
  }

  set(text, pristine = true) {
    this.script.value = text;
    if (pristine) this.pristine = text;
    this.markLine(0);
  }

  keep() {
    try {
      localStorage.setItem(STORED_SCRIPT, this.script.value);
    } catch {
      // Storage refused (private browsing, full): the script stays on the page.
    }
  }

  static stored() {
    try {
      return localStorage.getItem(STORED_SCRIPT);
    } catch {
      return null;
    }
  }

  // The examples to choose from, and the script to start with: the one in
  // the address, else the one kept, else the first example. A script from
  // the address is kept too, and an edit takes it out of the address.
  async load(address) {
    if (this.loaded) return;
    this.loaded = true;
    const names = await (await fetch('examples/index.json')).json();
    for (const name of names) this.examples.add(new Option(name, name));
    const packed = address.get('script');
    if (packed !== null) {
      try {
        this.set(await unpackScript(packed));
        this.keep();
        return;
      } catch {
        this.notice.textContent = 'The address holds no script this page can read.';
      }
    }
    const stored = ScriptEditor.stored();
    if (stored !== null) {
      this.set(stored, false);
      return;
    }
    if (this.script.value === '') {
      const text = await fetchExample(names[0]);
      if (this.script.value === '') this.set(text);
    }
  }

  // An example in place of the script; an edited script can be had back.
  async loadExample(name) {
    const text = await fetchExample(name);
    const previous = this.script.value;
    const edited = previous !== '' && previous !== this.pristine;
    this.set(text);
    this.keep();
    this.replaced = edited ? previous : null;
    this.undo.hidden = !edited;
    this.notice.textContent = edited ? `The example ${name} replaced your script: Undo brings it back.` : '';
  }

  undoExample() {
    if (this.replaced === null) return;
    this.set(this.replaced, false);
    this.replaced = null;
    this.undo.hidden = true;
    this.notice.textContent = 'Your script is back.';
    this.keep();
  }

  // Puts the script in the address and on the clipboard; gives the address.
  async share() {
    const shared = new URL(location.href);
    shared.searchParams.set('script', await packScript(this.script.value));
    shared.hash = '#playground';
    history.replaceState(null, '', shared);
    const copied = await this.copyText(shared.href);
    this.notice.textContent = copied
      ? 'The address now holds the script, and is on the clipboard.'
      : 'The address now holds the script: copy it from the address bar.';
    return shared.href;
  }
}
