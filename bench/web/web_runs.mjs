// The web edition measured the way the anchors' measure.js measures the two web panorama
// viewers: the same Chromium flags and WebGL mode, 1280x720 at one device pixel a CSS pixel, a
// fresh browser per run, the first frame found by the anchors' own draw-call probe (the first
// WebGL draw whose middle row is mostly lit), requestAnimationFrame intervals over 10 s of the
// view turning at 36 deg/s after 1 s of warm-up, CPU and memory of all browser processes.
// The game turns itself: a scripted finger (the page's ?input=) held right of where the drag
// began, as in the window backend's run (bench/anchors/window_runs.js).
// Start to the first drawn room is taken as the window backend takes it: in a launch of its own,
// in the one-room bench scene of bench/desktop_frame_bench.sh showing the picture, since the
// Apartment opens on its chapter title over black for some five seconds by design (that launch's
// figure is kept too, as firstFrameAsPlayedMs).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {startServer} from '../../web/serve.mjs';

const require = createRequire(import.meta.url);
const A = require('../anchors/anchors.js');
const W = require('../anchors/window_runs.js');
const M = A.measure;
const {chromium} = require(path.join(A.nodeModules, 'playwright-core'));

const WARMUP_MS = 1000;
const MEASURE_MS = 10000;
const FIRST_ROOM = 'Rooms/apt_0_0.jpg';

// The probe the viewers are measured with, taken from measure.js itself so the two stay one.
function firstFrameProbe() {
    const source = fs.readFileSync(path.join(A.viewersDir, 'measure.js'), 'utf8');
    const found = /const INIT_SCRIPT = `([\s\S]*?)`;/.exec(source);
    if (!found || found[1].includes('${')) {
        throw new Error('measure.js no longer has the first-frame probe this benchmark reuses');
    }
    return found[1];
}

// Where a JPEG's frame header keeps the picture's height and width.
function jpegSizeAt(bytes) {
    for (let i = 2; i + 9 < bytes.length;) {
        const marker = bytes[i + 1];
        if (marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker)) {
            return i + 5;
        }
        i += 2 + bytes.readUInt16BE(i + 2);
    }
    throw new Error('no JPEG frame header');
}

function jpegSize(bytes) {
    const at = jpegSizeAt(bytes);
    return {height: bytes.readUInt16BE(at), width: bytes.readUInt16BE(at + 2)};
}

// A copy of the built site whose first room shows the anchors' picture, with the turn script
// beside it. The page fetches a room's picture when the game first needs it and draws the
// picture's small preview meanwhile, so the picture goes where the room's is fetched from, its
// preview is made again the way the build makes previews, both sizes go into the content list,
// and the stand-in bundled with the game (the room's JPEG header, which tells the game the
// picture's size before it arrives) is given the picture's size in place.
export function prepareSite(siteRoot) {
    if (!fs.existsSync(path.join(siteRoot, 'afterhours.wasm'))) {
        throw new Error(`no web build in ${siteRoot} (scripts/build-web.sh builds it)`);
    }
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'anchors-web-'));
    const site = path.join(work, 'site');
    fs.cpSync(siteRoot, site, {recursive: true});
    const listFile = path.join(site, 'content-files.json');
    const list = JSON.parse(fs.readFileSync(listFile, 'utf8'));
    if (!(FIRST_ROOM in list.files)) {
        throw new Error(`the site fetches no ${FIRST_ROOM}: the first room's panorama has moved`);
    }
    const picture = fs.readFileSync(A.picture);
    fs.writeFileSync(path.join(site, 'content', FIRST_ROOM), picture);
    list.files[FIRST_ROOM] = picture.length;
    if (FIRST_ROOM in (list.previews || {})) {
        const preview = path.join(site, 'previews', FIRST_ROOM);
        fs.rmSync(preview);
        list.previews[FIRST_ROOM] = Number(execFileSync('/usr/bin/python3', ['-c',
            'import sys; sys.path.insert(0, sys.argv[1]); import package_content as p; print(p.make_preview(sys.argv[2], sys.argv[3]))',
            path.join(A.treeRoot, 'web', 'build'), A.picture, preview], {encoding: 'utf8'}).trim());
    }
    fs.writeFileSync(listFile, JSON.stringify(list));

    const standIn = fs.readFileSync(path.join(siteRoot, '..', 'stage', 'content', FIRST_ROOM));
    const bundleFile = path.join(site, 'afterhours.data');
    const bundle = fs.readFileSync(bundleFile);
    const at = bundle.indexOf(standIn);
    if (at < 0 || bundle.indexOf(standIn, at + 1) >= 0) {
        throw new Error(`the stand-in of ${FIRST_ROOM} is not once in ${bundleFile}`);
    }
    const size = jpegSize(picture);
    const sizeAt = at + jpegSizeAt(standIn);
    bundle.writeUInt16BE(size.height, sizeAt);
    bundle.writeUInt16BE(size.width, sizeAt + 2);
    putBenchScene(siteRoot, bundle);
    fs.writeFileSync(bundleFile, bundle);

    fs.mkdirSync(path.join(site, 'bench'));
    fs.writeFileSync(path.join(site, 'bench', 'turn.input'), W.TURN_INPUT);
    return {work, site};
}

// The bundle's files cannot be added to after the build, so the bench scene takes the place of
// the menu's scene (the turn never goes back to the menu), padded with spaces to its length.
const BENCH_SCENE_AS = 'scenes/Menu.json';
export const BENCH_SCENE = 'Menu';

function putBenchScene(siteRoot, bundle) {
    const script = fs.readFileSync(path.join(A.treeRoot, 'bench', 'desktop_frame_bench.sh'), 'utf8');
    const found = /desktop_bench\.json" <<'JSON'\n([\s\S]*?)\nJSON\n/.exec(script);
    if (!found || !found[1].includes('"bench_panorama"')) {
        throw new Error('no bench scene showing bench_panorama in bench/desktop_frame_bench.sh');
    }
    const scene = Buffer.from(found[1].replace('"bench_panorama"', `"${FIRST_ROOM.replace(/\.jpg$/, '')}"`));
    const menu = fs.readFileSync(path.join(siteRoot, '..', 'stage', 'content', BENCH_SCENE_AS));
    const at = bundle.indexOf(menu);
    if (at < 0 || bundle.indexOf(menu, at + 1) >= 0 || scene.length > menu.length) {
        throw new Error(`${BENCH_SCENE_AS} is not once in the bundle, or is shorter than the bench scene`);
    }
    bundle.fill(0x20, at, at + menu.length);
    scene.copy(bundle, at);
}

export async function serveBenchSite(site) {
    return startServer({root: site, quiet: true});
}

// The page straight into the first room (as the window backend's turn run), the finger script,
// no service worker (the viewers have none; its background caching would share the CPU).
export function turnUrl(address) {
    return `${address}?scene=Apartment&input=bench/turn.input&offline=0&fullscreen=0`;
}

export function benchSceneUrl(address) {
    return `${address}?scene=${BENCH_SCENE}&offline=0&fullscreen=0`;
}

class BrowserMemory {
    constructor() {
        this.peakRss = 0;
        this.peakPss = 0;
        const sum = (of) => M.descendants(process.pid).pids.reduce((total, pid) => total + of(pid), 0);
        this.timers = [setInterval(() => { this.peakRss = Math.max(this.peakRss, sum(M.rssBytes)); }, 100),
            setInterval(() => { this.peakPss = Math.max(this.peakPss, sum(M.pssBytes)); }, 500)];
    }
    stop() { this.timers.forEach(clearInterval); }
}

function browserCpuTicks() {
    const {pids, stats} = M.descendants(process.pid);
    return pids.reduce((total, pid) => total + stats.get(pid).cpu, 0);
}

async function gameState(page) {
    return page.evaluate(() => (window.Module && Module._afterhours_state && document.body.dataset.game === 'running'
        ? JSON.parse(Module.UTF8ToString(Module._afterhours_state())) : null));
}

async function waitForGameTime(page, seconds, timeoutMs) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        const state = await gameState(page);
        if (state && state.time >= seconds) return state;
        if (Date.now() > end) throw new Error(`the game never reached ${seconds} s: ${JSON.stringify(state)}`);
        await page.waitForTimeout(100);
    }
}

// rAF timestamps over the measured window, and how many frames drew anything.
async function recordFrames(page) {
    return page.evaluate(({warmupMs, measureMs}) => new Promise((resolve) => {
        const m = window.__m;
        const ts = [];
        const drawDeltas = [];
        let t0 = null;
        let lastDraws = m.draws;
        function tick(t) {
            if (t0 === null) t0 = t;
            if (t - t0 >= warmupMs) {
                ts.push(t);
                drawDeltas.push(m.draws - lastDraws);
            }
            lastDraws = m.draws;
            if (t - t0 < warmupMs + measureMs) requestAnimationFrame(tick);
            else resolve({ts, drawDeltas});
        }
        requestAnimationFrame(tick);
    }), {warmupMs: WARMUP_MS, measureMs: MEASURE_MS});
}

function launch(mode) {
    return chromium.launch({executablePath: M.CHROMIUM, headless: true, args: M.MODE_ARGS[mode],
        env: {...process.env, ...(M.MODE_ENV[mode] || {})}});
}

// Browser start to the first frame whose middle row shows the room, by the viewers' probe.
async function firstDrawn(page, url, launchedAt) {
    await page.addInitScript(firstFrameProbe());
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => window.__m && window.__m.firstRafAfterDraw != null, null, {timeout: 60000, polling: 50});
    const first = await page.evaluate(() => ({drawn: window.__m.firstDrawnAt, origin: performance.timeOrigin}));
    return {fromLaunchMs: first.origin + first.drawn - launchedAt, fromNavigationMs: first.drawn};
}

// One launch into the bench scene: the room's loading alone, as a viewer's picture.
async function benchSceneFirstFrame(address, mode) {
    const launchedAt = Date.now();
    const browser = await launch(mode);
    try {
        const page = await (await browser.newContext({viewport: {width: 1280, height: 720}})).newPage();
        return await firstDrawn(page, benchSceneUrl(address), launchedAt);
    } finally {
        await browser.close();
    }
}

// One launch: the web edition from browser start to the end of the measured turn, then one into
// the bench scene for the first drawn room.
export async function webRun(address, mode, rep, shotPath = null) {
    const run = await turnRun(address, mode, rep, shotPath);
    const first = await benchSceneFirstFrame(address, mode);
    run.firstFrameAsPlayedMs = run.firstFrameFromLaunchMs;
    run.firstFrameFromLaunchMs = first.fromLaunchMs;
    run.firstFrameFromNavigationMs = first.fromNavigationMs;
    return run;
}

async function turnRun(address, mode, rep, shotPath) {
    const load = M.loadavg();
    const memory = new BrowserMemory();
    const launchedAt = Date.now();
    const browser = await launch(mode);
    try {
        const context = await browser.newContext({viewport: {width: 1280, height: 720}});
        const page = await context.newPage();
        const log = [];
        page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') log.push(m.text()); });
        page.on('pageerror', (e) => log.push('page error: ' + e.message));
        const drawn = await firstDrawn(page, turnUrl(address), launchedAt);
        const first = await page.evaluate(() => ({
            renderer: (() => {
                const gl = document.createElement('canvas').getContext('webgl');
                const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
                return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
            })()}));
        // The turn's measured window starts at the same game time as the window backend's.
        const before = await waitForGameTime(page, W.TURN.from - WARMUP_MS / 1000, 60000);
        const cpu0 = browserCpuTicks();
        const w0 = Date.now();
        const frames = await recordFrames(page);
        const cpu1 = browserCpuTicks();
        const w1 = Date.now();
        const after = await gameState(page);
        if (shotPath) await page.screenshot({path: shotPath, type: 'jpeg', quality: 70});
        const stats = M.frameStats(frames.ts, frames.drawDeltas);
        const cores = (cpu1 - cpu0) / M.CLK_TCK / ((w1 - w0) / 1000);
        // The view must have turned at the viewers' rate: heading falls as the finger holds right,
        // more than a whole turn over the window, so the heading is compared modulo 360.
        const turned = ((before.view.yaw - after.view.yaw) % 360 + 360) % 360;
        const expected = (W.DEG_PER_S * (after.time - before.time)) % 360;
        const offDeg = Math.abs(((turned - expected + 540) % 360) - 180);
        const run = {
            subject: 'game', kind: mode, rep, load,
            firstFrameFromLaunchMs: drawn.fromLaunchMs, firstFrameFromNavigationMs: drawn.fromNavigationMs,
            fps: stats.fps, meanFrameMs: stats.meanMs, p95FrameMs: stats.p95Ms, maxFrameMs: stats.maxMs,
            framesWithDraws: stats.framesWithDraws, frames: stats.frames,
            cpuCores: cores, cpuMsPerFrame: cores * stats.meanMs,
            glRenderer: first.renderer, room: after.room, errors: after.errors,
            turnCheck: {turnedDeg: turned, expectedDeg: expected, from: before.time, to: after.time},
            log: [...new Set(log)].slice(0, 10),
        };
        memory.stop();
        run.peakRssMB = memory.peakRss / 1048576;
        run.peakPssMB = memory.peakPss / 1048576;
        if (run.room !== 'apt_0_0' || offDeg > 5) {
            throw new Error(`the web edition's turn did not go as the viewers' does: ${JSON.stringify(run.turnCheck)} in ${run.room}`);
        }
        if (run.framesWithDraws < 0.95 * run.frames) {
            throw new Error(`only ${run.framesWithDraws} of ${run.frames} animation frames drew anything`);
        }
        return run;
    } finally {
        memory.stop();
        await browser.close();
    }
}
