#!/usr/bin/env node
// Makes the browser build's page from what emscripten linked: the script, code and data under
// content-hashed names (cached for good), index.html with the loader inlined, the app's icons and
// manifest, the offline worker (Workbox's precache of every versioned file), and a .br and a .gz copy
// beside each file that compresses.
//
//   web-package.mjs LINKED_DIR PAGE_DIR WEB_SOURCES ASSETS_DIR ICON_FONT NODE_MODULES
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [linked, page, sources, assets, iconFont, nodeModules] = process.argv.slice(2);
if (!nodeModules) {
  console.error('usage: web-package.mjs LINKED_DIR PAGE_DIR WEB_SOURCES ASSETS_DIR ICON_FONT NODE_MODULES');
  process.exit(2);
}
const scripts = dirname(fileURLToPath(import.meta.url));
const fail = (message) => {
  console.error(`web-package: ${message}`);
  process.exit(1);
};
if (!existsSync(join(nodeModules, 'workbox-build'))) {
  fail(`workbox-build is not installed in ${nodeModules}: run scripts/web, which installs it with npm ci`);
}

rmSync(page, { recursive: true, force: true });
mkdirSync(page, { recursive: true });

// The script, code and data: named after their content, so that a browser may keep them for good.
const files = {};
for (const [part, ext] of [['js', 'js'], ['wasm', 'wasm'], ['data', 'data']]) {
  const from = join(linked, `index.${ext}`);
  if (!existsSync(from)) fail(`${from} is missing: the link did not make it`);
  const bytes = readFileSync(from);
  const name = `index.${createHash('sha256').update(bytes).digest('hex').slice(0, 10)}.${ext}`;
  copyFileSync(from, join(page, name));
  files[part] = { name, size: bytes.length };
}
files.worker = 'sw.js';

// The icons, drawn from the game's own art.
execFileSync('/usr/bin/python3', [join(scripts, 'web-icons'), iconFont, join(assets, 'scenes', 'fight.json'), page],
  { stdio: 'inherit' });

const manifest = {
  id: './',
  name: 'Ringside',
  short_name: 'Ringside',
  description: 'A boxing game for your phone: time your punches, dodge the blows, climb the ranks.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'portrait',
  background_color: '#0b0d1a',
  theme_color: '#0b0d1a',
  categories: ['games'],
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
writeFileSync(join(page, 'index.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

const loader = readFileSync(join(sources, 'loader.js'), 'utf8');
const placeholder = '/*RINGSIDE_FILES*/ {}';
if (!loader.includes(placeholder)) fail(`${sources}/loader.js has no ${placeholder}`);
const shell = readFileSync(join(sources, 'shell.html'), 'utf8');
if (!shell.includes('%RINGSIDE_LOADER%')) fail(`${sources}/shell.html has no %RINGSIDE_LOADER%`);
writeFileSync(join(page, 'index.html'),
  shell.replace('%RINGSIDE_LOADER%', () => loader.replace(placeholder, () => JSON.stringify(files))));

// The offline worker: every file of this version, taken at the next start after it installed.
const require = createRequire(join(nodeModules, 'workbox-build', 'package.json'));
const { generateSW } = require('workbox-build');
const { count, size, warnings } = await generateSW({
  globDirectory: page,
  globPatterns: ['**/*.{html,js,wasm,data,webmanifest,png,ico}'],
  swDest: join(page, 'sw.js'),
  // Hashed names change with their content; index.html and the icons are revised by Workbox.
  dontCacheBustURLsMatching: /\.[0-9a-f]{10}\./,
  // The run's flags are address parameters: every address of the page is index.html.
  ignoreURLParametersMatching: [/.*/],
  maximumFileSizeToCacheInBytes: 32 * 1024 * 1024,
  cleanupOutdatedCaches: true,
  inlineWorkboxRuntime: true,
  sourcemap: false,
  mode: 'production',
});
for (const warning of warnings) console.warn(`web-package: warning: ${warning}`);

// Precompressed copies for the server to send as they are.
let wire = 0;
for (const name of readdirSync(page)) {
  const path = join(page, name);
  const plain = statSync(path).size;
  if (name.endsWith('.png')) {
    wire += plain;
    continue;
  }
  execFileSync('brotli', ['-q', '11', '-f', '-k', '-o', `${path}.br`, path]);
  execFileSync('gzip', ['-9', '-n', '-f', '-k', path]);
  let best = plain;
  for (const ext of ['.br', '.gz']) {
    const packed = statSync(path + ext).size;
    if (packed >= plain) rmSync(path + ext);
    else best = Math.min(best, packed);
  }
  wire += best;
}
console.log(`web-package: ${page}: ${files.js.name}, ${files.wasm.name}, ${files.data.name}; the worker precaches ` +
  `${count} files (${Math.round(size / 1024)} KiB); ${Math.round(wire / 1024)} KiB on the wire with brotli`);
