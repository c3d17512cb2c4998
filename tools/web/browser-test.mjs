// The page in Debian's headless Chromium, as a player meets it: it loads from 127.0.0.1, the
// menu is drawn, a click on New Game reaches the first island, a reload keeps what was
// flushed, and with the server stopped a reload still starts the game from the offline copy.
//   node tools/web/browser-test.mjs SITE_FOLDER [SCREENSHOT_FOLDER]
// Prints "browser: N passed, N failed"; exits non-zero on any failure, including a Chromium
// that does not start.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { answerConsent, busyShare, call, launch, menuShown, newGame, running, scene, startServer, waitFor } from './page.mjs';

const site = process.argv[2];
const shots = process.argv[3] || null;
let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

async function main() {
  const profile = mkdtempSync(join(tmpdir(), 'castaway-chromium-'));
  let { server, url } = await startServer(site);
  let context;
  try {
    context = await launch(profile);
    const page = context.pages()[0] ?? (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
      if (process.env.CASTAWAY_WEB_VERBOSE) console.log('  page:', m.text());
      // A shader WebGL 2 refuses draws nothing, and says so only here.
      if (/did not compile|shader was refused/.test(m.text())) errors.push(m.text());
    });

    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await running(page);
    check('the page loads from 127.0.0.1 and the game starts', true, `${Date.now() - started} ms`);

    await answerConsent(page);
    const age = await call(page, 'castaway_pref', 'PlayerAge');
    check('the age answered is flushed', age !== '', `PlayerAge ${age}`);
    await menuShown(page);
    const menu = await page.screenshot();
    if (shots) writeFileSync(join(shots, 'web-menu.png'), menu);
    const busy = busyShare(menu);
    check('the menu is drawn (the screenshot is not blank)', busy > 0.05, `${(busy * 100).toFixed(1)} % of the pixels not background`);

    const reached = await newGame(page);
    check('a click on New Game reaches the first island', reached, await scene(page));
    await page.waitForTimeout(3000);
    if (shots) writeFileSync(join(shots, 'web-island-1.png'), await page.screenshot());

    // Flushed keys survive a reload: the consent is not asked again and the age is there.
    await waitFor('the store copied to the browser', () => page.evaluate(() => Number(document.body.dataset.saved ?? 0) > 0), 20);
    await page.reload({ waitUntil: 'load' });
    await running(page);
    await waitFor('the menu after the reload', async () => (await scene(page)) === 'main-menu', 30).catch(() => {});
    check('a reload keeps the flushed keys', (await call(page, 'castaway_pref', 'PlayerAge')) === age &&
          (await scene(page)) === 'main-menu', `PlayerAge ${await call(page, 'castaway_pref', 'PlayerAge')}, scene ${await scene(page)}`);

    // Offline: the server stopped, the page and the game come from the service worker's copy.
    const controlled = await page.evaluate(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
    server.kill();
    server = null;
    await page.waitForTimeout(500);
    let offline = false, detail = 'the page was not controlled by the offline copy';
    if (controlled) {
      try {
        await page.reload({ waitUntil: 'load' });
        await running(page);
        await waitFor('the menu offline', async () => (await scene(page)) === 'main-menu', 30);
        offline = true;
        detail = '';
      } catch (e) {
        detail = String(e.message ?? e);
      }
    }
    check('with the server stopped, a reload starts the game from the cache', offline, detail);
    check('no script errors on the page, every shader compiled', errors.length === 0, errors.slice(0, 3).join(' | '));

    // A browser without WebGL 2 gets a plain message instead of a broken game (from the offline
    // copy, the server being gone).
    const bare = await context.newPage();
    await bare.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    });
    await bare.goto(url, { waitUntil: 'load' }).catch(() => {});
    const said = await bare.evaluate(() => [document.body.dataset.state, document.getElementById('message').textContent]).catch(() => ['', '']);
    check('without WebGL 2 the page says so', said[0] === 'failed' && said[1].includes('WebGL 2'), said[1]);
    await bare.close();
  } finally {
    if (context) await context.close().catch(() => {});
    if (server) server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

main().then(() => {
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}, (e) => {
  console.error('browser test could not run:', e.message ?? e);
  console.log(`browser: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
