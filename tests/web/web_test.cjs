// The web build in a real browser: Debian's Chromium driven by
// playwright-core opens the page served on 127.0.0.1 and plays splash ->
// title -> map -> level 1 -> popup -> map with the game's clock stepped by
// whole 1/60 s frames (the page's ?test=1 handle), comparing screenshots with
// the native headless program's at the same virtual moments. Then: progress
// kept over a reload, sound running after the first touch, a reload with the
// network off, no console error; and the figures (sizes, first frame, frame
// rate) as a table. A second browser at 1536 x 1152 device pixels plays the
// start of the same walk with the 2x pictures, downloading only those.
//
//   node web_test.cjs --web build/web --marel build/run/host/marel --out build/web-test
'use strict';

const { chromium } = require('playwright-core');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..', '..');
// The page's size in CSS pixels; each class of screen has its own pixel ratio.
const WIDTH = 1024;
const HEIGHT = 768;
const PHONE = { name: '1x', scale: 1, dpr: 1 }; // 1024 x 768 device pixels: the 1x pictures
// 1536 x 1152 device pixels: the smallest window with the 2x pictures, so the
// page's choice is tested where it turns, and the cheapest to draw.
const TABLET = { name: '2x', scale: 2, dpr: 1.5 };
const GOAL_BYTES = 12 * 1024 * 1024;
const SEED = 7;
const FPS = 60;
// Screens must agree within this: mean difference per channel (of 255) and
// the share of pixels off by more than FAR_OFF (see compareShots).
const MAX_MEAN_DIFF = 3.0;
const MAX_FAR_SHARE = 0.02;
// Headless Chromium on this closed network: no background connections, no
// GPU (software WebGL), a fresh profile per run.
const CHROMIUM_FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                        '--disable-component-update', '--disable-sync'];

// The input, in design coordinates (1024 x 768, y up), and the moments shot;
// the native run gets the same lines as a script.
const SCRIPT = [
  [11.5, 'tap', 400, 230], // title: play
  [13, 'tap', 237, 86], // map: board 1
  [25, 'tap', 512, 600], // level 1 plays on whatever is touched
  [51, 'key'], // ignored while the popup is up
  [53, 'tap', 377, 274], // popup: home
];
const SHOTS = [
  [3, 'splash'],
  [11, 'title'],
  [12.9, 'map'],
  [20, 'level1'],
  [51.5, 'popup'],
  [55.5, 'map-again'],
];
const END = 56;
// The 2x browser plays the walk as far as level 1.
const SCRIPT_2X = SCRIPT.slice(0, 2);
const SHOTS_2X = SHOTS.slice(0, 4);
const END_2X = 20.5;

function parseArgs() {
  const out = { web: 'build/web', marel: 'build/run/host/marel', out: 'build/web-test' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['web', 'marel', 'out']) out[k] = path.resolve(ROOT, out[k]);
  return out;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

function serve(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(ROOT, 'scripts/web-serve.py'), '--dir', dir, '--port', '0', '--quiet'],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    child.on('error', reject);
    child.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ child, url: m[0] });
    });
    child.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

// Frames after which the native program has delivered input due at t, or
// shot the frame at t: the first whole frame at or past t.
const framesAt = (t) => Math.ceil(t * FPS - 1e-6);

// The native headless program with the same input: its trace and shots go
// to OUT as <tag>-native-*.
function nativeRun(marel, out, run) {
  const script = path.join(out, run.tag + '-native-script.txt');
  fs.writeFileSync(script, run.script.map((e) => (e[1] === 'key' ? `${e[0]} key back` : e.join(' '))).join('\n') + '\n');
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'marel-native-'));
  const args = ['--headless', '--seed', String(SEED), '--size', `${WIDTH * run.dpr}x${HEIGHT * run.dpr}`,
                '--seconds', String(run.end), '--script', script, '--data-dir', dataDir,
                '--trace', path.join(out, run.tag + '-native-trace.jsonl')];
  for (const [t, name] of run.shots) args.push('--screenshot', `${t}:${path.join(out, run.tag + '-native-' + name + '.png')}`);
  const log = path.join(out, run.tag + '-native.log');
  const r = spawnSync(marel, args, { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  const text = (r.stdout || '') + (r.stderr || '');
  fs.writeFileSync(log, text);
  fs.rmSync(dataDir, { recursive: true, force: true });
  if (r.status !== 0) {
    throw new Error(`the native run failed (${r.error || r.status}); its output is in ${log}:\n` +
                    text.split('\n').slice(-20).join('\n'));
  }
}

// The difference of two PNG files, decoded by the browser itself on a page
// of its own: mean absolute difference per channel (0..255) and the share of
// pixels where some channel differs by more than FAR_OFF. The two renderers
// (Mesa's llvmpipe, Chromium's software WebGL) round blending and filtering
// by a step or two and may put the edge of a scaled picture a pixel apart; a
// wrong scene, a missing picture or a shifted layout moves whole regions.
const FAR_OFF = 48;
async function compareShots(context, a, b) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([pa, pb, far]) => {
      const pixels = async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, img.width, img.height);
      };
      const [x, y] = [await pixels(pa), await pixels(pb)];
      if (x.width !== y.width || x.height !== y.height) {
        return { error: `sizes differ: ${x.width}x${x.height} and ${y.width}x${y.height}` };
      }
      let sum = 0;
      let farCount = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        let worst = 0;
        for (let k = 0; k < 3; ++k) {
          const d = Math.abs(x.data[i + k] - y.data[i + k]);
          sum += d;
          worst = Math.max(worst, d);
        }
        if (worst > far) ++farCount;
      }
      const n = x.width * x.height;
      return { mean: Math.round((1000 * sum) / (3 * n)) / 1000, far: Math.round((100000 * farCount) / n) / 100000 };
    }, [fs.readFileSync(a).toString('base64'), fs.readFileSync(b).toString('base64'), FAR_OFF]);
  } finally {
    await page.close();
  }
}

const shotMatches = (d) => !d.error && d.mean <= MAX_MEAN_DIFF && d.far <= MAX_FAR_SHARE;

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

const MB = (n) => (n / (1024 * 1024)).toFixed(2) + ' MB';


// What a device of `run`'s class downloads: every file of the page but the
// large icons (fetched only when the game is installed) and the other class's
// picture package.
function downloadOf(web, run) {
  let bytes = 0;
  for (const f of fs.readdirSync(web)) {
    if (f === 'icon-512.png' || f === 'icon-maskable-512.png') continue;
    const m = /^marel-pictures-(\d)x\./.exec(f);
    if (m && Number(m[1]) !== run.scale) continue;
    bytes += gzipSize(path.join(web, f));
  }
  return bytes;
}

const dataUrlBytes = (dataUrl) => Buffer.from(dataUrl.split(',')[1], 'base64');

// One browser profile of one class of screen: a page opened on the test
// handle, its console watched.
async function openBrowser(run, consoleErrors) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marel-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: { width: WIDTH, height: HEIGHT },
    deviceScaleFactor: run.dpr,
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(`${run.name}: ${m.text()}`);
  });
  page.on('pageerror', (e) => consoleErrors.push(`${run.name}: ${e}`));
  const open = async (how) => {
    await how();
    await page.waitForFunction(() => window.marelTest && window.marelTest.firstFrameMs() !== null, null,
                               { timeout: 30000 });
    return page.evaluate(() => window.marelTest.firstFrameMs());
  };
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, page, open, close };
}

const framesNow = (page) => page.evaluate(() => window.marelTest.frames());
const stepTo = (page, frames) => page.evaluate((n) => window.marelTest.step(n - window.marelTest.frames()), frames);
async function shootAt(page, frames, file) {
  const dataUrl = await page.evaluate((n) => window.marelTest.stepAndShoot(n), frames - (await framesNow(page)));
  fs.writeFileSync(file, dataUrlBytes(dataUrl));
}

// Plays `run`'s script on the page as the native run got it, shooting at the
// same frames; `onFirstTouch` runs right after the first tap. Then compares
// the trace and every shot with the native run's.
async function playAndCompare(b, run, out, check, onFirstTouch) {
  const events = [
    ...run.script.map((e) => ({ at: framesAt(e[0]), e })),
    ...run.shots.map((s) => ({ at: framesAt(s[0]), shot: s[1] })),
  ].sort((a, c) => a.at - c.at || (a.shot ? 1 : 0) - (c.shot ? 1 : 0));
  let firstTouch = true;
  for (const ev of events) {
    if (ev.shot) {
      await shootAt(b.page, ev.at, path.join(out, `${run.tag}-web-${ev.shot}.png`));
      continue;
    }
    await stepTo(b.page, ev.at);
    const [, kind, x, y] = ev.e;
    if (kind === 'tap') await b.page.mouse.click(x * (WIDTH / 1024), HEIGHT - y * (HEIGHT / 768));
    else await b.page.keyboard.press('Escape');
    if (kind === 'tap' && firstTouch) {
      firstTouch = false;
      if (onFirstTouch) await onFirstTouch();
    }
  }
  await stepTo(b.page, framesAt(run.end));
  const webTrace = await b.page.evaluate(() => window.marelTest.trace());
  fs.writeFileSync(path.join(out, `${run.tag}-web-trace.jsonl`), webTrace);
  // The page starts keeping the trace right after launch: the launch's own
  // events (time 0, before the first frame) are the native run's alone.
  const nativeAll = fs.readFileSync(path.join(out, `${run.tag}-native-trace.jsonl`), 'utf8').trim().split('\n');
  const nativeLines = nativeAll.slice(nativeAll.findIndex((l) => JSON.parse(l).t > 0));
  const webLines = webTrace.trim().split('\n');
  const firstDiff = nativeLines.findIndex((l, i) => l !== webLines[i]);
  const sameTrace = firstDiff < 0 && webLines.length === nativeLines.length;
  const at = firstDiff < 0 ? nativeLines.length : firstDiff;
  check(`${run.name}: the same trace as the native run`, sameTrace,
        sameTrace ? `${nativeLines.length} events`
                  : `line ${at + 1}: native ${nativeLines[at] || '(end)'} / web ${webLines[at] || '(end)'}`);
  for (const [, name] of run.shots) {
    const d = await compareShots(b.context, path.join(out, `${run.tag}-native-${name}.png`),
                                 path.join(out, `${run.tag}-web-${name}.png`));
    check(`${run.name}: screen "${name}" matches the native one`, shotMatches(d),
          d.error || `mean difference ${d.mean}, ${(100 * d.far).toFixed(2)}% of pixels far off`);
  }
}

// Which picture packages the page fetched, which the service worker keeps,
// and which set the game draws with: only the class's own.
async function checkPictureSet(b, run, check) {
  await b.page.evaluate(() => window.Module.marelPicturesKept());
  const seen = await b.page.evaluate(async () => {
    const names = (list) => [...new Set(list.map((u) => new URL(u).pathname.split('/').pop())
      .filter((n) => n.startsWith('marel-pictures-')))].sort();
    const fetched = names(performance.getEntriesByType('resource').map((e) => e.name));
    const kept = [];
    for (const key of await caches.keys()) {
      const cache = await caches.open(key);
      kept.push(...(await cache.keys()).map((r) => r.url));
    }
    return { fetched, kept: names(kept), scale: window.marelTest.pictureScale() };
  });
  const own = [`marel-pictures-${run.scale}x.data`, `marel-pictures-${run.scale}x.js`];
  const same = (a) => JSON.stringify(a) === JSON.stringify(own);
  check(`${run.name}: only the ${run.scale}x pictures are fetched and kept, and the game draws with them`,
        same(seen.fetched) && same(seen.kept) && seen.scale[0] === run.scale && seen.scale[1] === run.scale,
        `fetched ${seen.fetched.join(' ')}; kept ${seen.kept.join(' ')}; game and page sets ${seen.scale.join(', ')}`);
}

async function main() {
  const opt = parseArgs();
  fs.rmSync(opt.out, { recursive: true, force: true });
  fs.mkdirSync(opt.out, { recursive: true });
  const results = [];
  const check = (name, ok, detail) => {
    results.push({ name, ok: !!ok, detail: detail || '' });
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  };
  const phone = { ...PHONE, tag: '1x', script: SCRIPT, shots: SHOTS, end: END };
  const tablet = { ...TABLET, tag: '2x', script: SCRIPT_2X, shots: SHOTS_2X, end: END_2X };
  // Wall-clock seconds of each part of this run, for the table.
  const took = {};
  let since = Date.now();
  const lap = (name) => {
    took[name] = (Date.now() - since) / 1000;
    since = Date.now();
  };
  nativeRun(opt.marel, opt.out, phone);
  nativeRun(opt.marel, opt.out, tablet);
  lap('the native runs');

  const server = await serve(opt.web);
  const consoleErrors = [];
  const figures = {};
  const url = `${server.url}index.html?test=1&seed=${SEED}`;
  try {
    // The 1x screen: the whole walk, then reloads, a lost context, frame
    // rates and going offline.
    const b = await openBrowser(phone, consoleErrors);
    try {
      figures.firstFrameCold = await b.open(() => b.page.goto(url));
      check('first visit: the game draws its first frame', figures.firstFrameCold !== null,
            Math.round(figures.firstFrameCold) + ' ms after navigation');
      await playAndCompare(b, phone, opt.out, check, async () => {
        // Browsers start sound only at a gesture: this was the first one.
        let audio = null;
        const deadline = Date.now() + 5000;
        do {
          await b.page.waitForTimeout(100);
          audio = await b.page.evaluate(() => window.marelTest.audio());
        } while ((audio.state !== 'running' || audio.peak < 1e-3) && Date.now() < deadline);
        check('sound runs after the first touch and the mix is not silent',
              audio.state === 'running' && audio.peak >= 1e-3,
              `${audio.kind} at ${audio.rate} Hz, ${audio.state}, peak ${audio.peak.toFixed(3)}`);
      });
      await checkPictureSet(b, phone, check);

      // Progress over a reload: level 1 was completed and flushed; the data
      // folder went to IndexedDB; a new page reads it back before launching.
      await b.page.waitForFunction(() => window.marelTest.dataSynced(), null, { timeout: 10000 });
      const before = await b.page.evaluate(() => window.marelTest.readData('settings.dat'));
      check('level 1 is stored as completed', /^COMP_LVL_1_KEY 1$/m.test(before || ''), '');
      figures.firstFrameWarm = await b.open(() => b.page.reload());
      const after = await b.page.evaluate(() => window.marelTest.readData('settings.dat'));
      check('a reload keeps the progress', /^COMP_LVL_1_KEY 1$/m.test(after || ''), '');

      // A lost and restored WebGL context: the game uploads its pictures
      // again and the splash looks as it did.
      await stepTo(b.page, framesAt(2));
      const restored = await b.page.evaluate(() => window.marelTest.loseAndRestoreContext());
      const lostShot = path.join(opt.out, '1x-web-splash-restored.png');
      await shootAt(b.page, framesAt(3), lostShot);
      const lostDiff = await compareShots(b.context, path.join(opt.out, '1x-native-splash.png'), lostShot);
      check('after a lost WebGL context the game draws as before', restored && shotMatches(lostDiff),
            lostDiff.error || `mean difference ${lostDiff.mean}`);

      // The frame rate with the browser pacing frames: title, then level 1.
      await stepTo(b.page, framesAt(11));
      figures.fpsTitle = await b.page.evaluate(() => window.marelTest.measureFps(2));
      await b.page.mouse.click(400, HEIGHT - 230);
      await b.page.evaluate(() => window.marelTest.step(90));
      await b.page.mouse.click(237, HEIGHT - 86);
      await b.page.evaluate(() => window.marelTest.step(360));
      figures.fpsLevel1 = await b.page.evaluate(() => window.marelTest.measureFps(2));

      // Offline: the service worker holds every file this screen needs.
      await b.page.evaluate(() => navigator.serviceWorker.ready);
      await b.context.setOffline(true);
      const offline = await b.open(() => b.page.reload()).catch(() => null);
      let offlineOk = offline !== null;
      if (offlineOk) {
        const shot = path.join(opt.out, '1x-web-offline-splash.png');
        await shootAt(b.page, framesAt(3), shot);
        offlineOk = shotMatches(await compareShots(b.context, path.join(opt.out, '1x-native-splash.png'), shot));
      }
      check('with the network off, a reload still starts the game', offlineOk, '');
      await b.context.setOffline(false);
    } finally {
      await b.close();
    }
    lap('the 1x browser');

    // The 2x screen, in a browser of its own: the walk to level 1 with the
    // 2x pictures; then a page that fetched the 1x set first, as one whose
    // window changed class while loading: the game still gets its own set.
    const t = await openBrowser(tablet, consoleErrors);
    try {
      figures.firstFrame2x = await t.open(() => t.page.goto(url));
      await playAndCompare(t, tablet, opt.out, check, null);
      await checkPictureSet(t, tablet, check);
      await t.open(() => t.page.goto(url + '&pictures=1'));
      const shot = path.join(opt.out, '2x-web-splash-changed-class.png');
      await shootAt(t.page, framesAt(3), shot);
      const d = await compareShots(t.context, path.join(opt.out, '2x-native-splash.png'), shot);
      const scale = await t.page.evaluate(() => window.marelTest.pictureScale());
      check('2x: a page that fetched the 1x pictures first still shows the 2x ones', scale[0] === 2 &&
            scale[1] === 2 && shotMatches(d), d.error || `sets ${scale.join(', ')}, mean difference ${d.mean}`);
    } finally {
      await t.close();
    }
    lap('the 2x browser');
  } finally {
    server.child.kill();
  }
  check('no console error', consoleErrors.length === 0, consoleErrors.slice(0, 5).join(' | '));

  // Figures and goals.
  const wasm = gzipSize(path.join(opt.web, 'marel.wasm'));
  const common = gzipSize(path.join(opt.web, 'marel-common.data'));
  const pictures = (s) => gzipSize(path.join(opt.web, `marel-pictures-${s}x.data`));
  const phoneBytes = downloadOf(opt.web, phone);
  const tabletBytes = downloadOf(opt.web, tablet);
  const rows = [
    ['.wasm, gzip', MB(wasm), '<= 2 MB', wasm <= 2 * 1024 * 1024],
    ['sounds, font, particles (.data), gzip', MB(common), '', null],
    ['1x pictures (.data), gzip', MB(pictures(1)), '', null],
    ['2x pictures (.data), gzip', MB(pictures(2)), '', null],
    ['a phone or small tablet downloads (1x), gzip', MB(phoneBytes), '<= 12 MB', phoneBytes <= GOAL_BYTES],
    ['a large tablet downloads (2x), gzip', MB(tabletBytes), '', null],
    ['first frame, first visit (1x)', Math.round(figures.firstFrameCold) + ' ms', '<= 1500 ms',
     figures.firstFrameCold <= 1500],
    ['first frame, first visit (2x)', Math.round(figures.firstFrame2x || 0) + ' ms', '<= 1500 ms',
     figures.firstFrame2x <= 1500],
    ['first frame, reload', Math.round(figures.firstFrameWarm || 0) + ' ms', '', null],
    ['frames a second, title', (figures.fpsTitle || 0).toFixed(1), '>= 59', figures.fpsTitle >= 59],
    ['frames a second, level 1', (figures.fpsLevel1 || 0).toFixed(1), '>= 59', figures.fpsLevel1 >= 59],
  ];
  for (const [name, seconds] of Object.entries(took)) rows.push([`time of ${name}`, seconds.toFixed(1) + ' s', '', null]);
  console.log('\n| figure | measured | goal | |\n| --- | --- | --- | --- |');
  for (const [name, value, goal, ok] of rows) console.log(`| ${name} | ${value} | ${goal} | ${ok === null ? '' : ok ? 'met' : 'missed'} |`);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`\nweb-test: ${results.length - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error('web-test: ' + (e && e.stack ? e.stack : e));
  process.exitCode = 1;
});
