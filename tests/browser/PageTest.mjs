// The browser build in headless Chromium, driven through the DevTools protocol, as a phone: 540 x 960
// CSS pixels at a device pixel ratio of 2, touch. Usage (scripts/web-test runs it):
//   node --experimental-websocket PageTest.mjs URL SCREENSHOT_FOLDER [NATIVE_BINARY]
// With the native binary, the bot's log in the page must match its headless run line for line.
// Fails on any console error or uncaught exception of the page. Prints the page's figures: time to the
// first drawn frame, and the frame times at 540 x 960 pixels.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [pageUrl, shots, native] = process.argv.slice(2);
const botRun = { autoplay: 'perfect', fights: '1', seed: '5', ads: 'none' };
const phone = { width: 540, height: 960, deviceScaleFactor: 2, mobile: true };
const failures = [];
let errorsExpected = false; // a check that provokes an error reads it itself
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(message) {
  failures.push(message);
  console.error(`FAIL ${message}`);
}

// --- Chromium and its DevTools socket
const profile = mkdtempSync(join(tmpdir(), 'ringside-chromium-'));
const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--no-first-run', '--no-default-browser-check',
  '--remote-debugging-port=0', `--user-data-dir=${profile}`, 'about:blank'];
if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
const chromium = spawn(process.env.CHROMIUM || 'chromium', flags, { stdio: ['ignore', 'ignore', 'pipe'] });
let chromiumErr = '';
chromium.stderr.on('data', (d) => { chromiumErr += d; });

async function devtoolsAddress() {
  const file = join(profile, 'DevToolsActivePort');
  for (let i = 0; i < 200; ++i) {
    if (existsSync(file)) {
      const [port, path] = readFileSync(file, 'utf8').split('\n');
      if (path) return `ws://127.0.0.1:${port}${path}`;
    }
    await sleep(50);
  }
  throw new Error(`Chromium did not open its DevTools port:\n${chromiumErr}`);
}

const socket = new WebSocket(await devtoolsAddress());
await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = reject; });
let nextId = 1;
const pending = new Map();
const listeners = [];
socket.onmessage = (message) => {
  const data = JSON.parse(message.data);
  if (data.id && pending.has(data.id)) {
    const { resolve, reject } = pending.get(data.id);
    pending.delete(data.id);
    if (data.error) reject(new Error(`${data.error.message} ${data.error.data || ''}`)); else resolve(data.result);
  } else if (data.method) {
    for (const listener of listeners) listener(data);
  }
};
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params, sessionId }));
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}

// --- One tab with the phone's screen, collecting the console
const consoleLines = [];
let session;
async function openTab() {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const attached = await send('Target.attachToTarget', { targetId, flatten: true });
  const s = attached.sessionId;
  const on = (method, params) => send(method, params, s);
  await on('Page.enable');
  await on('Runtime.enable');
  await on('Emulation.setDeviceMetricsOverride', phone);
  await on('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  // Headless Chromium has no vibration motor: count the calls instead.
  await on('Page.addScriptToEvaluateOnNewDocument', {
    source: 'window.vibrations = []; navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };',
  });
  return { id: s, targetId, on };
}
listeners.push((event) => {
  if (event.method === 'Runtime.consoleAPICalled') {
    const text = event.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
    consoleLines.push({ session: event.sessionId, type: event.params.type, text });
    if ((event.params.type === 'error' || event.params.type === 'assert') && !errorsExpected) {
      fail(`console error: ${text}`);
    }
  } else if (event.method === 'Runtime.exceptionThrown') {
    const d = event.params.exceptionDetails;
    fail(`uncaught exception: ${d.exception ? d.exception.description : d.text}`);
  }
});

async function evaluate(expression) {
  const { result } = await session.on('Runtime.evaluate', { expression, returnByValue: true });
  return result.value;
}
async function waitForTitle(pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  let title = '';
  while (Date.now() < until) {
    title = await evaluate('document.title');
    if (pattern.test(title)) return title;
    await sleep(100);
  }
  throw new Error(`the page title stayed "${title}", waiting for ${pattern}`);
}
async function waitForLine(pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const line = consoleLines.find((l) => l.session === session.id && pattern.test(l.text));
    if (line) return line.text;
    await sleep(50);
  }
  throw new Error(`no console line matched ${pattern}`);
}
async function screenshot(name) {
  const { data } = await session.on('Page.captureScreenshot', { format: 'png' });
  const path = join(shots, name);
  writeFileSync(path, Buffer.from(data, 'base64'));
  console.log(`screenshot ${path}`);
}
async function tap(x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await session.on('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(80);
  await session.on('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function navigate(query) {
  consoleLines.length = 0;
  const started = Date.now();
  await session.on('Page.navigate', { url: pageUrl + query });
  await waitForTitle(/^Ringside: (ready|done)/, 60);
  return Date.now() - started;
}

async function check(name, body) {
  try {
    await body();
    console.log(`ok   ${name}`);
  } catch (error) {
    fail(`${name}: ${error.message}`);
  }
}

try {
  session = await openTab();
  // The data folder starts empty for this profile: level 1.
  await check('the page draws its first frame and a tap starts the fight with the aim overlay', async () => {
    const ms = await navigate('?log=1');
    console.log(`first frame drawn ${ms} ms after navigation`);
    await screenshot('arena.png');
    await sleep(500);
    await tap(phone.width / 2, phone.height * 0.6);
    await waitForLine(/state: Aiming/, 20);
    await sleep(400); // the overlay fades in
    await screenshot('aim.png');
  });
  await check('the game pauses while its page is hidden and goes on when it shows again', async () => {
    const show = (hidden) => evaluate(`
      Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'))`);
    await show(true);
    await waitForLine(/\] Window paused$/, 10);
    await show(false);
    await waitForLine(/\] Window resumed$/, 10);
  });
  let levelAfterFight = 0;
  await check('a perfect bot wins one fight in the page and its summary reaches the console', async () => {
    await navigate('?' + new URLSearchParams(botRun));
    await waitForTitle(/^Ringside: done/, 120);
    const summary = JSON.parse(await waitForLine(/^\{"frames"/, 5));
    if (summary.victories !== 1) throw new Error(`expected a victory, got ${JSON.stringify(summary)}`);
    levelAfterFight = summary.level;
    const title = await evaluate('document.title');
    if (title !== 'Ringside: done') throw new Error(`the run ended with "${title}"`);
    // Every landed blow vibrates the phone (vibration is on by default).
    const vibrations = await evaluate('window.vibrations.length');
    if (!(vibrations > 0)) throw new Error('the fight never vibrated the phone');
    if (native) {
      // The wall time in the summary is the only thing allowed to differ.
      const wall = (line) => line.replace(/"wall_ms": [0-9.]+/, '"wall_ms": _');
      const page = consoleLines.filter((l) => l.session === session.id && l.type === 'log').map((l) => wall(l.text));
      const data = mkdtempSync(join(tmpdir(), 'ringside-native-'));
      const flags = Object.entries(botRun).flatMap(([k, v]) => [`--${k}`, v]);
      const headless = execFileSync(native, ['--headless', ...flags, '--log', '--summary', '--data-dir', data],
        { encoding: 'utf8' }).trimEnd().split('\n').map(wall);
      rmSync(data, { recursive: true, force: true });
      const at = headless.findIndex((line, i) => line !== page[i]);
      if (at >= 0 || page.length !== headless.length) {
        const i = at >= 0 ? at : Math.min(page.length, headless.length);
        throw new Error(`the page's log differs from the headless run at line ${i + 1}: ` +
          `page "${page[i]}", headless "${headless[i]}"`);
      }
      console.log(`the page's log matches the headless run (${page.length} lines)`);
    }
  });
  await check('a reload continues at the level the fight reached', async () => {
    await navigate('?autoplay=perfect&seconds=1');
    await waitForTitle(/^Ringside: done/, 60);
    const summary = JSON.parse(await waitForLine(/^\{"frames"/, 5));
    if (summary.level !== levelAfterFight || summary.level < 2) {
      throw new Error(`expected level ${levelAfterFight} after the reload, got ${summary.level}`);
    }
  });
  await check('a tampered store is moved aside and the game starts over, as on the desktop', async () => {
    // Overwrite the store in the page's data folder and copy it to IndexedDB, as an editing player would.
    await evaluate(`FS.writeFile('/data/progress.store', new Uint8Array(1024).fill(7)),
                    FS.syncfs(false, (e) => { document.title = e ? 'copy failed' : 'copied'; })`);
    await waitForTitle(/^copied$/, 10);
    errorsExpected = true;
    try {
      await navigate('?autoplay=perfect&seconds=1');
      await waitForTitle(/^Ringside: done/, 60);
    } finally {
      errorsExpected = false;
    }
    await waitForLine(/^ringside: progress store \/data\/progress.store failed its check .* moved it aside/, 5);
    const shown = await evaluate("getComputedStyle(document.getElementById('notice')).display");
    if (shown !== 'none') throw new Error('the moved-aside store covered the page instead of showing in the game');
    const summary = JSON.parse(await waitForLine(/^\{"frames"/, 5));
    if (summary.level !== 1) throw new Error(`expected level 1 after the tampered store, got ${summary.level}`);
    const aside = await evaluate(`FS.readdir('/data').filter((n) => n.startsWith('progress.store.corrupt-')).length`);
    if (aside !== 1) throw new Error(`expected the tampered store moved aside once, found ${aside} copies`);
  });
  await check('a wrong address parameter is named on the page and the game does not start', async () => {
    errorsExpected = true;
    consoleLines.length = 0;
    try {
      await session.on('Page.navigate', { url: pageUrl + '?autoplay=bogus' });
      const line = await waitForLine(/^ringside: --autoplay: expected /, 30);
      const shown = await evaluate("document.getElementById('notice').textContent");
      if (shown !== line) throw new Error(`the page shows "${shown}" for the error "${line}"`);
      const title = await evaluate('document.title');
      if (title !== 'Ringside') throw new Error(`the title became "${title}"`);
    } finally {
      errorsExpected = false;
    }
  });
  await check('a second tab is told the game is open elsewhere', async () => {
    const first = session;
    const second = await openTab();
    session = second;
    await second.on('Page.navigate', { url: pageUrl });
    await waitForTitle(/^Ringside: open elsewhere$/, 20);
    await send('Target.closeTarget', { targetId: second.targetId });
    session = first;
  });
  await check('figures: frame times at 540 x 960 pixels', async () => {
    await session.on('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 1 });
    await navigate('?bench=120');
    await waitForTitle(/^Ringside: done/, 180);
    for (const line of consoleLines.filter((l) => l.session === session.id && /^(bench|game|empty)/.test(l.text))) {
      console.log(line.text);
    }
  });
} catch (error) {
  fail(error.stack || String(error));
} finally {
  socket.close();
  chromium.kill();
  await sleep(200);
  rmSync(profile, { recursive: true, force: true });
}
if (process.env.RINGSIDE_WEB_TEST_LOG) {
  writeFileSync(process.env.RINGSIDE_WEB_TEST_LOG, consoleLines.map((l) => l.text).join('\n') + '\n');
}
console.log(failures.length ? `${failures.length} failure(s)` : 'all passed');
process.exit(failures.length ? 1 : 0);
