// The batch command compiled to WebAssembly answers exactly as the native one: every batch
// fixture, in UTF-8 and GB18030, byte for byte, and the command lines it refuses, with the same
// standard error and exit status.
// Run by ctest: ZENTORRA_WEB_DIR (build/web), ZENTORRA_BATCH (the native program), ZENTORRA_FIXTURES.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

const webBatch = path.join(process.env.ZENTORRA_WEB_DIR, 'zentorra-batch.mjs');
const nativeBatch = process.env.ZENTORRA_BATCH;
const fixtures = process.env.ZENTORRA_FIXTURES;

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { maxBuffer: 1 << 28, ...options });
  return { status: result.status, stdout: result.stdout, stderr: result.stderr.toString() };
}

function assertSameRun(args, options = {}) {
  const native = run(nativeBatch, args, options);
  const wasm = run(process.execPath, [webBatch, ...args], options);
  assert.equal(wasm.status, native.status, `exit status of ${args.join(' ')}`);
  assert.ok(wasm.stdout.equals(native.stdout), `answer of ${args.join(' ')}`);
  // The native program names itself; so does the wasm one, under the same name.
  assert.equal(wasm.stderr, native.stderr, `standard error of ${args.join(' ')}`);
  return wasm;
}

const tables = fs.readdirSync(fixtures).filter((name) => /^batch_.*\.csv$/.test(name) && !name.includes('.expected'));

test('every batch fixture, by its absolute path', () => {
  assert.ok(tables.length > 0);
  for (const table of tables) {
    const calc = table.replace(/^batch_/, '').replace(/(\.gb18030|\.utf16)?\.csv$/, '');
    const wasm = assertSameRun([calc, path.join(fixtures, table)]);
    assert.equal(wasm.status, 0, table);
  }
});

test('a table by a relative path and on standard input', () => {
  assertSameRun(['slab', 'batch_slab.csv'], { cwd: fixtures });
  assertSameRun(['shear'], { input: fs.readFileSync(path.join(fixtures, 'batch_shear.gb18030.csv')) });
  assertSameRun(['beam', '-'], { input: fs.readFileSync(path.join(fixtures, 'batch_beam.csv')) });
});

test('the options that make sense on one thread', () => {
  assertSameRun(['-j', '1', 'slab', path.join(fixtures, 'batch_slab.csv')]);
  assertSameRun(['--encoding', 'gb18030', 'flange', path.join(fixtures, 'batch_flange.gb18030.csv')]);
  assertSameRun(['--help']);
  assertSameRun(['--version']);
});

test('decimals at the edges of the double range read as natively (the module reads them with fast_float)', () => {
  // clang-format off
  const moments = ['1e308', '1.8e308', '1e400', '-1e400', '4.9e-324', '2e-324', '1e-400', '2.2250738585072011e-308',
                   '2.2250738585072014e-308', '0.1000000000000000055511151231257827', '9007199254740993',
                   '123456789012345678901234567890e-20', '.5', '5.', '1e', '1e+', '0x10', 'inf', 'nan', '１２'];
  // clang-format on
  const table = 'h,a,m,C1,C2\n' + moments.map((m) => `120,20,${m},C20,I`).join('\n') + '\n';
  assertSameRun(['slab'], { input: table });
  const thickness = 'h,a,m,C1,C2\n' + moments.map((m) => `${m},20,10,C20,I`).join('\n') + '\n';
  assertSameRun(['slab'], { input: thickness });
});

test('what the batch refuses, with the same reason and status', () => {
  // clang-format off
  const cases = [
    { args: [],                                      input: '' },
    { args: ['nosuch'],                              input: '' },
    { args: ['slab', '/nonexistent/table.csv'],      input: '' },
    { args: ['slab', fixtures],                      input: '' },
    { args: ['slab'],                                input: 'h,zz\n1,2\n' },
    { args: ['slab'],                                input: 'h,a\n1\n' },
    { args: ['slab'],                                input: 'h\n"12\n' },
    { args: ['slab'],                                input: Buffer.from([0x68, 0x0a, 0xff, 0xfe, 0x0a]) },
    { args: ['-j', '0', 'slab'],                     input: '' },
    { args: ['--encoding', 'latin1', 'slab'],        input: '' },
    { args: ['slab', 'a.csv', 'b.csv'],              input: '' },
  ];
  // clang-format on
  for (const { args, input } of cases) {
    const wasm = assertSameRun(args, { input });
    assert.equal(wasm.status, 2, args.join(' '));
  }
});
