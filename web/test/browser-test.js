// The web build played in headless Chromium as on a phone: serve the page on localhost, tap past
// the title screen (the sound starts), drag the joystick so the hero walks to a tree and chops
// it, reload the page and find the wood still in the save the page keeps in IndexedDB; then, in
// developer mode, open and close the overlay with two-finger swipes.
//
//   node web/test/browser-test.js SITE_FOLDER OUT_FOLDER
//
// Needs puppeteer-core (scripts/install-web-deps puts it in NODE_PATH's folder) and Debian's
// /usr/bin/chromium. Screenshots and the page's console go to OUT_FOLDER.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: browser-test.js SITE_FOLDER OUT_FOLDER');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const serve = path.join(__dirname, '..', 'serve.py');
// A phone held upright (CSS pixels); one device pixel each, which software rendering can afford.
const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// Where the title screen's Play button and the joystick's area are, as shares of the screen.
const playButton = { x: 0.5, y: 0.75 };
const joystick = { x: 0.5, y: 0.82 };
// The nearest tree ("Tree 1") stands 6 m right of where the hero starts and 5 m up the screen.
const towardTree = { x: 0.77, y: -0.64 };
const kSecond = 1000;
const strokeMs = 400;

const log = [];
function note(line) {
  log.push(line);
  console.log(line);
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function startServer() {
  const server = spawn('python3', [serve, site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.stdout.once('data', (data) => resolve({ server, url: data.toString().trim() }));
    setTimeout(() => reject(new Error('the web server did not start')), 10 * kSecond);
  });
}

// The save as the page holds it, read with SQLite outside the browser: how much of a material.
async function savedAmount(page, material) {
  const files = await page.evaluate(() => {
    const found = {};
    for (const name of FS.readdir('/save')) {
      if (name === '.' || name === '..') continue;
      found[name] = Array.from(FS.readFile('/save/' + name));
    }
    return found;
  });
  if (!files['save.db']) return 0;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'isleforge-web-save-'));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
    const query = "import sqlite3,sys\n" +
      "db=sqlite3.connect(sys.argv[1])\n" +
      "row=db.execute(\"SELECT ivalue FROM entries WHERE key=?\",(sys.argv[2],)).fetchone()\n" +
      "print(row[0] if row else 0)\n";
    const text = execFileSync('python3', ['-c', query, path.join(dir, 'save.db'), material]).toString();
    return parseInt(text.trim(), 10) || 0;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function framesPlayed(page) {
  return page.evaluate(() => Module.framesPlayed || 0);
}

// Waits until the game has opened and drawn `frames` frames.
async function waitForGame(page, frames) {
  await page.waitForFunction('Module.gameStarted === true', { timeout: 120 * kSecond });
  await page.waitForFunction(`(Module.framesPlayed || 0) >= ${frames}`, { timeout: 120 * kSecond });
}

// Fingers on the screen, through the browser's own touch events (one DevTools session keeps
// the touches that are down).
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.target().createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A quick swipe of two fingers down (+1) or up (-1) the screen. It is sent as touch events from
// inside the page: DevTools' touch input waits about 0.3 s for each event in headless Chromium,
// too slow for a gesture that must be over in a third of a second.
async function twoFingerSwipe(page, direction) {
  await page.evaluate(async (direction, w, h) => {
    const canvas = document.getElementById('canvas');
    const wait = (ms) => new Promise((done) => setTimeout(done, ms));
    const fingers = (y) => [0.3, 0.7].map((x, i) =>
      new Touch({ identifier: 10 + i, target: canvas, clientX: x * w, clientY: y * h }));
    const send = (type, down, changed) => canvas.dispatchEvent(new TouchEvent(type,
      { touches: down, targetTouches: down, changedTouches: changed, bubbles: true, cancelable: true }));
    const from = direction > 0 ? 0.25 : 0.65;
    send('touchstart', fingers(from), fingers(from));
    for (let i = 1; i <= 6; ++i) {
      await wait(30);
      const y = from + direction * 0.06 * i;
      send('touchmove', fingers(y), fingers(y));
    }
    await wait(30);
    send('touchend', [], fingers(from + direction * 0.36));
  }, direction, phone.width, phone.height);
}

// The mean brightness (0-255) of the middle of the screen as the player sees it: the page's own
// screenshot decoded by the browser.
async function brightness(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const { data } = g.getImageData(0, Math.floor(c.height * 0.15), c.width, Math.floor(c.height * 0.6));
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum += 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
    return sum / (data.length / 4);
  }, png);
}

async function main() {
  const { server, url } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'isleforge-web-profile-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--autoplay-policy=user-gesture-required'],
  });
  let failed = null;
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.on('console', (m) => log.push('[page] ' + m.text()));
    page.on('pageerror', (e) => note('[page error] ' + e.message));
    await page.goto(url);
    await waitForGame(page, 60);
    note(`game started (${await framesPlayed(page)} frames)`);
    const w = phone.width, h = phone.height;

    // Past the title screen with a tap on Play; the first touch also wakes the sound.
    await page.touchscreen.tap(playButton.x * w, playButton.y * h);
    await sleep(2 * kSecond);
    const audio = await page.evaluate(() => {
      if (typeof AL === 'undefined' || !AL.currentCtx) return 'none';
      return AL.currentCtx.audioCtx.state;
    });
    note(`sound after the first touch: ${audio}`);
    if (audio !== 'running') throw new Error(`the sound did not start on the first touch (${audio})`);
    await page.screenshot({ path: path.join(out, 'web-playing.png') });

    // The joystick pushed towards the tree in short strokes, as a player nudges the hero, until
    // wood arrives: the tools chop by themselves while the hero stands at the tree.
    const start = { x: joystick.x * w, y: joystick.y * h };
    const held = { x: start.x + towardTree.x * 60, y: start.y + towardTree.y * 60 };
    let wood = 0;
    for (let stroke = 0; stroke < 40 && wood === 0; ++stroke) {
      await touch(page, 'touchStart', [start]);
      for (let i = 1; i <= 4; ++i) {
        await touch(page, 'touchMove', [{ x: start.x + (held.x - start.x) * i / 4, y: start.y + (held.y - start.y) * i / 4 }]);
        await sleep(strokeMs / 4);
      }
      await touch(page, 'touchEnd', []);
      await sleep(1.5 * kSecond);
      wood = await savedAmount(page, 'Wood');
    }
    await page.screenshot({ path: path.join(out, 'web-chopped.png') });
    note(`wood in the save after the walk: ${wood}`);
    if (wood <= 0) throw new Error('the hero did not chop the tree: no wood was saved');
    // Let what was flushed reach IndexedDB before the page goes.
    await page.waitForFunction('!Module.saveSyncing', { timeout: 10 * kSecond });
    await sleep(kSecond);
    const before = await savedAmount(page, 'Wood');

    await page.reload();
    await waitForGame(page, 30);
    const after = await savedAmount(page, 'Wood');
    note(`wood in the save after the reload: ${after} (${before} before)`);
    await page.screenshot({ path: path.join(out, 'web-reloaded.png') });
    if (after < before || after <= 0) throw new Error(`the wood did not survive the reload (${before} → ${after})`);

    // Developer mode: a quick two-finger swipe down slides the overlay in, one up slides it out.
    await page.goto(url + '?dev');
    await waitForGame(page, 30);
    await page.touchscreen.tap(playButton.x * w, playButton.y * h);
    await sleep(2 * kSecond);
    const game = await brightness(page);
    await twoFingerSwipe(page, +1);
    await sleep(1.5 * kSecond);
    await page.screenshot({ path: path.join(out, 'web-overlay.png') });
    const overlay = await brightness(page);
    await twoFingerSwipe(page, -1);
    await sleep(1.5 * kSecond);
    const back = await brightness(page);
    note(`screen brightness: game ${game.toFixed(0)}, overlay ${overlay.toFixed(0)}, after closing ${back.toFixed(0)}`);
    if (!(overlay < game * 0.6)) throw new Error('a two-finger swipe down did not open the developer overlay');
    if (!(back > overlay / 0.6)) throw new Error('a two-finger swipe up did not close the developer overlay');

    // The frame time in this software-rendered browser, for docs/performance.md.
    const f0 = await framesPlayed(page);
    const t0 = Date.now();
    await sleep(5 * kSecond);
    const f1 = await framesPlayed(page);
    note(`frame time: ${((Date.now() - t0) / Math.max(1, f1 - f0)).toFixed(1)} ms over ${f1 - f0} frames`);
  } catch (e) {
    failed = e;
  } finally {
    fs.writeFileSync(path.join(out, 'web-console.log'), log.join('\n') + '\n');
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failed) {
    console.error('FAILED: ' + failed.message);
    process.exit(1);
  }
  console.log('passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
