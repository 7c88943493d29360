// The page opened from the disk in headless Chromium, driven with real mouse and key events: the
// menu, the worked example of every window with the desktop window's texts, a list typed into but
// not picked, a fault's message box, a failing check taking the focus back, the sheet, member
// files exchanged with the desktop, the copied results.
// Run by ctest: ZENTORRA_WEB_DIR (build/web), ZENTORRA_CHROMIUM; ZENTORRA_SHOTS, a folder for the
// windows' pictures, is optional.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { launch } from './cdp.mjs';

const page_url = pathToFileURL(path.join(process.env.ZENTORRA_WEB_DIR, 'index.html')).href;
let browser;
let page;

before(async () => {
  browser = await launch(process.env.ZENTORRA_CHROMIUM);
  page = await browser.newPage();
  await page.goto(page_url);
});
after(async () => browser && (await browser.close()));

const inWindow = (window, control) => `section[data-window="${window}"] [data-control="${control}"]`;
const input = (window, control) =>
  `section[data-window="${window}"] input[data-control="${control}"], ${inWindow(window, control)} input`;

async function text(window, control) {
  return page.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(inWindow(window, control))});
    const i = e.matches('input') ? e : e.querySelector('input:not([type=radio])'); return i ? i.value : e.textContent; })()`);
}

async function waitForText(window, control, expected) {
  const until = Date.now() + 10000;
  while ((await text(window, control)) !== expected && Date.now() < until) await new Promise((r) => setTimeout(r, 20));
  assert.equal(await text(window, control), expected, control);
}

async function typeInto(window, control, value) {
  await page.type(input(window, control), value);
}

// A pick as the user makes it: the drop-down opened by its arrow, then a click on the entry.
async function pick(window, control, index) {
  await page.click(`${inWindow(window, control)} .arrow`);
  await page.click(`${inWindow(window, control)} .drop li:nth-child(${index + 1})`);
}

async function messages() {
  return page.evaluate(`[...document.querySelectorAll('dialog.message p')].map((p) => p.textContent)`);
}

async function closeMessage() {
  await page.click('dialog.message button');
  await page.waitFor(`!document.querySelector('dialog.message')`);
}

async function openFromMenu(button, window) {
  await page.click(inWindow('banlian', button));
  await page.waitFor(`document.querySelector('section[data-window="${window}"]')`);
}

async function shot(window) {
  if (process.env.ZENTORRA_SHOTS)
    await page.screenshot(`section[data-window="${window}"]`, path.join(process.env.ZENTORRA_SHOTS, `web-${window}.png`));
}

test('the menu shows first, with its buttons from the table', async () => {
  assert.equal(await page.evaluate(`document.querySelectorAll('section.window').length`), 1);
  assert.equal(await text('banlian', '单向板'), '单向板计算');
  await shot('banlian');
});

test('the slab window: opening texts, focus in the thickness, the worked example', async () => {
  await openFromMenu('单向板', 'ban');
  assert.equal(await text('ban', 'h'), '0');
  assert.equal(await text('ban', 'a'), '35');
  assert.equal(await text('ban', 'C1'), 'C20');
  assert.equal(await page.evaluate(`document.activeElement.closest('[data-control]').dataset.control`), 'h');
  await typeInto('ban', 'h', '120');
  await typeInto('ban', 'a', '20');
  await typeInto('ban', 'm', '10');
  await pick('ban', 'C1', 0);
  await pick('ban', 'C2', 0);
  await page.click(inWindow('ban', '计算'));
  await waitForText('ban', 'x', '502');
  assert.equal(await text('ban', 'y'), '0.1');
  assert.equal(await text('ban', 'r'), '0.947');
  assert.deepEqual(await messages(), []);
  await shot('ban');
});

const strip = (window, part) =>
  page.evaluate(`document.querySelector('section[data-window="${window}"] footer.checks ${part}').textContent`);

test('the check strip under a window: the verdict, the bars, the warning once an input changes, the table', async () => {
  assert.equal(await strip('ban', '.verdict'), '满足');
  assert.match(await strip('ban', '.bars'), /^实配：Φ\d+@\d+（[\d.]+ mm²\/m）$/);
  assert.equal(await strip('ban', '.warning'), '');
  await typeInto('ban', 'm', '40');
  assert.equal(await strip('ban', '.warning'), '输入已改动，结果为上次计算');
  assert.equal(await text('ban', 'x'), '502'); // the results stay those of the last calculation
  await page.click(inWindow('ban', '计算'));
  await page.waitFor(`document.querySelector('section[data-window="ban"] footer.checks .verdict').textContent.startsWith('不满足：')`);
  assert.equal(await strip('ban', '.warning'), '');

  await page.click('section[data-window="ban"] footer.checks');
  await page.waitFor(`document.querySelector('dialog.checks')`);
  const rows = await page.evaluate(`[...document.querySelectorAll('dialog.checks tr')].map((r) =>
    [[...r.cells].map((c) => c.textContent), r.className])`);
  assert.deepEqual(rows[0][0], ['验算项目', '计算值', '', '限值', '结果']);
  assert.ok(rows.slice(1).some(([cells, fails]) => fails === 'fails' && cells[4] === '不满足'), JSON.stringify(rows));
  await page.click('dialog.checks button');
  await page.waitFor(`!document.querySelector('dialog.checks')`);
  // Back to the worked example, which the tests after this one take as the window's state.
  await typeInto('ban', 'm', '10');
  await page.click(inWindow('ban', '计算'));
  await page.waitFor(`document.querySelector('section[data-window="ban"] footer.checks .verdict').textContent === '满足'`);
});

// The bytes of the page's last download.
async function lastDownload() {
  await page.waitFor(`document.querySelector('a.download')`);
  return Buffer.from(await page.evaluate(`fetch([...document.querySelectorAll('a.download')].pop().href)
    .then((r) => r.arrayBuffer()).then((b) => [...new Uint8Array(b)])`));
}

const fixture = (name) => path.join(process.env.ZENTORRA_FIXTURES, name);

test('a member saved in the page is the file the desktop saves, and the batch computes it alike', async () => {
  await page.click('section[data-window="ban"] nav .save');
  const saved = await lastDownload();
  assert.ok(saved.equals(fs.readFileSync(fixture('member_slab.csv'))), JSON.stringify(saved.toString()));
  assert.equal(await page.evaluate(`[...document.querySelectorAll('a.download')].pop().download`), 'slab.csv');
  const dir = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'zentorra-web-'));
  fs.writeFileSync(path.join(dir, 'slab.csv'), saved);
  const answer = execFileSync(process.env.ZENTORRA_BATCH, ['slab', path.join(dir, 'slab.csv')]).toString();
  const [header, row] = answer.trim().split(/\r?\n/).map((line) => line.split(','));
  for (const control of ['y', 'r', 'x']) assert.equal(row[header.indexOf(control)], await text('ban', control), control);
  fs.rmSync(dir, { recursive: true });
});

test('复制结果 copies the same two rows as the desktop, as text and as an HTML table', async () => {
  await page.evaluate(`window.copied = null; window.addEventListener('copy', (e) => {
    window.copied = { text: e.clipboardData.getData('text/plain'), html: e.clipboardData.getData('text/html') }; })`);
  await page.click('section[data-window="ban"] nav .copy');
  await page.waitFor(`window.copied`);
  const copied = await page.evaluate(`window.copied`);
  assert.equal(copied.text,
               '板的厚度 h (mm)\t保护层厚 a (mm)\t设计荷载值 M (kN·m)\t砼标号\t钢筋类别\tαs\tγs\t' +
               '配筋面积 As (mm²)\t提示\t实配钢筋（每米）\t实配面积 As (mm²/m)\n' +
               '120\t20\t10\tC20\tI\t0.1\t0.947\t502\t\tΦ8@100\t503.0\n');
  assert.match(copied.html, /<th>配筋面积 As \(mm²\)<\/th>/);
  assert.match(copied.html, /<td>502<\/td>/);
});

test('the sheet of the last calculation opens in a new tab', async () => {
  await page.click('section[data-window="ban"] nav .sheet');
  const until = Date.now() + 5000;
  while (page.opened.length === 0 && Date.now() < until) await new Promise((r) => setTimeout(r, 20));
  await new Promise((r) => setTimeout(r, 200)); // its address is known once it starts loading
  const urls = await page.closeOpened();
  assert.equal(urls.length, 1);
  assert.match(urls[0], /^blob:/);
  const sheet = await page.evaluate(`Zentorra.readString(Zentorra.call('zt_sheet_html', 'ban'))`);
  assert.match(sheet, /<html/);
  assert.match(sheet, /502/);
  assert.match(sheet, /Φ8@100/); // the bars placed, as on the desktop's sheet
});

test('the rectangular beam: both load cases, as the desktop window shows them', async () => {
  await openFromMenu('梁', 'lian');
  await pick('lian', 'C1', 0);
  await pick('lian', 'C2', 0);
  for (const [control, value] of [['h', '500'], ['b', '250'], ['ass', '35'], ['asss', '35'], ['m', '100']])
    await typeInto('lian', control, value);
  await page.click(inWindow('lian', 'gk1'));
  await waitForText('lian', 'asg', '1141');
  // clang-format off
  const expected = [['Label23', '2.63809523809524'], ['a', '0.1849'], ['rs', '0.8969'], ['asg', '1141'],
                    ['Label11', '单筋计算'], ['p', '0.9128'], ['mmax', '']];
  // clang-format on
  for (const [control, value] of expected) assert.equal(await text('lian', control), value, control);
  await typeInto('lian', 'm', '250');
  await page.click(inWindow('lian', 'gk1'));
  await waitForText('lian', 'Label11', '双筋计算');
  assert.equal(await text('lian', 'mmax'), '215.6844375');
  assert.equal(await text('lian', 'asg'), '3446');
  await shot('lian');
});

test('the T beam: the flange width by the section type', async () => {
  await openFromMenu('Command1', 'tt');
  for (const [control, value] of [['h', '600'], ['b', '250'], ['hf', '100'], ['l', '6000'], ['ass', '35'], ['asss', '35'], ['m', '300']])
    await typeInto('tt', control, value);
  await page.click(inWindow('tt', 'Command1'));
  await waitForText('tt', 'bf', '1450');
  await page.click(`${inWindow('tt', 'Option2')} input`);
  await page.click(inWindow('tt', 'Command1'));
  await waitForText('tt', 'bf', '750');
  assert.deepEqual(await messages(), []);
  await shot('tt');
});

test('the shear window: the worked example prints its line', async () => {
  await openFromMenu('Command2', 'xzm');
  for (const [control, value] of [['b', '250'], ['h', '500'], ['hf', '0'], ['ass', '35'], ['v', '150']])
    await typeInto('xzm', control, value);
  await pick('xzm', 'c1', 0);
  await pick('xzm', 'C3', 0);
  await pick('xzm', 'c5', 1);
  await pick('xzm', 'c4', 0);
  await page.click(inWindow('xzm', 'js1'));
  await waitForText('xzm', 'ss', '204');
  assert.equal(await text('xzm', 'Label20'), '属于一般梁计算');
  assert.deepEqual(await page.evaluate(`[...document.querySelectorAll('section[data-window="xzm"] .printed div')].map((d) => d.textContent)`),
                   ['ho= 465 砼截面承载力＝ 89512.5 ']);
  assert.deepEqual(await messages(), []);
  // h0 and Vcb were worked out when the load type was picked: a later change of h leaves them behind.
  await typeInto('xzm', 'h', '5000');
  assert.equal(await strip('xzm', '.warning'),
               "输入已改动，结果为上次计算；h0、Vcb 仍按选择荷载类型时的输入，请重新选择'是否为均布荷载'");
  await typeInto('xzm', 'h', '500');
  assert.equal(await strip('xzm', '.warning'), '输入已改动，结果为上次计算');
  await shot('xzm');
});

test('a failing check on leaving a field shows its box and takes the focus back', async () => {
  await typeInto('xzm', 'h', '5');
  await page.key('Tab', 'Tab', 9);
  await page.waitFor(`document.querySelector('dialog.message')`);
  assert.deepEqual(await messages(), ['位数不足,请重新输入']);
  await closeMessage();
  assert.equal(await page.evaluate(`document.activeElement.closest('[data-control]').dataset.control`), 'h');
  assert.equal(await text('xzm', 'h'), '');
});

test('a list typed into but not picked keeps its strength unset: the fault box names the list', async () => {
  await page.click('section[data-window="tt"] .client', true);
  await typeInto('tt', 'C1', '  C25');
  await page.key('Enter', 'Enter', 13);
  await pick('tt', 'C2', 0);
  await page.click(inWindow('tt', 'Command2'));
  await page.waitFor(`document.querySelector('dialog.message')`);
  const shown = await messages();
  assert.equal(shown.length, 1);
  assert.match(shown[0], /砼标号/);
  await closeMessage();
});

test('a member file the desktop saved opens in the page, and saves back byte for byte', async () => {
  await page.chooseFiles('section[data-window="tt"] input.member', [fixture('member_tbeam.csv')]);
  await waitForText('tt', 'hf', '80');
  // clang-format off
  const expected = [['b', '250'], ['hf', '80'], ['bf', '600'], ['l', '6000'], ['ass', '35'], ['asss', '35'], ['m', '500'],
                    ['C1', '  C25'], ['C2', '　　Ⅱ']]; // the entries as the window lists them
  // clang-format on
  for (const [control, value] of expected) assert.equal(await text('tt', control), value, control);
  assert.equal(await page.evaluate(`document.querySelector('${inWindow('tt', 'Option2')} input').checked`), true);
  await page.click('section[data-window="tt"] nav .save');
  const saved = await lastDownload();
  assert.ok(saved.equals(fs.readFileSync(fixture('member_tbeam.csv'))), JSON.stringify(saved.toString()));
  assert.equal(await page.evaluate(`[...document.querySelectorAll('a.download')].pop().download`), 'member_tbeam.csv');
});

test('a member file of the wrong window is refused with a box naming it, the window unchanged', async () => {
  await page.chooseFiles('section[data-window="tt"] input.member', [fixture('member_slab.csv')]);
  await page.waitFor(`document.querySelector('dialog.message')`);
  assert.deepEqual(await messages(), ['无法打开文件“member_slab.csv”：有本窗口没有的列：a。']);
  await closeMessage();
  assert.equal(await text('tt', 'h'), '600');
});

test('the batch page answers a table, UTF-8 or GB18030, as the batch command does', async () => {
  const fixtures = process.env.ZENTORRA_FIXTURES;
  await page.click('#batch-toggle');
  // clang-format off
  const cases = [
    { calc: 'slab',  table: 'batch_slab.csv',          byteOrderMark: false },
    { calc: 'shear', table: 'batch_shear.gb18030.csv', byteOrderMark: true  },
  ];
  // clang-format on
  for (const { calc, table, byteOrderMark } of cases) {
    await page.evaluate(`(() => { const s = document.querySelector('#batch select'); s.value = ${JSON.stringify(calc)}; })()`);
    await page.chooseFiles('#batch input[type=file]', [path.join(fixtures, table)]);
    await page.evaluate(`document.querySelector('#batch a.answer').hidden = true`);
    await page.click('#batch button.run');
    await page.waitFor(`!document.querySelector('#batch a.answer').hidden`);
    const answer = Buffer.from(await page.evaluate(`fetch(document.querySelector('#batch a.answer').href)
      .then((r) => r.arrayBuffer()).then((b) => [...new Uint8Array(b)])`));
    const expected = fs.readFileSync(path.join(fixtures, `batch_${calc}.expected.csv`));
    assert.ok(answer.equals(byteOrderMark ? Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), expected]) : expected), table);
    // The book beside it is the batch command's, but for the time each sheet was made.
    const book = await page.evaluate(`fetch(document.querySelector('#batch a.book').href).then((r) => r.text())`);
    const dir = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'zentorra-web-'));
    execFileSync(process.env.ZENTORRA_BATCH, [calc, path.join(fixtures, table), '--sheets', path.join(dir, 'book.html')]);
    const timeless = (html) => html.replace(/\d{4}-\d\d-\d\d \d\d:\d\d/g, 'TIME');
    assert.equal(timeless(book), timeless(fs.readFileSync(path.join(dir, 'book.html'), 'utf8')), table);
    fs.rmSync(dir, { recursive: true });
    // The rows done, as the worker reported them: one a sheet of the book.
    const rows = book.match(/<section class="sheet/g).length;
    assert.match(await page.evaluate(`document.querySelector('#batch .status').textContent`), new RegExp(`^完成 ${rows} 行`));
  }
  assert.match(await page.evaluate(`document.querySelector('#batch a.book').download`), /-计算书\.html$/);
});

test('the batch page names what makes a table unusable', async () => {
  const dir = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'zentorra-web-'));
  const table = path.join(dir, 'bad.csv');
  fs.writeFileSync(table, 'h,zz\n1,2\n');
  await page.evaluate(`document.querySelector('#batch select').value = 'slab'`);
  await page.chooseFiles('#batch input[type=file]', [table]);
  await page.click('#batch button.run');
  await page.waitFor(`document.querySelector('#batch .status').textContent.startsWith('无法计算')`);
  assert.match(await page.evaluate(`document.querySelector('#batch .status').textContent`), /line 1: unknown column "zz"/);
  fs.rmSync(dir, { recursive: true });
});

test('the menu shows before the module is ready, and a window clicked then opens once it is', async () => {
  const early = await browser.newPage();
  await early.send('Page.enable');
  await early.send('Page.navigate', { url: page_url });
  // Clicked as soon as the menu is there, which is mostly before the module is ready.
  await early.waitFor(`document.querySelector('section[data-window="banlian"]')`);
  await early.click(inWindow('banlian', '单向板'));
  await early.waitFor(`document.querySelector(${JSON.stringify(inWindow('ban', 'h'))})`);
  const h = await early.evaluate(`(() => { const e = document.querySelector(${JSON.stringify(inWindow('ban', 'h'))});
    const i = e.matches('input') ? e : e.querySelector('input'); return i.value; })()`);
  assert.equal(h, '0');
  assert.equal(await early.evaluate(`document.body.dataset.ready`), 'true');
});
