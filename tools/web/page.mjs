// What the browser build's test and benchmark share: the server, Debian's Chromium started as
// this machine's browsers are, and a player's steps on the page (look into it through the
// program's read-only hooks, click where the game drew a widget).
import { spawn, execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(process.env.CASTAWAY_WEB_NODE_MODULES ? join(process.env.CASTAWAY_WEB_NODE_MODULES, 'x.js') : import.meta.url);
const { chromium } = require('playwright-core');

// Chromium from PATH (or CASTAWAY_CHROMIUM): never one of the test tool's own downloads.
export function findChromium() {
  if (process.env.CASTAWAY_CHROMIUM) return process.env.CASTAWAY_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (bash tools/setup.sh web installs Debian\'s)');
}

export function startServer(site) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [new URL('./serve.mjs', import.meta.url).pathname, site, '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.once('error', reject);
    server.stdout.on('data', (data) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(data));
      if (m) resolve({ server, url: m[0] });
    });
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
}

// The share of a PNG screenshot's pixels that differ from its most common colour.
export function busyShare(png) {
  let at = 8, width = 0, height = 0, channels = 3;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data)), stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (v + predictor) & 0xff;
    }
  }
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += channels) {
    const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return 1 - Math.max(...counts.values()) / (width * height);
}

export const call = (page, name, ...args) =>
  page.evaluate(([n, a]) => Module.ccall(n, 'string', a.map(() => 'string'), a), [name, args]);

export async function waitFor(what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

export async function running(page) {
  await waitFor('the game to start', async () => {
    const state = await page.evaluate(() => document.body.dataset.state ?? '');
    if (state === 'failed') throw new Error(await page.evaluate(() => document.getElementById('message').textContent));
    return state === 'running';
  }, 180);
}

// A player's click in the middle of a widget the game drew, once it stays where it was drawn
// (a panel's first frames still find its size and place, as a player's eye would not notice).
export async function click(page, path, seconds = 30) {
  let last = '';
  const rect = await waitFor(`${path} on screen`, async () => {
    const now = await call(page, 'castaway_widget_rect', path);
    const steady = now !== '' && now === last;
    last = now;
    return steady ? now : null;
  }, seconds);
  const [x, y, w, h] = rect.split(' ').map(Number);
  await page.mouse.move(x + w / 2, y + h / 2);
  await page.mouse.down();
  await page.waitForTimeout(150);
  await page.mouse.up();
  await page.waitForTimeout(150);
}

export const scene = (page) => call(page, 'castaway_scene');


// As the machine's browsers are run here: no network of its own, a new empty profile, the
// sandbox off only for root (Chromium refuses to start as root with it), WebGL 2 in software.
export function launch(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    viewport: { width: 1280, height: 720 },
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
           '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
}

// From the first start to the menu: the age (and consent from 16 on) answered.
export async function answerConsent(page) {
  await click(page, '/ConsentCanvas/ConsentPopup/AgePanel/AgeConfirmBTN');
  await page.waitForTimeout(500);
  if (await call(page, 'castaway_widget_rect', '/ConsentCanvas/ConsentPopup/ConsentPanel/YesBTN'))
    await click(page, '/ConsentCanvas/ConsentPopup/ConsentPanel/YesBTN');
  await waitFor('the menu', async () => (await scene(page)) === 'main-menu', 30);
}

// The menu, once the app-open ad that covers it at first has closed on its own.
export async function menuShown(page) {
  await waitFor('the New Game button', async () => (await call(page, 'castaway_widget_rect', '/Canvas/MainPanel/NewGameBTN')) || null, 30);
  await page.waitForTimeout(7000);
}

// From the menu (shown) to the first island; false when it was not reached.
export async function newGame(page) {
  await click(page, '/Canvas/MainPanel/NewGameBTN');
  if (await call(page, 'castaway_widget_rect', '/Canvas/NewGamePopUp/YesBTN')) await click(page, '/Canvas/NewGamePopUp/YesBTN');
  return waitFor('island-1', async () => (await scene(page)) === 'island-1', 90).catch(() => false);
}
