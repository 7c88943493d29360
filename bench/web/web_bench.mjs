// The web edition's figures (a bench, not a test): the first window shown from a cold page in
// headless Chromium, the size of what the page loads, and the batch on WebAssembly (on Node and in
// the page's worker) against the native batch on one thread.
//   node --experimental-websocket bench/web/web_bench.mjs BUILD_DIR [ROWS...]
// BUILD_DIR holds web/ and bin/zentorra-batch; ROWS, the table sizes (1000 10000 200000 unless
// given). The machine may be shared: every figure is a median, runs of the two sides interleaved.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from '../../tests/web/cdp.mjs';

const build = path.resolve(process.argv[2] ?? 'build');
const sizes = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [1000, 10000, 200000];
const web = path.join(build, 'web');
const native = path.join(build, 'bin', 'zentorra-batch');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const size = (file) => fs.statSync(path.join(web, file)).size;

// What the page loads.
const loaded = ['index.html', 'zentorra.css', 'zentorra.js', 'zentorra-tables.js', 'zentorra-module.js'];
const bytes = loaded.reduce((sum, file) => sum + size(file), 0);
console.log(`page: ${kib(bytes)} loaded (module ${kib(size('zentorra.wasm'))}, ${kib(size('zentorra-module.js'))} deflated in base64; tables ${kib(size('zentorra-tables.js'))}; script ${kib(size('zentorra.js'))})`);

// A page's own timings, from its navigation: the menu built, its first paint with text, and the
// module ready (the page's windows and batch usable).
const timings = (page) =>
  page.evaluate(`({
    menu: performance.getEntriesByName('zentorra-menu-built')[0]?.startTime ?? NaN,
    paint: performance.getEntriesByName('zentorra-menu-painted')[0]?.startTime ?? performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
    ready: performance.getEntriesByName('zentorra-ready')[0]?.startTime ?? performance.now(),
  })`);
const chromium = process.env.ZENTORRA_CHROMIUM ?? '/usr/bin/chromium';
const url = pathToFileURL(path.join(web, 'index.html')).href;

// Cold: the first page of a browser started afresh with an empty profile, five times.
const cold = [];
for (let i = 0; i < 5; ++i) {
  const browser = await launch(chromium);
  try {
    const page = await browser.newPage();
    await page.goto(url);
    cold.push(await timings(page));
  } finally {
    await browser.close();
  }
}
// A page that sets no mark (an older build) gives null for it.
const show = (runs, key) => `${(median(runs.map((t) => t[key])) ?? NaN).toFixed(0)} ms`;
console.log(`cold page (median of ${cold.length} fresh browsers): menu painted ${show(cold, 'paint')} (built ${show(cold, 'menu')}), module ready ${show(cold, 'ready')}; each: ${cold.map((t) => (t.paint ?? NaN).toFixed(0)).join(', ')} ms`);

// Warm: further tabs of one browser, then the slab window after its button's click; and the batch
// in the page's worker, each table three times (the first pays for the worker and its instance).
// The page always writes the book too (some 7 KiB a row), so it is timed on the tables of at most
// 10,000 rows, against the native batch writing its book.
const browser = await launch(chromium);
const warm = [];
const windowTimes = [];
const pageBatch = new Map();
try {
  let page;
  for (let i = 0; i < 7; ++i) {
    page = await browser.newPage();
    await page.goto(url);
    warm.push(await timings(page));
    const before = await page.evaluate(`performance.now()`);
    await page.click('section[data-window="banlian"] [data-control="单向板"]');
    await page.waitFor(`document.querySelector('section[data-window="ban"]')`);
    windowTimes.push((await page.evaluate(`performance.now()`)) - before);
  }
  for (const rows of sizes.filter((n) => n <= 10000))
    pageBatch.set(rows, await page.evaluate(`(async () => {
      const lines = ['h,a,m,C1,C2'];
      for (let i = 0; i < ${rows}; ++i) lines.push('120,20,' + (5 + (i % 20)) + ',C20,I');
      const text = lines.join('\\n') + '\\n';
      const seconds = [];
      for (let k = 0; k < 3; ++k) {
        const table = new TextEncoder().encode(text).buffer;
        const start = performance.now();
        const result = await Zentorra.runBatch('slab', table, () => {});
        if (result.status !== 0) throw new Error(result.error);
        seconds.push((performance.now() - start) / 1000);
      }
      return seconds;
    })()`));
} finally {
  await browser.close();
}
console.log(`warm tab (median of 7): menu painted ${show(warm, 'paint')}, module ready ${show(warm, 'ready')}; slab window ${median(windowTimes).toFixed(1)} ms after the click`);

// The batch: tables of the slab's worked example with the moment varied, whole runs.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zentorra-web-bench-'));
const timed = (command, args) => {
  const start = process.hrtime.bigint();
  const run = spawnSync(command, args, { maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`${command} failed: ${run.stderr}`);
  return Number(process.hrtime.bigint() - start) / 1e9;
};
try {
  for (const rows of sizes) {
    const table = path.join(folder, `slab${rows}.csv`);
    const lines = ['h,a,m,C1,C2'];
    for (let i = 0; i < rows; ++i) lines.push(`120,20,${5 + (i % 20)},C20,I`);
    fs.writeFileSync(table, lines.join('\n') + '\n');
    const nativeRuns = [];
    const nodeRuns = [];
    for (let k = 0; k < 5; ++k) {
      nativeRuns.push(timed(native, ['-j', '1', 'slab', table]));
      nodeRuns.push(timed(process.execPath, [path.join(web, 'zentorra-batch.mjs'), 'slab', table]));
    }
    const n = median(nativeRuns);
    const w = median(nodeRuns);
    const rate = (seconds) => `${(rows / seconds / 1000).toFixed(1)} k rows/s`;
    console.log(`batch, ${rows} slab rows: native ${rate(n)}; Node ${rate(w)} (${(n / w).toFixed(2)}×, start-up included)`);
    if (pageBatch.has(rows)) {
      const book = path.join(folder, 'book.html');
      const withBook = median([1, 2, 3].map(() => timed(native, ['-j', '1', 'slab', table, '--sheets', book])));
      const [first, ...again] = pageBatch.get(rows);
      const p = median(again);
      console.log(`  with the book: native ${rate(withBook)}; page worker ${rate(p)} (${(withBook / p).toFixed(2)}×; its first table ${rate(first)})`);
    }
  }
} finally {
  fs.rmSync(folder, { recursive: true });
}
