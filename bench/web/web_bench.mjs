// The web edition's figures (a bench, not a test): the first window shown from a cold page in
// headless Chromium, the size of what the page loads, and the batch on WebAssembly against the
// native batch on one thread.
//   node --experimental-websocket bench/web/web_bench.mjs BUILD_DIR [ROWS]
// BUILD_DIR holds web/ and bin/zentorra-batch.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from '../../tests/web/cdp.mjs';

const build = path.resolve(process.argv[2] ?? 'build');
const rows = Number(process.argv[3] ?? 200000);
const web = path.join(build, 'web');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// What the page loads.
const loaded = ['index.html', 'zentorra.css', 'zentorra.js', 'zentorra-tables.js', 'zentorra-module.js'];
const bytes = loaded.reduce((sum, file) => sum + fs.statSync(path.join(web, file)).size, 0);
console.log(`page: ${(bytes / 1024).toFixed(0)} KiB loaded (module ${(fs.statSync(path.join(web, 'zentorra.wasm')).size / 1024).toFixed(0)} KiB, ${(fs.statSync(path.join(web, 'zentorra-module.js')).size / 1024).toFixed(0)} KiB as base64)`);

// From navigation to the menu shown, and to the slab window shown after its button's click, in a
// fresh tab each time (the browser's caches warm after the first).
const chromium = process.env.ZENTORRA_CHROMIUM ?? '/usr/bin/chromium';
const browser = await launch(chromium);
const menuTimes = [];
const windowTimes = [];
try {
  for (let i = 0; i < 7; ++i) {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(path.join(web, 'index.html')).href);
    menuTimes.push(await page.evaluate(`performance.now()`));
    const before = await page.evaluate(`performance.now()`);
    await page.click('section[data-window="banlian"] [data-control="单向板"]');
    await page.waitFor(`document.querySelector('section[data-window="ban"]')`);
    windowTimes.push((await page.evaluate(`performance.now()`)) - before);
  }
} finally {
  await browser.close();
}
console.log(`menu shown ${median(menuTimes).toFixed(0)} ms after navigation (median of 7; first, cold: ${menuTimes[0].toFixed(0)} ms); slab window ${median(windowTimes).toFixed(1)} ms after the click`);

// The batch: one table of the slab's worked example with the moment varied, native on one thread
// against WebAssembly on Node.
const table = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zentorra-web-bench-')), 'slab.csv');
const lines = ['h,a,m,C1,C2'];
for (let i = 0; i < rows; ++i) lines.push(`120,20,${5 + (i % 20)},C20,I`);
fs.writeFileSync(table, lines.join('\n') + '\n');
const timed = (command, args) => {
  const start = process.hrtime.bigint();
  const run = spawnSync(command, args, { maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`${command} failed: ${run.stderr}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
};
const native = median([1, 2, 3].map(() => timed(path.join(build, 'bin', 'zentorra-batch'), ['-j', '1', 'slab', table])));
const wasm = median([1, 2, 3].map(() => timed(process.execPath, [path.join(web, 'zentorra-batch.mjs'), 'slab', table])));
console.log(`batch, ${rows} slab rows: native ${(rows / native).toFixed(0)} rows/s, WebAssembly on Node ${(rows / wasm).toFixed(0)} rows/s (${(native / wasm).toFixed(2)}× native; whole runs, start-up included)`);
fs.rmSync(path.dirname(table), { recursive: true });
