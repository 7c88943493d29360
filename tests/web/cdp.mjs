// Headless Chromium driven through the DevTools protocol with real mouse and key events, for the
// page's tests. Needs Node's WebSocket (node --experimental-websocket on Node 20).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export async function launch(chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zentorra-chromium-'));
  // Without the networking flags Chromium reaches for the network at every start; offline here.
  const browser = spawn(chromium, [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--window-size=1280,900', 'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let seen = '';
    browser.stderr.on('data', (chunk) => {
      seen += chunk;
      const found = seen.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) resolve(found[1]);
    });
    browser.on('exit', () => reject(new Error(`chromium ended before it listened:\n${seen}`)));
  });
  const socket = new WebSocket(endpoint);
  await new Promise((resolve) => socket.addEventListener('open', resolve, { once: true }));
  let next = 0;
  const waiting = new Map();
  const listeners = [];
  socket.addEventListener('message', (event) => {
    const message = JSON.parse(event.data);
    if (message.id !== undefined && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else {
      for (const listen of listeners) listen(message);
    }
  });
  const send = (method, params = {}, sessionId = undefined) =>
    new Promise((resolve, reject) => {
      const id = ++next;
      waiting.set(id, { resolve, reject });
      socket.send(JSON.stringify({ id, method, params, sessionId }));
    });
  // The tests read a download back from its address: nothing goes to the disk.
  await send('Browser.setDownloadBehavior', { behavior: 'deny' });
  return {
    async newPage() {
      await send('Target.setDiscoverTargets', { discover: true }); // tabs the page opens are seen
      const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
      const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
      return new Page((method, params) => send(method, params, sessionId), send, listeners);
    },
    async close() {
      socket.close();
      browser.kill();
      await new Promise((resolve) => browser.on('exit', resolve));
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    },
  };
}

class Page {
  constructor(send, sendToBrowser, listeners) {
    this.send = send;
    this.sendToBrowser = sendToBrowser;
    this.opened = []; // ids of the tabs the page opened
    listeners.push((message) => {
      if (message.method === 'Target.targetCreated' && message.params.targetInfo.openerId)
        this.opened.push(message.params.targetInfo.targetId);
    });
  }

  // The address of each tab the page opened, which are closed, this page in front again: a tab in
  // the background is throttled.
  async closeOpened() {
    const { targetInfos } = await this.sendToBrowser('Target.getTargets');
    const urls = [];
    for (const id of this.opened.splice(0)) {
      urls.push(targetInfos.find((t) => t.targetId === id)?.url ?? '');
      await this.sendToBrowser('Target.closeTarget', { targetId: id });
    }
    await this.send('Page.bringToFront');
    return urls;
  }

  async goto(url) {
    await this.send('Page.enable');
    await this.send('Page.navigate', { url });
    await this.waitFor('document.body && document.body.dataset.ready === "true"');
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  async waitFor(expression, timeoutMs = 10000) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
      if (await this.evaluate(`!!(${expression})`)) return;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    throw new Error(`waited in vain for ${expression}`);
  }

  // The centre of the element, or with `corner` a point just inside its bottom left corner (where
  // a window shows from under the windows opened after it, each further right and down).
  async point(selector, corner = false) {
    const box = await this.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
      if (!e) return null; const r = e.getBoundingClientRect();
      return ${corner} ? { x: r.x + 4, y: r.bottom - 4 } : { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
    if (!box) throw new Error(`nothing on the page matches ${selector}`);
    return box;
  }

  async click(selector, corner = false) {
    const { x, y } = await this.point(selector, corner);
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }

  async key(key, code = key, keyCode = 0) {
    for (const type of ['rawKeyDown', 'keyUp'])
      await this.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode });
  }

  // Selects what the field holds and types `text` over it, as a user would.
  async type(selector, text) {
    await this.click(selector);
    await this.evaluate(`document.querySelector(${JSON.stringify(selector)}).select()`);
    if (text === '') await this.key('Delete', 'Delete', 46);
    else await this.send('Input.insertText', { text });
  }

  // Chooses `files` in the file input, as the user would in its dialog.
  async chooseFiles(selector, files) {
    const { root } = await this.send('DOM.getDocument');
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files });
  }

  async screenshot(selector, file) {
    const box = await this.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, scale: 1 }; })()`);
    const { data } = await this.send('Page.captureScreenshot', { format: 'png', clip: box });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
}
