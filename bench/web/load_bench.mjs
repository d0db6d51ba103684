#!/usr/bin/env node
// The web edition on a throttled phone network (DevTools network emulation: 9 Mbit/s down and
// up, 40 ms latency), in headless Chromium at 1280x720: how soon the menu answers a tap after the
// page opens, and how soon the first room is on screen after Start; plus the size of the game's
// code (WebAssembly and JavaScript) as the server sends it, gzip-compressed.
//   node bench/web/load_bench.mjs [--reps 3]      (needs scripts/build-web.sh first)
// A fresh browser and profile per run: nothing is cached, no service worker yet.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {launchBrowser, serveSite, siteRoot} from '../../tests/web/browser.mjs';
import {GamePage} from '../../tests/web/game_page.mjs';
import {pictureShown} from '../../tests/web/screen_pixels.mjs';

const reps = Number(process.argv[process.argv.indexOf('--reps') + 1]) || 3;
const NETWORK = {offline: false, latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8};

function gzipBytes(file) {
    return zlib.gzipSync(fs.readFileSync(path.join(siteRoot, file)), {level: 6}).length;
}

async function oneRun(address) {
    const browser = await launchBrowser();
    try {
        const context = await browser.newContext({viewport: {width: 1280, height: 720}, hasTouch: true});
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', NETWORK);
        const game = new GamePage(page, cdp);
        const opened = Date.now();
        await page.goto(address + '?offline=0');
        await game.waitFor((s) => s && s.scene === 'Menu', 'the menu', 60000);
        const start = await game.waitUntilSeen('Start', 60000);
        const menuMs = Date.now() - opened;
        await game.tap(start);
        const tapped = Date.now();
        await game.waitFor((s) => s && s.room === 'apt_0_0', 'the first room', 60000);
        while (!(await pictureShown(page))) {
            if (Date.now() - tapped > 60000) {
                throw new Error('the first room never showed a picture');
            }
            await page.waitForTimeout(50);
        }
        return {menuMs, firstRoomMs: Date.now() - tapped};
    } finally {
        await browser.close();
    }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const {server, address} = await serveSite();
const runs = [];
try {
    for (let i = 0; i < reps; ++i) {
        runs.push(await oneRun(address));
    }
} finally {
    server.close();
}
const code = {wasm: gzipBytes('afterhours.wasm'), js: gzipBytes('afterhours.js') + gzipBytes('afterhours.worker.js')};
console.log(JSON.stringify({
    loadAverage: os.loadavg().map((l) => Number(l.toFixed(1))),
    codeGzipBytes: {...code, total: code.wasm + code.js},
    runs,
    median: {menuMs: median(runs.map((r) => r.menuMs)), firstRoomMs: median(runs.map((r) => r.firstRoomMs))},
}, null, 2));
