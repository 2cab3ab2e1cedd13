// The web build in headless Chromium on a phone: 540 x 960 CSS pixels, touch, device scale 2. It loads the page
// from a local server, waits for the first frame, walks to the treasure with a finger on the joystick, digs and
// claims it by touch, reads the state dump from the page, reloads and checks that the progress survived, and
// takes a screenshot that must not be blank. Exit 0 passed, 1 failed, 77 skipped (what is missing is printed).
//
//   node tests/web/browser-test.mjs WEB_DIR [SCREENSHOT.png]
// SANDSCAN_CHROMIUM names the browser binary (default: chromium on PATH).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve } from '../../scripts/serve-web.mjs';

const kSkipped = 77;
const started = Date.now();
const [webDir = 'build/web/game/app', screenshotPath = join(tmpdir(), 'sandscan-web.png')] = process.argv.slice(2);

function skip(why) {
  console.log(`browser test: SKIPPED: ${why}`);
  process.exit(kSkipped);
}
function onPath(program) {
  try {
    return execFileSync('sh', ['-c', `command -v ${program}`], { encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

const chromium = process.env.SANDSCAN_CHROMIUM || onPath('chromium');
if (!chromium) skip('Chromium is not installed (scripts/setup.sh installs it)');
if (!existsSync(join(webDir, 'sandscan.html'))) {
  if (!onPath('emcc')) skip('emscripten is not installed, so there is no web build (scripts/setup.sh installs it)');
  console.error(`browser test: FAILED: no web build in ${webDir}: run scripts/build-web.sh`);
  process.exit(1);
}
let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  skip('puppeteer-core is not installed (npm ci in tests/web; scripts/setup.sh does it)');
}

const seconds = (ms) => (ms / 1000).toFixed(2);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

class Check extends Error {}
function expect(condition, what) {
  if (!condition) throw new Check(what);
}

const server = await serve(resolve(webDir));
const url = `http://127.0.0.1:${server.address().port}/sandscan.html`;
const profile = mkdtempSync(join(tmpdir(), 'sandscan-chromium-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
const errors = [];

try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  // Resources the page misses are reported by their address (a browser asks for /favicon.ico by itself).
  page.on('response', (response) => {
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico')) errors.push(`${response.status()} ${response.url()}`);
  });
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) errors.push(message.text());
  });
  await page.emulate({
    viewport: { width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
  });
  const dump = async () => JSON.parse(await page.evaluate(() => Module.sandscanDumpState()));
  // Waits are generous: a busy machine draws few frames a second, and game time follows the frames.
  const waitFor = async (what, test, timeout = 60000) => {
    const until = Date.now() + timeout;
    for (;;) {
      const state = await dump();
      if (state && test(state)) return state;
      expect(Date.now() < until, `timed out waiting for ${what}`);
      await sleep(100);
    }
  };
  const open = async () => {
    await page.goto(url);
    await page.waitForFunction(() => Module.sandscanFirstFrameMs !== undefined, { timeout: 60000 });
    // The backpack takes its saved treasures a few frames into the scene.
    return waitFor('the game scene', (state) => state.scene === 'Game' && state.progress && state.player && state.frame > 10);
  };

  let state = await open();
  const firstFrameMs = await page.evaluate(() => Module.sandscanFirstFrameMs);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  expect(canvas[0] === 1080 && canvas[1] === 1920, `canvas ${canvas} should be 1080x1920 at device scale 2`);

  // Frames per second over 4 s of play at this size.
  const framesBefore = state.frame;
  await sleep(4000);
  state = await dump();
  const fps = (state.frame - framesBefore) / 4;

  // A finger on the joystick walks the player towards the detector's target, the coil ahead. Steering follows the
  // camera: a finger pushed up the screen walks along the camera's view on the ground, one pushed right along its
  // right.
  const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  const at = (fx, fy) => [box[0] + fx * box[2], box[1] + fy * box[3]];
  const [startX, startY] = at(0.5, 0.7);
  const start = state.player.position;
  expect(state.detector && state.detector.target, 'the detector should have a treasure to follow');
  let [tx, , tz] = state.detector.target;
  let steering;
  const steer = (s, strength) => {
    if (s.detector.target) [tx, , tz] = s.detector.target;
    const [px, , pz] = s.player.position;
    const length = Math.hypot(tx - px, tz - pz) || 1;
    const [dx, dz] = [(tx - px) / length, (tz - pz) / length];
    const [vx, , vz] = s.view.cameraForward;
    const view = Math.hypot(vx, vz) || 1;
    const [fx, fz] = [vx / view, vz / view];
    const reach = 60 * strength;
    steering.move(startX + reach * (dx * fz - dz * fx), startY - reach * (dx * fx + dz * fz)).catch(() => {});
  };
  // The first finger walks the player near the treasure, then nudges it on with short pushes, letting it come to
  // rest after each, until the coil stands on the treasure. Then a second finger presses DIG while the first
  // stays down. A dig that finds nothing ("Nothing here") is tried again.
  const centre = () => steering.move(startX, startY);
  const rest = () => waitFor('the player to stop', (s) => s.player.speed < 0.05, 15000);
  steering = await page.touchscreen.touchStart(startX, startY);
  await waitFor('the player near the treasure', (s) => Math.hypot(s.player.position[0] - tx, s.player.position[2] - tz) < 3 || (steer(s, 1), false));
  await centre();
  const [digX, digY] = at(0.815, 0.822);
  let progressBefore;
  for (let attempt = 0; ; ++attempt) {
    expect(attempt < 40, 'a dig on the treasure should reveal it');
    state = await rest();
    if (!state.detector.onTreasure) {
      steer(state, 0.5);
      await sleep(120);
      await centre();
      continue;
    }
    progressBefore = state.progress;
    await (await page.touchscreen.touchStart(digX, digY)).end();
    if (await waitFor('the reveal', (s) => s.overlay.claimVisible, 30000).then(() => true, () => false)) break;
  }
  const walked = Math.hypot(state.player.position[0] - start[0], state.player.position[2] - start[2]);
  expect(walked > 0.5, `the finger should walk the player (moved ${walked.toFixed(2)})`);
  await steering.end();
  state = await dump();
  expect(state.progress.treasure !== progressBefore.treasure, 'digging up the treasure should move the saved progress on');
  const [claimX, claimY] = at(0.5, 0.874);
  await page.touchscreen.tap(claimX, claimY);
  state = await waitFor('the treasure in the backpack', (s) => s.backpack.count === 1 && !s.overlay.active, 30000);
  expect(state.storage.writable && state.storage.unwritten === 0, `the save should take the progress: ${JSON.stringify(state.storage)}`);
  const saved = JSON.stringify({ progress: state.progress, backpack: state.backpack.count });
  await page.evaluate(() => Module.sandscanPersisted());

  // A new visit: the same browser profile, the page loaded again.
  state = await open();
  const restored = JSON.stringify({ progress: state.progress, backpack: state.backpack.count });
  expect(restored === saved, `the progress should survive a reload: saved ${saved}, found ${restored}`);

  // The picture: a beach has many colours and contrast; a blank or one-colour canvas has neither.
  await sleep(1000);
  const png = await page.screenshot({ encoding: 'base64' });
  writeFileSync(screenshotPath, Buffer.from(png, 'base64'));
  const picture = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    let sum = 0;
    let squares = 0;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4 * 97) {
      colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      const luma = 0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2];
      sum += luma;
      squares += luma * luma;
      ++count;
    }
    const mean = sum / count;
    return { colours: colours.size, spread: Math.sqrt(squares / count - mean * mean) };
  }, png);
  expect(picture.colours > 100 && picture.spread > 10, `the screenshot looks blank: ${JSON.stringify(picture)}`);

  console.log(`browser test: first frame ${seconds(firstFrameMs)} s after navigation; ${fps.toFixed(1)} fps at ` +
              `${canvas.join('x')}; saved ${saved}; screenshot ${screenshotPath}`);
} catch (error) {
  console.error(`browser test: FAILED: ${error instanceof Check ? error.message : error.stack}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (errors.length) {
  console.error(`browser test: FAILED: the page reported errors:\n  ${errors.join('\n  ')}`);
  process.exitCode = 1;
}
console.log(`browser test: ${process.exitCode ? 'failed' : 'passed'} in ${seconds(Date.now() - started)} s`);
