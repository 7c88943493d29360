#!/usr/bin/env node
// zentorra-batch on Node: `node zentorra-batch.mjs CALC [FILE]` runs the batch command compiled to
// WebAssembly, with the same arguments, answer and exit status as the native program. Files are
// reached through the working folder and the root, as the native program reaches them.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { gb18030Import } from './gb18030.mjs';

// Node's warning that WASI is experimental would mix with the batch's own standard error.
const emitWarning = process.emitWarning;
process.emitWarning = (warning, ...rest) => {
  if (!String(warning).includes('WASI')) emitWarning.call(process, warning, ...rest);
};

const { WASI } = await import('node:wasi');
const here = path.dirname(fileURLToPath(import.meta.url));
// A relative path is found under the working folder, an absolute one under its top folder: the
// WASI C library matches an absolute path against the longest preopened folder it starts with,
// and does not take the root for one.
const preopens = { '.': process.cwd() };
for (const entry of fs.readdirSync('/', { withFileTypes: true }))
  if (entry.isDirectory()) preopens['/' + entry.name] = '/' + entry.name;
const wasi = new WASI({
  version: 'preview1',
  args: ['zentorra-batch', ...process.argv.slice(2)],
  env: {},
  preopens,
  returnOnExit: true,
});
const module = await WebAssembly.compile(fs.readFileSync(path.join(here, 'zentorra-batch.wasm')));
let instance;
instance = await WebAssembly.instantiate(module, {
  ...wasi.getImportObject(),
  zentorra: gb18030Import(() => instance.exports.memory),
});
process.exitCode = wasi.start(instance);
