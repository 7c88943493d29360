// The page's toolkit: the windows built from the controls tables (ZentorraTables) and run by the
// core compiled to WebAssembly (ZentorraModule), as ui/toolkit.cpp builds and runs them on the
// desktop. Nothing here computes, labels or places anything of its own.
'use strict';

const Zentorra = (() => {
  const tables = window.ZentorraTables;
  const kTwipsPerPixel = 15;
  const px = (twips) => Math.round(twips / kTwipsPerPixel);
  const kEvents = { load: 0, click: 1, lostfocus: 2 };
  // What zt_raise answers, as flags (web/capi.cpp).
  const kFocusBack = 1;
  const kToMenu = 2;
  const kSheetChanged = 4;

  // ---- the module -------------------------------------------------------------------------------

  let core = null;
  const encoder = new TextEncoder();
  // A member file's text starts with a byte order mark, which must stay.
  const decoder = new TextDecoder('utf-8', { ignoreBOM: true });

  // The WASI calls the C library names; the page's code reaches none but the clock, the random
  // source and writes to the console, so the rest answer "not supported" (52).
  function wasiImports(module, memory) {
    const imports = {};
    for (const entry of WebAssembly.Module.imports(module))
      if (entry.module === 'wasi_snapshot_preview1') imports[entry.name] = () => 52;
    const view = () => new DataView(memory().buffer);
    // No folder is opened for the module: the C library asks for them until this says "no such file".
    imports.fd_prestat_get = () => 8;
    imports.proc_exit = (code) => {
      throw new Error(`the module ended (${code})`);
    };
    imports.args_sizes_get = imports.environ_sizes_get = (count, size) => {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return 0;
    };
    imports.args_get = imports.environ_get = () => 0;
    imports.clock_time_get = (id, precision, at) => {
      view().setBigUint64(at, BigInt(Math.round(performance.timeOrigin + performance.now())) * 1000000n, true);
      return 0;
    };
    imports.random_get = (at, length) => {
      crypto.getRandomValues(new Uint8Array(memory().buffer, at, length));
      return 0;
    };
    imports.fd_write = (fd, iovs, count, written) => {
      let total = 0;
      let text = '';
      for (let i = 0; i < count; ++i) {
        const at = view().getUint32(iovs + 8 * i, true);
        const length = view().getUint32(iovs + 8 * i + 4, true);
        text += decoder.decode(new Uint8Array(memory().buffer, at, length));
        total += length;
      }
      console.log(text);
      view().setUint32(written, total, true);
      return 0;
    };
    return imports;
  }

  // For the batch worker: one folder "/" held in memory, enough for the batch to write its book
  // there as it writes one to the disk (a temporary file beside it, renamed over it), and standard
  // error a terminal, so that the batch shows the rows done, which `progress` receives. A file's
  // room doubles as it grows, so that a book written in small pieces is copied a few times only.
  // Returns { clear(), take(name) }: take gives a file's bytes, or undefined.
  function memoryFolder(imports, memory, progress) {
    const files = new Map(); // name -> { data: Uint8Array, size }
    const open = new Map(); // descriptor -> { name, at }
    let next = 4;
    const view = () => new DataView(memory().buffer);
    const bytes = () => new Uint8Array(memory().buffer);
    const nameAt = (at, length) => decoder.decode(bytes().subarray(at, at + length)).replace(/^\/+/, '');
    const stat = (at, filetype, size) => {
      bytes().fill(0, at, at + 64);
      view().setUint8(at + 16, filetype);
      view().setBigUint64(at + 24, 1n, true);
      view().setBigUint64(at + 32, BigInt(size), true);
      return 0;
    };
    imports.fd_prestat_get = (fd, at) => {
      if (fd !== 3) return 8;
      view().setUint8(at, 0);
      view().setUint32(at + 4, 1, true);
      return 0;
    };
    imports.fd_prestat_dir_name = (fd, at) => {
      bytes()[at] = 0x2f;
      return 0;
    };
    imports.fd_fdstat_get = (fd, at) => {
      bytes().fill(0, at, at + 24);
      if (fd === 2) view().setUint8(at, 2); // a character device that cannot seek: a terminal
      else if (fd === 3) view().setUint8(at, 3);
      else if (open.has(fd)) view().setUint8(at, 4);
      else return 8;
      if (fd !== 2) view().setBigUint64(at + 8, 0x1fffffffn, true);
      return 0;
    };
    imports.path_filestat_get = (fd, flags, at, length, out) => {
      const name = nameAt(at, length);
      if (name === '' || name === '.') return stat(out, 3, 0);
      return files.has(name) ? stat(out, 4, files.get(name).size) : 44;
    };
    imports.fd_filestat_get = (fd, out) => (open.has(fd) ? stat(out, 4, files.get(open.get(fd).name).size) : 52);
    imports.path_open = (dirFd, dirFlags, at, length, oflags, rightsBase, rightsInheriting, fdFlags, out) => {
      const name = nameAt(at, length);
      if (files.has(name) && oflags & 4) return 20;
      if (!files.has(name) && !(oflags & 1)) return 44;
      if (!files.has(name) || oflags & 8) files.set(name, { data: new Uint8Array(0), size: 0 });
      const fd = next++;
      open.set(fd, { name, at: 0 });
      view().setUint32(out, fd, true);
      return 0;
    };
    const writeStandard = imports.fd_write;
    imports.fd_write = (fd, iovs, count, written) => {
      // Standard error carries the rows done only: the reason a table is refused comes by zt_batch_error.
      if (fd === 2) {
        let text = '';
        let total = 0;
        for (let i = 0; i < count; ++i) {
          const at = view().getUint32(iovs + 8 * i, true);
          const length = view().getUint32(iovs + 8 * i + 4, true);
          text += decoder.decode(bytes().subarray(at, at + length));
          total += length;
        }
        const rows = text.match(/(\d+) rows/);
        if (rows) progress(Number(rows[1]));
        view().setUint32(written, total, true);
        return 0;
      }
      const file = open.get(fd);
      if (!file) return writeStandard(fd, iovs, count, written);
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const at = view().getUint32(iovs + 8 * i, true);
        const length = view().getUint32(iovs + 8 * i + 4, true);
        const stored = files.get(file.name);
        if (file.at + length > stored.data.length) {
          const grown = new Uint8Array(Math.max(2 * stored.data.length, file.at + length, 4096));
          grown.set(stored.data.subarray(0, stored.size));
          stored.data = grown;
        }
        stored.data.set(bytes().subarray(at, at + length), file.at);
        file.at += length;
        stored.size = Math.max(stored.size, file.at);
        total += length;
      }
      view().setUint32(written, total, true);
      return 0;
    };
    imports.fd_sync = imports.fd_datasync = (fd) => (open.has(fd) ? 0 : 8);
    imports.fd_close = (fd) => (open.delete(fd) ? 0 : 8);
    imports.path_rename = (fd, at, length, toFd, toAt, toLength) => {
      const from = nameAt(at, length);
      if (!files.has(from)) return 44;
      files.set(nameAt(toAt, toLength), files.get(from));
      files.delete(from);
      return 0;
    };
    imports.path_unlink_file = (fd, at, length) => (files.delete(nameAt(at, length)) ? 0 : 44);
    return {
      clear: () => files.clear(),
      take: (name) => files.get(name)?.data.slice(0, files.get(name).size),
    };
  }

  // The decoder made at the first GB18030 table: most pages never read one.
  function gb18030Import(memory) {
    let gb18030 = null;
    return {
      gb18030_to_utf8(bytes, length, out, room) {
        let text;
        try {
          gb18030 ??= new TextDecoder('gb18030', { fatal: true });
          text = gb18030.decode(new Uint8Array(memory().buffer, bytes, length));
        } catch {
          return -1;
        }
        const written = encoder.encodeInto(text, new Uint8Array(memory().buffer, out, room));
        return written.read === text.length ? written.written : -1;
      },
    };
  }

  let compiled = null; // the module, compiled once for the page and its batch worker
  let coreLoaded = null; // settles once `core` can be called

  // The module as zentorra-web-pack embeds it, deflated in base64: decoded natively where the
  // browser can, inflated and compiled as a stream.
  async function compileModule() {
    const script = document.getElementById('zentorra-module');
    if (!window.ZentorraModule)
      await new Promise((resolve, reject) => {
        script.addEventListener('load', resolve);
        script.addEventListener('error', () => reject(new Error(`${script.src} did not load`)));
      });
    let packed;
    if (typeof Uint8Array.fromBase64 === 'function') {
      packed = Uint8Array.fromBase64(window.ZentorraModule);
    } else {
      const text = atob(window.ZentorraModule);
      packed = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) packed[i] = text.charCodeAt(i);
    }
    const wasm = new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate')), {
      headers: { 'Content-Type': 'application/wasm' },
    });
    if (typeof WebAssembly.compileStreaming === 'function') return WebAssembly.compileStreaming(wasm);
    return wasm.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  }

  async function loadCore() {
    const module = await compileModule();
    compiled = module;
    let instance = null;
    const memory = () => instance.exports.memory;
    instance = await WebAssembly.instantiate(module, {
      wasi_snapshot_preview1: wasiImports(module, memory),
      zentorra: gb18030Import(memory),
    });
    instance.exports._initialize();
    core = instance.exports;
  }

  // Calls a zt_ function with strings put into the module's memory for the call.
  function call(name, ...args) {
    const buffers = [];
    const values = args.map((arg) => {
      if (typeof arg !== 'string' && !(arg instanceof Uint8Array)) return arg;
      const bytes = typeof arg === 'string' ? encoder.encode(arg) : arg;
      const at = core.zt_alloc(bytes.length);
      new Uint8Array(core.memory.buffer, at, bytes.length + 1).set([...bytes, 0]);
      buffers.push(at);
      return at;
    });
    try {
      return core[name](...values);
    } finally {
      for (const at of buffers) core.zt_free(at);
    }
  }

  function readString(at) {
    const bytes = new Uint8Array(core.memory.buffer, at);
    return decoder.decode(bytes.subarray(0, bytes.indexOf(0)));
  }

  // ---- fonts ------------------------------------------------------------------------------------

  // The named face first, then installed faces of the nearest style, as fontFor() in ui/toolkit.cpp.
  function fontFamilies(family) {
    const names = family === '宋体' || family === ''
      ? ['宋体', 'SimSun', 'AR PL UMing CN', 'AR PL UMing TW']
      : [family, 'KaiTi', 'AR PL UKai CN', 'AR PL UKai TW', 'AR PL UMing CN'];
    return names.map((name) => `"${name}"`).join(', ') + ', serif';
  }

  function applyFont(element, font) {
    element.style.fontFamily = fontFamilies(font.family);
    element.style.fontSize = `${font.points > 0 ? font.points : 9}pt`;
    element.style.fontWeight = font.bold ? 'bold' : 'normal';
    element.style.fontStyle = font.italic ? 'italic' : 'normal';
    if (font.underline) element.style.textDecoration = 'underline';
  }

  const rgb = (color) => `rgb(${color[0]}, ${color[1]}, ${color[2]})`;

  // ---- message boxes ----------------------------------------------------------------------------

  // A modal box with 确定; resolves when the user has closed it.
  function messageBox(text) {
    return new Promise((resolve) => {
      const dialog = document.createElement('dialog');
      dialog.className = 'message';
      const title = document.createElement('div');
      title.className = 'title';
      title.textContent = 'Zentorra';
      const body = document.createElement('p');
      body.textContent = text;
      const ok = document.createElement('button');
      ok.textContent = '确定';
      ok.addEventListener('click', () => dialog.close());
      dialog.append(title, body, ok);
      dialog.addEventListener('close', () => {
        dialog.remove();
        resolve();
      });
      document.body.append(dialog);
      dialog.showModal();
      ok.focus();
    });
  }

  // ---- windows ----------------------------------------------------------------------------------

  const desk = () => document.getElementById('desk');
  let topZ = 1;
  const open = new Map(); // window name -> Form

  class Form {
    constructor(def, handlers) {
      this.def = def;
      this.handlers = handlers; // rows of its wiring table; the menu's come from tables.menu
      this.controls = new Map();
      this.checking = false;
      this.build();
    }

    handler(control, event) {
      return this.handlers.find((h) => h.control === control && h.event === event);
    }

    build() {
      const def = this.def;
      const panel = document.createElement('section');
      panel.className = 'window';
      panel.dataset.window = def.name;
      panel.style.left = `${px(def.left)}px`;
      panel.style.top = `${px(def.top)}px`;
      const title = document.createElement('header');
      title.textContent = def.caption;
      this.makeMovable(panel, title);
      const client = document.createElement('div');
      client.className = 'client';
      client.style.width = `${px(def.clientWidth)}px`;
      client.style.height = `${px(def.clientHeight)}px`;
      if (def.background) client.style.background = rgb(def.background);
      applyFont(client, { family: '宋体', points: 9 });
      panel.append(title, client);
      this.panel = panel;
      this.client = client;

      const lines = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
      lines.classList.add('lines');
      lines.setAttribute('width', px(def.clientWidth));
      lines.setAttribute('height', px(def.clientHeight));
      client.append(lines);
      this.printed = document.createElement('div');
      this.printed.className = 'printed';

      const parents = new Map();
      for (const c of def.controls) {
        if (c.kind === 'line') {
          const line = document.createElementNS('http://www.w3.org/2000/svg', 'line');
          line.setAttribute('x1', px(c.at[0]));
          line.setAttribute('y1', px(c.at[1]));
          line.setAttribute('x2', px(c.at[2]));
          line.setAttribute('y2', px(c.at[3]));
          line.setAttribute('stroke-width', c.lineWidth);
          lines.append(line);
          continue;
        }
        const element = this.makeControl(c);
        element.dataset.control = c.name;
        element.classList.add('control', c.kind);
        element.style.left = `${px(c.at[0])}px`;
        element.style.top = `${px(c.at[1])}px`;
        element.style.width = `${px(c.at[2])}px`;
        element.style.height = `${px(c.at[3])}px`;
        applyFont(element, c.font.family || c.font.points > 0 ? c.font : { family: '宋体', points: 9 });
        if (c.color) element.style.color = rgb(c.color);
        if (c.background) element.style.background = rgb(c.background);
        if (c.kind === 'picture' && !c.background) element.style.background = 'rgb(236, 240, 232)';
        if (c.tooltip) element.title = c.tooltip;
        const name = c.accessibleName || (c.kind === 'textbox' || c.kind === 'list' ? '' : c.text);
        if (name) (element.querySelector('input') || element).setAttribute('aria-label', name);
        if (c.kind === 'picture') parents.set(c.name, element);
        (parents.get(c.parent) || client).append(element);
        this.controls.set(c.name, { def: c, element });
      }
      client.append(this.printed);
      this.setFocusOrder();
    }

    makeControl(c) {
      switch (c.kind) {
        case 'label': {
          const label = document.createElement('div');
          label.textContent = c.text;
          if (c.wrap) label.classList.add('wrap');
          if (this.handler(c.name, 'click')) label.addEventListener('click', () => this.run(c.name, 'click', -1));
          return label;
        }
        case 'textbox': {
          const input = document.createElement('input');
          input.type = 'text';
          input.value = c.text;
          input.spellcheck = false;
          this.watchLeaving(c.name, input);
          return input;
        }
        case 'list':
          return this.makeList(c);
        case 'option': {
          const label = document.createElement('label');
          const radio = document.createElement('input');
          radio.type = 'radio';
          radio.checked = c.selected;
          // A click selects this option and clears the others of the window's one group.
          radio.addEventListener('click', () => {
            for (const { def, element } of this.controls.values())
              if (def.kind === 'option') element.querySelector('input').checked = def.name === c.name;
            if (this.handler(c.name, 'click')) this.run(c.name, 'click', -1);
          });
          label.append(radio, document.createTextNode(c.text));
          return label;
        }
        case 'button':
        case 'picturebutton': {
          const button = document.createElement('button');
          button.type = 'button';
          button.textContent = c.text;
          button.addEventListener('click', () => this.clicked(c.name));
          return button;
        }
        case 'picture':
        default:
          return document.createElement('div');
      }
    }

    // A list whose edit part takes any text, and whose entries set a value only when one is picked:
    // a click on an entry of the open drop-down, or Up and Down on the closed list.
    makeList(c) {
      const box = document.createElement('div');
      const input = document.createElement('input');
      input.type = 'text';
      input.value = c.text;
      input.spellcheck = false;
      const arrow = document.createElement('button');
      arrow.type = 'button';
      arrow.tabIndex = -1;
      arrow.className = 'arrow';
      arrow.textContent = '▾';
      const drop = document.createElement('ul');
      drop.className = 'drop';
      drop.hidden = true;
      let current = -1;
      const pick = (index) => {
        current = index;
        input.value = c.entries[index];
        drop.hidden = true;
        if (this.handler(c.name, 'click')) this.run(c.name, 'click', index);
      };
      c.entries.forEach((entry, index) => {
        const item = document.createElement('li');
        item.textContent = entry;
        item.addEventListener('mousedown', (event) => {
          event.preventDefault(); // the edit part keeps the focus
          pick(index);
        });
        drop.append(item);
      });
      arrow.addEventListener('mousedown', (event) => {
        event.preventDefault();
        drop.hidden = !drop.hidden;
        input.focus();
      });
      input.addEventListener('keydown', (event) => {
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          event.preventDefault();
          const next = event.key === 'ArrowDown' ? Math.min(current + 1, c.entries.length - 1) : Math.max(current - 1, 0);
          if (c.entries.length > 0 && next !== current) pick(next);
        } else if (event.key === 'Escape') {
          drop.hidden = true;
        }
      });
      input.addEventListener('blur', () => {
        drop.hidden = true;
      });
      box.append(input, arrow, drop);
      this.watchLeaving(c.name, input);
      return box;
    }

    // The check a field runs when the focus leaves it; a failing field takes the focus back. The
    // focus leaving for another window or a message box is not leaving the field, nor is the focus
    // moving while a check runs.
    watchLeaving(name, input) {
      if (!this.handler(name, 'lostfocus')) return;
      input.addEventListener('blur', async (event) => {
        if (this.checking) return;
        const to = event.relatedTarget;
        if (!to || !this.panel.contains(to)) return;
        this.checking = true;
        try {
          const result = await this.run(name, 'lostfocus', -1);
          if (result & kFocusBack) input.focus();
        } finally {
          this.checking = false;
        }
      });
    }

    // Tab and Shift+Tab go round this window's controls alone, as in a window of the desktop.
    setFocusOrder() {
      const ordered = [...this.controls.values()]
        .filter(({ def }) => def.tab >= 0 && def.kind !== 'label' && def.kind !== 'picture')
        .sort((a, b) => a.def.tab - b.def.tab);
      for (const { element } of this.controls.values())
        for (const focusable of [element, ...element.querySelectorAll('input')]) focusable.tabIndex = -1;
      ordered.forEach(({ element }, i) => {
        const target = element.matches('input, button') ? element : element.querySelector('input');
        target.tabIndex = i + 1;
      });
      this.first = ordered.length > 0 ? ordered[0] : null;
      const targets = ordered.map(({ element }) => (element.matches('input, button') ? element : element.querySelector('input')));
      this.panel.addEventListener('keydown', (event) => {
        if (event.key !== 'Tab' || targets.length === 0) return;
        event.preventDefault();
        const at = targets.indexOf(document.activeElement);
        const step = event.shiftKey ? -1 : 1;
        targets[(at + step + targets.length) % targets.length].focus();
      });
    }

    focusFirst() {
      if (!this.first) return;
      const element = this.first.element;
      (element.matches('input, button') ? element : element.querySelector('input')).focus();
    }

    makeMovable(panel, bar) {
      panel.addEventListener('mousedown', () => {
        panel.style.zIndex = ++topZ;
      });
      bar.addEventListener('pointerdown', (event) => {
        const startX = event.clientX - panel.offsetLeft;
        const startY = event.clientY - panel.offsetTop;
        bar.setPointerCapture(event.pointerId);
        const move = (e) => {
          panel.style.left = `${Math.max(0, e.clientX - startX)}px`;
          panel.style.top = `${Math.max(0, e.clientY - startY)}px`;
        };
        bar.addEventListener('pointermove', move);
        bar.addEventListener('pointerup', () => bar.removeEventListener('pointermove', move), { once: true });
      });
    }

    input(name) {
      const { element } = this.controls.get(name);
      return element.matches('input') ? element : element.querySelector('input');
    }

    // What the user typed and chose, into the window the core holds.
    sync() {
      for (const { def } of this.controls.values()) {
        if (def.kind === 'textbox' || def.kind === 'list') call('zt_set_text', this.def.name, def.name, this.input(def.name).value);
        else if (def.kind === 'option') call('zt_set_selected', this.def.name, def.name, this.input(def.name).checked ? 1 : 0);
      }
    }

    // The window as the core now has it: texts, choices and printed lines; returns its messages.
    show() {
      const state = JSON.parse(readString(call('zt_state', this.def.name)));
      for (const [name, text] of Object.entries(state.texts)) {
        const control = this.controls.get(name);
        if (!control) continue;
        if (control.def.kind === 'textbox' || control.def.kind === 'list') {
          const input = this.input(name);
          if (input.value !== text) input.value = text;
        } else if (control.element.textContent !== text) {
          control.element.textContent = text;
        }
      }
      for (const [name, selected] of Object.entries(state.selected)) this.input(name).checked = selected;
      this.printed.replaceChildren(...state.printed.map((line) => {
        const div = document.createElement('div');
        div.textContent = line;
        return div;
      }));
      return state.messages;
    }

    async run(control, event, listIndex) {
      this.sync();
      const result = call('zt_raise', this.def.name, control, kEvents[event], listIndex);
      const messages = this.show();
      for (const text of messages) await messageBox(text);
      if (result & kSheetChanged) this.panel.dataset.sheet = 'ready';
      if (this.strip) this.strip.refresh();
      if (result & kToMenu) this.close();
      return result;
    }

    clicked(name) {
      const handler = this.handler(name, 'click');
      if (handler && handler.returnsToMenu) this.close();
      else if (handler) this.run(name, 'click', -1);
    }

    close() {
      this.panel.remove();
      open.delete(this.def.name);
      showMenu();
    }
  }

  // Below a calculation window's controls, as on the desktop: the verdict of its last calculation
  // with the first failed check, the bars placed, and a warning once an input has changed since.
  // Every word comes from the core (zt_checks); a click opens the full check table.
  class CheckStrip {
    constructor(form) {
      this.form = form;
      const strip = document.createElement('footer');
      strip.className = 'checks';
      const first = document.createElement('div');
      this.verdict = document.createElement('span');
      this.verdict.className = 'verdict';
      this.warning = document.createElement('span');
      this.warning.className = 'warning';
      first.append(this.verdict, this.warning);
      this.bars = document.createElement('div');
      this.bars.className = 'bars';
      strip.append(first, this.bars);
      strip.addEventListener('click', () => this.showTable());
      this.element = strip;
      form.client.after(strip);
      // What the user types or chooses reaches the core at once, which judges whether it is a change.
      const changed = () => {
        form.sync();
        this.refresh();
      };
      form.client.addEventListener('input', changed);
      form.client.addEventListener('change', changed);
    }

    state() {
      return JSON.parse(readString(call('zt_checks', this.form.def.name)));
    }

    refresh() {
      const state = this.state();
      this.element.title = state.hint;
      this.verdict.textContent = state.verdict;
      this.element.classList.toggle('fails', state.fails);
      this.warning.textContent = state.warning;
      this.warning.title = state.warning;
      this.bars.textContent = state.bars;
      this.bars.hidden = !state.bars;
    }

    // The full check table, modal as the page's message boxes are; nothing when nothing was calculated.
    showTable() {
      const state = this.state();
      if (!state.verdict) return null;
      const dialog = document.createElement('dialog');
      dialog.className = 'checks';
      const title = document.createElement('div');
      title.className = 'title';
      title.textContent = state.title;
      const table = document.createElement('table');
      const head = table.insertRow();
      for (const text of state.columns) {
        const th = document.createElement('th');
        th.textContent = text;
        head.append(th);
      }
      for (const row of state.rows) {
        const tr = table.insertRow();
        if (!row.holds) tr.className = 'fails';
        for (const text of row.cells) tr.insertCell().textContent = text;
      }
      const notes = state.notes.map((text) => {
        const p = document.createElement('p');
        p.textContent = text;
        return p;
      });
      const close = document.createElement('button');
      close.textContent = '关闭';
      close.addEventListener('click', () => dialog.close());
      dialog.append(title, table, ...notes, close);
      dialog.addEventListener('close', () => dialog.remove());
      document.body.append(dialog);
      dialog.showModal();
      close.focus();
      return dialog;
    }
  }

  // The calculation window of that name: built afresh when closed, raising Load; brought to front.
  async function openWindow(name) {
    // The menu shows before the module is ready; a window waits for it.
    if (!core) await coreLoaded;
    let form = open.get(name);
    if (!form) {
      form = new Form(tables.windows[name], tables.wiring[name].handlers);
      addWindowBar(form);
      form.strip = new CheckStrip(form);
      desk().append(form.panel);
      open.set(name, form);
      call('zt_open', name);
      for (const text of form.show()) await messageBox(text);
      form.strip.refresh();
      form.focusFirst();
    }
    form.panel.style.zIndex = ++topZ;
    return form;
  }

  // Offers bytes as a download of that name.
  function download(bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    link.className = 'download';
    link.hidden = true;
    document.body.append(link);
    link.click();
    // The test reads the last download back from its address; an earlier one is let go.
    for (const old of document.querySelectorAll('a.download')) {
      if (old === link) continue;
      URL.revokeObjectURL(old.href);
      old.remove();
    }
  }

  // 复制结果: the same two rows as the desktop copies, as text and as an HTML table.
  function copyResults(form) {
    const text = readString(call('zt_results', form.def.name, 0));
    const html = readString(call('zt_results', form.def.name, 1));
    const put = (event) => {
      event.clipboardData.setData('text/plain', text);
      event.clipboardData.setData('text/html', html);
      event.preventDefault();
    };
    document.addEventListener('copy', put);
    try {
      document.execCommand('copy');
    } finally {
      document.removeEventListener('copy', put);
    }
  }

  // The member file chosen in the picker, opened as the desktop's 文件 → 打开 opens it.
  async function openMember(form, file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const fault = readString(call('zt_member_open', form.def.name, file.name, bytes, bytes.length));
    if (fault) {
      await messageBox(fault);
      return;
    }
    form.fileName = file.name;
    const flags = core.zt_member_flags();
    for (const text of form.show()) await messageBox(text);
    if (flags & kSheetChanged) form.panel.dataset.sheet = 'ready';
    form.strip.refresh();
  }

  function saveMember(form) {
    form.sync();
    const text = readString(call('zt_member_text', form.def.name));
    const name = form.fileName || `${readString(call('zt_member_name', form.def.name))}.csv`;
    download(encoder.encode(text), name, 'text/csv');
  }

  // Beside the window's controls, as the desktop program's menu bar: the member file, the copy
  // of the results and the calculation sheet.
  function addWindowBar(form) {
    const bar = document.createElement('nav');
    const button = (text, className, action) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      b.className = className;
      b.addEventListener('click', action);
      bar.append(b);
      return b;
    };
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.csv,text/csv';
    picker.hidden = true;
    picker.className = 'member';
    picker.addEventListener('change', () => {
      const file = picker.files[0];
      picker.value = '';
      if (file) openMember(form, file);
    });
    bar.append(picker);
    button('打开…', 'open', () => picker.click());
    button('保存', 'save', () => saveMember(form));
    button('复制结果', 'copy', () => {
      form.sync();
      copyResults(form);
    });
    const sheet = document.createElement('button');
    sheet.type = 'button';
    sheet.textContent = '计算书';
    sheet.className = 'sheet';
    sheet.addEventListener('click', () => {
      const html = readString(call('zt_sheet_html', form.def.name));
      if (!html) {
        messageBox('尚未计算，没有计算书。');
        return;
      }
      const url = URL.createObjectURL(new Blob([html], { type: 'text/html' }));
      window.open(url, '_blank');
    });
    bar.append(sheet);
    form.panel.querySelector('header').after(bar);
  }

  let menu = null;
  function showMenu() {
    if (!menu) {
      const def = tables.windows.banlian;
      const handlers = Object.keys(tables.menu).map((control) => ({ control, event: 'click' }));
      handlers.push({ control: 'exit0', event: 'click' });
      menu = new Form(def, handlers);
      menu.clicked = (name) => {
        if (name === 'exit0') end();
        else if (tables.menu[name]) openWindow(tables.menu[name]);
      };
    }
    if (!menu.panel.isConnected) desk().append(menu.panel);
    menu.panel.style.zIndex = ++topZ;
  }

  // The program ends: every window closes.
  function end() {
    for (const form of open.values()) form.panel.remove();
    open.clear();
    menu.panel.remove();
    document.getElementById('ended').hidden = false;
  }

  // ---- the batch page ---------------------------------------------------------------------------

  // The worker's body: a table in, the batch's answer out, on its own instance of the module, so
  // that the page stays responsive however long the table. The instance is made once, at the
  // first message, and serves every table after.
  function batchWorker() {
    let ready = null;
    let files = null; // the folder "/" of the instance, where the book is written
    const instantiate = async (module) => {
      let instance = null;
      const memory = () => instance.exports.memory;
      const wasi = wasiImports(module, memory);
      files = memoryFolder(wasi, memory, (rows) => self.postMessage({ rows }));
      instance = await WebAssembly.instantiate(module, {
        wasi_snapshot_preview1: wasi,
        zentorra: gb18030Import(memory),
      });
      instance.exports._initialize();
      return instance.exports;
    };
    self.onmessage = async ({ data }) => {
      try {
        ready ??= instantiate(data.module);
        const core = await ready;
        // A message without a table only makes the instance, before the user picks one.
        if (!data.table) return;
        files.clear();
        const put = (bytes) => {
          const at = core.zt_alloc(bytes.length);
          new Uint8Array(core.memory.buffer, at, bytes.length + 1).set(bytes);
          new Uint8Array(core.memory.buffer)[at + bytes.length] = 0;
          return at;
        };
        const calc = put(encoder.encode(data.calc));
        const table = put(new Uint8Array(data.table));
        // With the book: the rows done come with it, and the answer is the same byte for byte.
        const status = core.zt_batch_book(calc, table, data.table.byteLength);
        core.zt_free(calc);
        core.zt_free(table);
        const answer = new Uint8Array(core.memory.buffer, core.zt_batch_answer(), core.zt_batch_answer_length()).slice();
        const errorAt = core.zt_batch_error();
        const errorBytes = new Uint8Array(core.memory.buffer, errorAt);
        const error = decoder.decode(errorBytes.subarray(0, errorBytes.indexOf(0)));
        const book = files.take('book.html') ?? new Uint8Array(0);
        files.clear();
        self.postMessage({ status, answer, error, book }, [answer.buffer, book.buffer]);
      } catch (failure) {
        // The instance may be left half way through a row: the page lets this worker go.
        self.postMessage({ failure: String(failure && failure.message ? failure.message : failure) });
      }
    };
  }

  // A worker made from this script's own functions: a page opened from the disk may start no
  // worker from a file.
  function startBatchWorker() {
    const source = `'use strict';
const encoder = new TextEncoder();
const decoder = new TextDecoder();
${wasiImports.toString()}
${gb18030Import.toString()}
${memoryFolder.toString()}
(${batchWorker.toString()})();`;
    return new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  }

  let batchRunner = null; // the worker, kept from one table to the next with its instance

  function readyBatchWorker() {
    if (!batchRunner) {
      batchRunner = startBatchWorker();
      batchRunner.postMessage({ module: compiled });
    }
    return batchRunner;
  }

  function runBatch(calc, table, progress) {
    return new Promise((resolve, reject) => {
      const worker = readyBatchWorker();
      const fail = (message) => {
        worker.terminate();
        if (batchRunner === worker) batchRunner = null;
        reject(new Error(message));
      };
      worker.onmessage = ({ data }) => {
        if (data.rows !== undefined) progress(data.rows);
        else if (data.failure !== undefined) fail(data.failure);
        else resolve(data);
      };
      worker.onerror = (event) => fail(event.message);
      worker.postMessage({ module: compiled, calc, table }, [table]);
    });
  }

  // A table of members computed in the page, as the batch command computes it: the calculation
  // picked, a CSV file chosen or dropped, the answer offered as a download.
  function buildBatchPanel() {
    const panel = document.getElementById('batch');
    const calcs = readString(call('zt_batch_calcs')).split('\n').filter(Boolean);
    const select = panel.querySelector('select');
    for (const name of calcs) select.append(new Option(name, name));
    const file = panel.querySelector('input[type=file]');
    const status = panel.querySelector('.status');
    const link = panel.querySelector('a.answer');
    const bookLink = panel.querySelector('a.book');
    const run = async (chosen) => {
      if (!chosen) return;
      link.hidden = true;
      bookLink.hidden = true;
      status.textContent = '计算中……';
      const started = performance.now();
      try {
        let done = 0; // rows, as the batch reports them while it works
        const result = await runBatch(select.value, await chosen.arrayBuffer(), (rows) => {
          done = rows;
          status.textContent = `计算中……已算 ${rows} 行`;
        });
        if (result.status !== 0) {
          status.textContent = `无法计算：${result.error}`;
          return;
        }
        if (link.href) URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(new Blob([result.answer], { type: 'text/csv' }));
        const stem = chosen.name.replace(/\.csv$/i, '');
        link.download = `${stem}-结果.csv`;
        link.hidden = false;
        if (bookLink.href) URL.revokeObjectURL(bookLink.href);
        bookLink.href = URL.createObjectURL(new Blob([result.book], { type: 'text/html' }));
        bookLink.download = `${stem}-计算书.html`;
        bookLink.hidden = false;
        status.textContent = `完成 ${done} 行，用时 ${((performance.now() - started) / 1000).toFixed(2)} 秒。`;
      } catch (failure) {
        status.textContent = `无法计算：${failure.message}`;
      }
    };
    panel.querySelector('button.run').addEventListener('click', () => run(file.files[0]));
    panel.addEventListener('dragover', (event) => event.preventDefault());
    panel.addEventListener('drop', (event) => {
      event.preventDefault();
      run(event.dataTransfer.files[0]);
    });
    document.getElementById('batch-toggle').addEventListener('click', () => {
      panel.hidden = !panel.hidden;
      // The worker and its instance get ready while the user picks a table.
      if (!panel.hidden) readyBatchWorker();
    });
  }

  // The menu first, from the tables alone, so that it is on screen while the module compiles.
  async function start() {
    showMenu();
    performance.mark('zentorra-menu-built');
    // Decoding the module waits for the next frame, so that the menu is painted first (a tab in
    // the background paints no frame: it waits a moment instead).
    const painted = new Promise((resolve) => {
      requestAnimationFrame(() =>
        setTimeout(() => {
          performance.mark('zentorra-menu-painted');
          resolve();
        }),
      );
      setTimeout(resolve, 100);
    });
    coreLoaded = painted.then(loadCore);
    await coreLoaded;
    buildBatchPanel();
    performance.mark('zentorra-ready');
    document.body.dataset.ready = 'true';
  }

  return { start, openWindow, call, readString, runBatch };
})();

window.addEventListener('DOMContentLoaded', () => {
  Zentorra.start().catch((failure) => {
    document.body.dataset.ready = 'failed';
    console.error(failure);
  });
});
