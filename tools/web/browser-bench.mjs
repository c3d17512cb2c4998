// The browser build's figures on this machine, in Debian's headless Chromium with software GL:
// time from navigation to the game's first frame on loopback, frames per second on the first
// island, and the game's memory (the WebAssembly heap). Prints one line of JSON.
//   node tools/web/browser-bench.mjs SITE_FOLDER
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { answerConsent, launch, menuShown, newGame, running, startServer } from './page.mjs';

const profile = mkdtempSync(join(tmpdir(), 'castaway-chromium-'));
const { server, url } = await startServer(process.argv[2]);
const context = await launch(profile);
try {
  const page = context.pages()[0] ?? (await context.newPage());
  const start = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await running(page);
  // The first frame: the main loop has drawn once the browser has painted twice more.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const firstFrameMs = Date.now() - start;
  await answerConsent(page);
  await menuShown(page);
  if (!(await newGame(page))) throw new Error('the first island was not reached');
  await page.waitForTimeout(15000); // past the opening flight's first seconds
  const seconds = 10;
  const frames = await page.evaluate((s) => new Promise((resolve) => {
    let n = 0;
    const end = performance.now() + s * 1000;
    const tick = () => (performance.now() < end ? (n++, requestAnimationFrame(tick)) : resolve(n));
    requestAnimationFrame(tick);
  }), seconds);
  const heapMiB = await page.evaluate(() => Module.HEAP8.buffer.byteLength / 1048576);
  console.log(JSON.stringify({ firstFrameMs, island1Fps: +(frames / seconds).toFixed(1), wasmHeapMiB: heapMiB }));
} finally {
  await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
