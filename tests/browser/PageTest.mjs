// The browser build in headless Chromium, driven through the DevTools protocol, as a phone: 540 x 960
// CSS pixels at a device pixel ratio of 2, touch. Usage (scripts/web-test runs it):
//   node --experimental-websocket PageTest.mjs URL SCREENSHOT_FOLDER [NATIVE_BINARY]
// URL is the page on 127.0.0.1 (a secure context); the same server is also reached as
// http://ringside.test:PORT/, which the browser maps to 127.0.0.1, as a plain-http address of a
// computer on the network (no secure context: no Web Locks, no service worker, no AudioWorklet).
// With the native binary, the bot's log in the page must match its headless run line for line.
// Fails on any failed request, console error or uncaught exception that a check does not provoke
// itself. Prints the page's figures (RINGSIDE_WEB_RUNS runs each, default 1; medians): bytes on the
// wire and times of a first visit, unthrottled and on emulated 4G and 3G, a repeat visit, frame times.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [pageUrl, shots, native] = process.argv.slice(2);
const secure = new URL(pageUrl);
const base = `${secure.origin}/`;
const insecureBase = `http://ringside.test:${secure.port}/`;
const runs = Math.max(1, Number(process.env.RINGSIDE_WEB_RUNS || 1));
const repo = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const vibrationMs = JSON.parse(readFileSync(join(repo, 'assets', 'device.json'), 'utf8')).vibrationMs;
const botRun = { autoplay: 'perfect', fights: '1', seed: '5', ads: 'none' };
const phone = { width: 540, height: 960, deviceScaleFactor: 2, mobile: true };
// DevTools' presets: throughput in bytes per second, latency in ms.
const networks = {
  '4G': { offline: false, latency: 85, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (9e6 / 8) * 0.9 },
  '3G': { offline: false, latency: 300, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (0.75e6 / 8) * 0.9 },
};
const failures = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
};

function fail(message) {
  failures.push(message);
  console.error(`FAIL ${message}`);
}

// --- Chromium and its DevTools socket
const profile = mkdtempSync(join(tmpdir(), 'ringside-chromium-'));
const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--no-first-run', '--no-default-browser-check',
  '--autoplay-policy=no-user-gesture-required', '--host-resolver-rules=MAP ringside.test 127.0.0.1',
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

// --- Tabs: each with the phone's screen, its console, its requests and the bytes they took.
const tabs = new Map(); // by session
const workerBytes = new Map(); // bytes the service workers fetched, by browser context
const workerSessions = new Map(); // service worker session -> browser context
// Headless Chromium has no vibration motor: the calls are counted. Whatever reaches the speakers
// passes a tap that counts the buffers with sound in them, and those while the page was hidden.
const instrumentation = `
  window.vibrations = [];
  navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
  window.audioLog = { buffers: 0, loud: 0, hiddenBuffers: 0, hiddenLoud: 0 };
  // A buffer on its way to the tap when the page hid was made before: hidden means hidden for a moment.
  let hiddenSince = 0;
  document.addEventListener('visibilitychange', () => { hiddenSince = document.hidden ? performance.now() : 0; }, true);
  (() => {
    const connect = AudioNode.prototype.connect;
    const makeTap = BaseAudioContext.prototype.createScriptProcessor;
    AudioNode.prototype.connect = function (to, ...rest) {
      const result = connect.call(this, to, ...rest);
      if (to instanceof AudioDestinationNode && !this.ringsideTapped) {
        this.ringsideTapped = true;
        const tap = makeTap.call(this.context, 4096, 2, 1);
        tap.ringsideTapped = true;
        tap.onaudioprocess = (event) => {
          let loud = false;
          for (let c = 0; c < event.inputBuffer.numberOfChannels && !loud; ++c) {
            const samples = event.inputBuffer.getChannelData(c);
            for (let i = 0; i < samples.length; ++i) if (Math.abs(samples[i]) > 1e-4) { loud = true; break; }
          }
          const log = window.audioLog;
          log.buffers++;
          if (loud) log.loud++;
          if (hiddenSince && performance.now() - hiddenSince > 250) { log.hiddenBuffers++; if (loud) log.hiddenLoud++; }
        };
        connect.call(this, tap);
        connect.call(tap, to);
      }
      return result;
    };
  })();`;

async function newContext() {
  const { browserContextId } = await send('Target.createBrowserContext', { disposeOnDetach: true });
  workerBytes.set(browserContextId, 0);
  return browserContextId;
}

async function openTab(context, metrics = phone) {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank', browserContextId: context });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const { targetInfo } = await send('Target.getTargetInfo', { targetId });
  const tab = { id: sessionId, targetId, context: targetInfo.browserContextId, lines: [], bytes: 0,
                expectFailures: false, expectErrors: false };
  tab.on = (method, params) => send(method, params, sessionId);
  tabs.set(sessionId, tab);
  await tab.on('Page.enable');
  await tab.on('Runtime.enable');
  await tab.on('Network.enable');
  await tab.on('Log.enable');
  await tab.on('Emulation.setDeviceMetricsOverride', metrics);
  await tab.on('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await tab.on('Page.addScriptToEvaluateOnNewDocument', { source: instrumentation });
  return tab;
}
async function closeTab(tab) {
  await send('Target.closeTarget', { targetId: tab.targetId });
  tabs.delete(tab.id);
}

const describe = (a) => (a.value !== undefined ? String(a.value) : a.description || '');
listeners.push((event) => {
  if (event.method === 'Target.attachedToTarget' && event.params.targetInfo.type === 'service_worker') {
    // A service worker, paused until its requests are counted.
    const { sessionId, targetInfo } = event.params;
    workerSessions.set(sessionId, targetInfo.browserContextId);
    send('Network.enable', {}, sessionId).catch(() => {})
      .then(() => send('Runtime.runIfWaitingForDebugger', {}, sessionId)).catch(() => {});
    return;
  }
  if (workerSessions.has(event.sessionId)) {
    if (event.method === 'Network.loadingFinished') {
      const context = workerSessions.get(event.sessionId);
      workerBytes.set(context, (workerBytes.get(context) || 0) + event.params.encodedDataLength);
    }
    return;
  }
  const tab = tabs.get(event.sessionId);
  if (!tab) return;
  const p = event.params;
  switch (event.method) {
  case 'Runtime.consoleAPICalled': {
    const text = p.args.map(describe).join(' ');
    tab.lines.push({ type: p.type, text });
    if ((p.type === 'error' || p.type === 'assert') && !tab.expectErrors) fail(`console error: ${text}`);
    break;
  }
  case 'Runtime.exceptionThrown':
    fail(`uncaught exception: ${p.exceptionDetails.exception ? p.exceptionDetails.exception.description : p.exceptionDetails.text}`);
    break;
  case 'Log.entryAdded':
    if (p.entry.level === 'error' && !tab.expectFailures && !tab.expectErrors) {
      fail(`browser error: ${p.entry.text} ${p.entry.url || ''}`);
    }
    break;
  case 'Network.responseReceived':
    if (p.response.status >= 400 && !tab.expectFailures) fail(`${p.response.url}: status ${p.response.status}`);
    break;
  case 'Network.loadingFinished':
    tab.bytes += p.encodedDataLength;
    break;
  case 'Network.loadingFailed':
    if (!tab.expectFailures && !p.canceled) fail(`a request failed: ${p.errorText} (${p.type})`);
    break;
  default:
    break;
  }
});
await send('Target.setAutoAttach', {
  autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
  filter: [{ type: 'service_worker', exclude: false }, { exclude: true }],
});

async function evaluate(tab, expression) {
  const { result, exceptionDetails } = await tab.on('Runtime.evaluate',
    { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  return result.value;
}
async function waitFor(tab, expression, seconds, what = expression) {
  const until = Date.now() + seconds * 1000;
  let value;
  while (Date.now() < until) {
    value = await evaluate(tab, expression).catch(() => undefined);
    if (value) return value;
    await sleep(50);
  }
  throw new Error(`waited ${seconds} s for ${what}`);
}
async function waitForTitle(tab, pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  let title = '';
  while (Date.now() < until) {
    title = await evaluate(tab, 'document.title').catch(() => title);
    if (pattern.test(title)) return title;
    await sleep(50);
  }
  throw new Error(`the page title stayed "${title}", waiting for ${pattern}`);
}
async function waitForLine(tab, pattern, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const line = tab.lines.find((l) => pattern.test(l.text));
    if (line) return line.text;
    await sleep(50);
  }
  throw new Error(`no console line matched ${pattern}`);
}
async function screenshot(tab, name) {
  const { data } = await tab.on('Page.captureScreenshot', { format: 'png' });
  const path = join(shots, name);
  writeFileSync(path, Buffer.from(data, 'base64'));
  console.log(`screenshot ${path}`);
}
async function tap(tab, x, y) {
  const point = [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await tab.on('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await sleep(80);
  await tab.on('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function tapElement(tab, id) {
  const box = await evaluate(tab, `(() => { const r = document.getElementById('${id}').getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2, shown: r.width > 0 }; })()`);
  if (!box.shown) throw new Error(`#${id} is not shown`);
  await tap(tab, box.x, box.y);
}
const shown = (tab, id) => evaluate(tab, `document.getElementById('${id}').classList.contains('shown')`);
// Navigates and waits for the first frame; the page's own figures, in ms from the navigation's start.
async function navigate(tab, url, seconds = 60) {
  tab.lines.length = 0;
  await tab.on('Page.navigate', { url });
  await waitForTitle(tab, /^Ringside: (ready|done)/, seconds);
  return evaluate(tab, `(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    return { firstByte: nav ? nav.responseStart : 0, loadingScreen: paint ? paint.startTime : 0,
             firstFrame: window.ringsideFirstFrameMs || 0 };
  })()`);
}
// The share of the screen's pixels that are not near black: a drawn frame, not a lost context's. From
// a small screenshot (a PNG of 8-bit RGB or RGBA rows, each behind its filter byte).
async function drawnShare(tab) {
  const { data } = await tab.on('Page.captureScreenshot',
    { format: 'png', clip: { x: 0, y: 0, width: phone.width, height: phone.height, scale: 0.1 } });
  const png = Buffer.from(data, 'base64');
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), channels = png[25] === 6 ? 4 : 3;
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    if (type === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  let previous = Buffer.alloc(stride), lit = 0;
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? row[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      row[x] = (row[x] + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      if (row[x * channels] + row[x * channels + 1] + row[x * channels + 2] > 60) ++lit;
    }
    previous = row;
  }
  return lit / (width * height);
}

const only = process.env.RINGSIDE_WEB_ONLY ? new RegExp(process.env.RINGSIDE_WEB_ONLY) : null; // while developing
async function check(name, body) {
  if (only && !only.test(name)) return;
  const started = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    fail(`${name}: ${error.message}`);
    // What the open pages said last, to tell why.
    for (const tab of tabs.values()) {
      for (const line of tab.lines.slice(-12)) console.error(`  | ${line.type}: ${line.text}`);
    }
  }
}

// The page's files under their hashed names, as index.html names them.
const indexHtml = await (await fetch(base + 'index.html')).text();
const hashed = {};
for (const [, name, ext] of indexHtml.matchAll(/"(index\.[0-9a-f]{10}\.(js|wasm|data))"/g)) hashed[ext] = name;

try {
  // --- Delivery: what a first visit costs, from an empty browser, and how soon the player sees what.
  let visited; // a context whose worker holds the game: for the repeat and offline visits
  await check('a first visit shows the loading screen at once, draws the game, and installs the offline copy', async () => {
    const figures = {};
    for (const network of [null, '4G', '3G']) {
      for (let run = 0; run < runs; ++run) {
        // The browser's own profile for the first one (an app cannot be installed from a private
        // window), a new private one for each other run.
        const first = !network && run === 0;
        const tab = await openTab(first ? undefined : await newContext());
        if (network) await tab.on('Network.emulateNetworkConditions', networks[network]);
        let shot = null;
        if (network === '3G' && run === 0) {
          // Halfway through the download, the loading screen and its progress.
          shot = sleep(3000).then(async () => {
            if (await shown(tab, 'loading')) await screenshot(tab, 'loading.png');
            else fail('the loading screen was not shown 3 s into a first visit on 3G');
          });
        }
        const times = await navigate(tab, base + '?log=1', 90);
        if (process.env.RINGSIDE_WEB_TIMES) {
          console.log(network, await evaluate(tab, `JSON.stringify([...performance.getEntriesByType('resource').map((e) => [e.name.split('/').pop(), Math.round(e.startTime), Math.round(e.responseEnd)]), ...performance.getEntriesByType('mark').map((e) => [e.name, Math.round(e.startTime)])])`));
        }
        await shot;
        if (!(times.loadingScreen > 0)) throw new Error('the loading screen never painted');
        // The worker precaches the files once the game runs: its bytes are part of the visit.
        await waitFor(tab, 'navigator.serviceWorker.ready.then((r) => r.active && r.active.state === "activated")', 30,
          'the offline worker to activate');
        await sleep(500);
        const entry = figures[network || 'localhost'] ||= { bytes: [], firstFrame: [], loadingScreen: [], firstByte: [] };
        entry.bytes.push(tab.bytes + (workerBytes.get(tab.context) || 0));
        entry.firstFrame.push(times.firstFrame);
        entry.loadingScreen.push(times.loadingScreen);
        entry.firstByte.push(times.firstByte);
        if (first) {
          visited = { tab };
          await screenshot(tab, 'arena.png');
        } else {
          await closeTab(tab);
        }
      }
    }
    for (const [network, e] of Object.entries(figures)) {
      console.log(`first visit (${network}, median of ${e.bytes.length}): ${(median(e.bytes) / 1e6).toFixed(3)} MB on the ` +
        `wire; index.html's first byte at ${median(e.firstByte).toFixed(0)} ms, the loading screen at ` +
        `${median(e.loadingScreen).toFixed(0)} ms, the first frame at ${median(e.firstFrame).toFixed(0)} ms`);
    }
  });

  await check('the page is installable as an app', async () => {
    const { installabilityErrors } = await visited.tab.on('Page.getInstallabilityErrors');
    if (installabilityErrors.length) throw new Error(JSON.stringify(installabilityErrors));
    const manifest = await evaluate(visited.tab, 'fetch("index.webmanifest").then((r) => r.json())');
    if (manifest.display !== 'fullscreen' || manifest.orientation !== 'portrait') {
      throw new Error(`the manifest asks for ${manifest.display}, ${manifest.orientation}`);
    }
  });

  await check('a repeat visit starts from the offline copy', async () => {
    const tab = visited.tab;
    await tab.on('Network.emulateNetworkConditions', networks['4G']);
    const frames = [];
    for (let run = 0; run < runs; ++run) {
      tab.bytes = 0;
      frames.push((await navigate(tab, base + '?log=1')).firstFrame);
      const controlled = await evaluate(tab, '!!navigator.serviceWorker.controller');
      if (!controlled) throw new Error('the repeat visit did not go through the offline worker');
    }
    console.log(`repeat visit (4G, median of ${runs}): first frame at ${median(frames).toFixed(0)} ms, ` +
      `${tab.bytes} bytes from the network in the last one`);
  });

  await check('offline, a reload plays from the offline copy', async () => {
    const tab = visited.tab;
    await tab.on('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await navigate(tab, base + '?log=1');
    await sleep(500);
    await tap(tab, phone.width / 2, phone.height * 0.6);
    await waitForLine(tab, /state: Aiming/, 20);
    await tab.on('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await closeTab(tab);
  });

  // --- A load that fails, file by file: the retry screen, then the game once the file comes back.
  for (const ext of ['js', 'wasm', 'data']) {
    await check(`a blocked ${ext} file shows the retry screen, and Retry loads the game`, async () => {
      if (!hashed[ext]) throw new Error(`index.html names no index.<hash>.${ext}`);
      const tab = await openTab(await newContext());
      tab.expectFailures = true;
      await tab.on('Network.setBlockedURLs', { urls: [`*/${hashed[ext]}`] });
      tab.lines.length = 0;
      await tab.on('Page.navigate', { url: base });
      await waitForTitle(tab, /^Ringside: not loaded$/, 30);
      if (!(await shown(tab, 'retry'))) throw new Error('the retry screen is not shown');
      const text = await evaluate(tab, "document.getElementById('retry-text').textContent");
      if (/index\.|wasm|\.data|\.js|net::/i.test(text)) throw new Error(`the retry screen speaks of files: "${text}"`);
      if (ext === 'wasm') await screenshot(tab, 'retry.png');
      await tab.on('Network.setBlockedURLs', { urls: [] });
      tab.expectFailures = false;
      await tapElement(tab, 'retry-button');
      await waitForTitle(tab, /^Ringside: ready$/, 60);
      await closeTab(tab);
    });
  }

  // --- The game itself, in a browser of its own.
  const context = await newContext();
  let tab = await openTab(context);
  await check('a tap starts the fight with the aim overlay, with sound', async () => {
    await navigate(tab, base + '?log=1');
    await sleep(500);
    await tap(tab, phone.width / 2, phone.height * 0.6);
    await waitForLine(tab, /state: Aiming/, 20);
    await sleep(400); // the overlay fades in
    await screenshot(tab, 'aim.png');
    await waitFor(tab, 'window.audioLog.loud > 0', 10, 'a buffer with sound');
    const worklet = await evaluate(tab, 'typeof AudioWorkletNode === "function" && Module.SDL2.audioContext.audioWorklet !== undefined');
    if (!worklet) throw new Error('the sound does not go through an AudioWorklet here');
  });

  await check('a tab brought to the front hides the game: paused and silent, and it goes on on return', async () => {
    tab.lines.length = 0;
    const other = await openTab(context);
    let log;
    try {
      await send('Target.activateTarget', { targetId: other.targetId });
      await other.on('Page.bringToFront');
      await waitFor(tab, 'document.hidden', 10, 'the game\'s page to be hidden');
      await waitForLine(tab, /\] Window paused$/, 5);
      const state = await evaluate(tab, 'Module.SDL2.audioContext.state');
      if (state !== 'suspended') throw new Error(`the sound is ${state} while hidden`);
      await sleep(3000);
      log = await evaluate(tab, 'window.audioLog');
      if (log.hiddenLoud > 0) throw new Error(`${log.hiddenLoud} of ${log.hiddenBuffers} buffers had sound while hidden`);
    } finally {
      await closeTab(other);
    }
    const before = log.loud;
    await send('Target.activateTarget', { targetId: tab.targetId });
    await tab.on('Page.bringToFront');
    await waitFor(tab, '!document.hidden', 10, 'the game\'s page to show again');
    await waitForLine(tab, /\] Window resumed$/, 5);
    await waitFor(tab, `window.audioLog.loud > ${before}`, 10, 'sound again');
    console.log(`hidden for 3 s: ${log.hiddenBuffers} buffers reached the speakers, none with sound`);
  });

  await check('a lost WebGL context comes back: the game pauses, rebuilds and draws again', async () => {
    tab.lines.length = 0;
    await evaluate(tab, `window.loseContext = document.getElementById('canvas').getContext('webgl2')
      .getExtension('WEBGL_lose_context'); window.loseContext.loseContext(); true`);
    await waitForLine(tab, /\] Window paused$/, 5);
    await sleep(300);
    await evaluate(tab, 'window.loseContext.restoreContext(); true');
    await waitForLine(tab, /\] Window drawing again$/, 10);
    await waitForLine(tab, /\] Window resumed$/, 5);
    await sleep(500);
    const share = await drawnShare(tab);
    if (share < 0.3) throw new Error(`only ${(share * 100).toFixed(0)} % of the canvas is drawn after the restore`);
    await screenshot(tab, 'restored.png');
  });

  await check('held sideways, the page asks to turn the phone and the fight waits', async () => {
    tab.lines.length = 0;
    await tab.on('Emulation.setDeviceMetricsOverride', { ...phone, width: phone.height, height: phone.width,
      screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    await waitFor(tab, "document.getElementById('rotate').classList.contains('shown')", 5, 'the rotate screen');
    await waitForLine(tab, /\] Window paused$/, 5);
    await screenshot(tab, 'rotate.png');
    await tab.on('Emulation.setDeviceMetricsOverride', { ...phone, screenOrientation: { type: 'portraitPrimary', angle: 0 } });
    await waitFor(tab, "!document.getElementById('rotate').classList.contains('shown')", 5, 'the rotate screen to go');
    await waitForLine(tab, /\] Window resumed$/, 5);
  });

  let levelAfterFight = 0;
  await check('a perfect bot wins one fight in the page and its summary reaches the console', async () => {
    await navigate(tab, base + '?' + new URLSearchParams(botRun));
    await waitForTitle(tab, /^Ringside: done/, 120);
    const summary = JSON.parse(await waitForLine(tab, /^\{"frames"/, 5));
    if (summary.victories !== 1) throw new Error(`expected a victory, got ${JSON.stringify(summary)}`);
    levelAfterFight = summary.level;
    const title = await evaluate(tab, 'document.title');
    if (title !== 'Ringside: done') throw new Error(`the run ended with "${title}"`);
    // Every landed blow vibrates the phone (vibration is on by default), a short buzz each.
    const vibrations = await evaluate(tab, 'window.vibrations');
    if (!(vibrations.length > 0)) throw new Error('the fight never vibrated the phone');
    if (!vibrations.every((ms) => ms === vibrationMs)) throw new Error(`vibrations of ${[...new Set(vibrations)]} ms`);
    if (native) {
      // The wall time in the summary is the only thing allowed to differ.
      const wall = (line) => line.replace(/"wall_ms": [0-9.]+/, '"wall_ms": _');
      const page = tab.lines.filter((l) => l.type === 'log').map((l) => wall(l.text));
      const data = mkdtempSync(join(tmpdir(), 'ringside-native-'));
      const botFlags = Object.entries(botRun).flatMap(([k, v]) => [`--${k}`, v]);
      const headless = execFileSync(native, ['--headless', ...botFlags, '--log', '--summary', '--data-dir', data],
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
    await navigate(tab, base + '?autoplay=perfect&seconds=1');
    await waitForTitle(tab, /^Ringside: done/, 60);
    const summary = JSON.parse(await waitForLine(tab, /^\{"frames"/, 5));
    if (summary.level !== levelAfterFight || summary.level < 2) {
      throw new Error(`expected level ${levelAfterFight} after the reload, got ${summary.level}`);
    }
  });

  await check('storage cleared while the game runs is opened again, and the fight\'s progress is kept', async () => {
    tab.lines.length = 0; // the summary read below must be this run's, not the last check's
    await tab.on('Page.navigate', { url: base + '?' + new URLSearchParams(botRun) });
    await waitForTitle(tab, /^Ringside: ready$/, 60);
    await tab.on('Storage.clearDataForOrigin', { origin: secure.origin, storageTypes: 'indexeddb' });
    await waitForTitle(tab, /^Ringside: done/, 120);
    const title = await evaluate(tab, 'document.title');
    if (title !== 'Ringside: done') throw new Error(`the run ended with "${title}"`);
    const summary = JSON.parse(await waitForLine(tab, /^\{"frames"/, 5));
    await navigate(tab, base + '?autoplay=perfect&seconds=1');
    await waitForTitle(tab, /^Ringside: done/, 60);
    const after = JSON.parse(await waitForLine(tab, /^\{"frames"/, 5));
    if (after.level !== summary.level) throw new Error(`level ${summary.level} was played, level ${after.level} was kept`);
  });

  await check('a tampered store is moved aside and the game starts over, as on the desktop', async () => {
    // Overwrite the store in the page's data folder and copy it to IndexedDB, as an editing player would.
    await evaluate(tab, `new Promise((resolve) => { FS.writeFile('/data/progress.store', new Uint8Array(1024).fill(7));
                         FS.syncfs(false, (e) => resolve(!e)); })`);
    tab.expectErrors = true;
    try {
      await navigate(tab, base + '?autoplay=perfect&seconds=1');
      await waitForTitle(tab, /^Ringside: done/, 60);
    } finally {
      tab.expectErrors = false;
    }
    await waitForLine(tab, /^ringside: progress store \/data\/progress.store failed its check .* moved it aside/, 5);
    if (await shown(tab, 'notice')) throw new Error('the moved-aside store covered the page instead of showing in the game');
    const summary = JSON.parse(await waitForLine(tab, /^\{"frames"/, 5));
    if (summary.level !== 1) throw new Error(`expected level 1 after the tampered store, got ${summary.level}`);
    const aside = await evaluate(tab, `FS.readdir('/data').filter((n) => n.startsWith('progress.store.corrupt-')).length`);
    if (aside !== 1) throw new Error(`expected the tampered store moved aside once, found ${aside} copies`);
  });

  await check('a wrong address parameter is named on the page and the game does not start', async () => {
    tab.expectErrors = true;
    tab.lines.length = 0;
    try {
      await tab.on('Page.navigate', { url: base + '?autoplay=bogus' });
      const line = await waitForLine(tab, /^ringside: --autoplay: expected /, 30);
      const text = await evaluate(tab, "document.getElementById('notice-text').textContent");
      if (text !== line) throw new Error(`the page shows "${text}" for the error "${line}"`);
      const title = await evaluate(tab, 'document.title');
      if (title !== 'Ringside') throw new Error(`the title became "${title}"`);
    } finally {
      tab.expectErrors = false;
    }
  });

  await check('under a notch the controls stay clear of it', async () => {
    // A tall phone (9:19.5), where the interface moves below the notch.
    await tab.on('Emulation.setDeviceMetricsOverride', { ...phone, height: 1170 });
    await tab.on('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, topMax: 47, bottom: 34, bottomMax: 34 } });
    await navigate(tab, base + '?log=1');
    const insets = await evaluate(tab, 'Module.ringsideInsets()');
    if (insets[0] !== 47 || insets[2] !== 34) throw new Error(`the page measured insets ${insets}`);
    await sleep(500);
    await screenshot(tab, 'notch.png');
    await tab.on('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    await tab.on('Emulation.setDeviceMetricsOverride', phone);
  });

  await check('figures: frame times at 540 x 960 pixels', async () => {
    await tab.on('Emulation.setDeviceMetricsOverride', { ...phone, deviceScaleFactor: 1 });
    await navigate(tab, base + '?bench=120');
    await waitForTitle(tab, /^Ringside: done/, 180);
    for (const line of tab.lines.filter((l) => /^(bench|game|empty)/.test(l.text))) console.log(line.text);
    console.log(`sound: ${await evaluate(tab, 'Module.ringsideAudioGaps')} gaps in the AudioWorklet's queue`);
  });
  await closeTab(tab);

  // --- One game per browser: a second tab waits and takes over once the first one closes, over a
  // secure address (Web Locks) and over plain http to a computer on the network (no locks there).
  for (const [where, address] of [['a secure address', base], ['plain http to another computer', insecureBase]]) {
    await check(`over ${where}, a second tab waits and plays once the first one closes`, async () => {
      const browser = await newContext();
      const first = await openTab(browser);
      await navigate(first, address + '?log=1');
      const secureContext = await evaluate(first, 'window.isSecureContext');
      if (secureContext !== (address === base)) throw new Error(`isSecureContext is ${secureContext}`);
      const second = await openTab(browser);
      await second.on('Page.navigate', { url: address + '?log=1' });
      await waitForTitle(second, /^Ringside: open elsewhere$/, 20);
      await sleep(3000); // the first tab keeps answering
      const title = await evaluate(second, 'document.title');
      if (title !== 'Ringside: open elsewhere') throw new Error(`the second tab turned to "${title}" while the first played`);
      await closeTab(first);
      await waitForTitle(second, /^Ringside: ready$/, 20);
      await closeTab(second);
    });
  }
} catch (error) {
  fail(error.stack || String(error));
} finally {
  socket.close();
  // The profile goes once Chromium has stopped writing to it.
  const exited = new Promise((resolve) => chromium.once('exit', resolve));
  chromium.kill();
  await Promise.race([exited, sleep(5000)]);
  rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}
if (process.env.RINGSIDE_WEB_TEST_LOG) {
  const lines = [...tabs.values()].flatMap((t) => t.lines.map((l) => l.text));
  writeFileSync(process.env.RINGSIDE_WEB_TEST_LOG, lines.join('\n') + '\n');
}
console.log(failures.length ? `${failures.length} failure(s)` : 'all passed');
process.exit(failures.length ? 1 : 0);
