// Starts Debian's chromium through playwright-core, and the web edition behind our own static
// server, for the browser tests and the web benchmarks. Never downloads a browser.
import {chromium} from 'playwright-core';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {startServer} from '../../web/serve.mjs';

export const treeRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteRoot = process.env.AFTERHOURS_WEB_SITE || path.join(treeRoot, 'build', 'web', 'site');

// CHROMIUM names the browser; else the chromium on PATH; else where Debian puts it.
export function chromiumPath() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const candidate of ['/usr/lib/chromium/chromium']) {
        if (fs.existsSync(candidate)) {
            return candidate;
        }
    }
    try {
        return fs.realpathSync(execFileSync('which', ['chromium'], {encoding: 'utf8'}).trim());
    } catch {
        throw new Error('no chromium: install Debian\'s chromium package or set CHROMIUM');
    }
}

// What every launch gets: no traffic of the browser's own, nothing remembered between runs.
const QUIET_FLAGS = ['--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic', '--disable-default-apps'];

// WebGL modes: "swiftshader" (Chromium's own software GL), "llvmpipe" (ANGLE on EGL on Mesa's
// llvmpipe, the rasteriser the desktop build draws with offscreen). `uncapped` lifts the 60 Hz
// frame limit (benchmarks).
export function launchFlags({gl = 'swiftshader', uncapped = false} = {}) {
    const flags = [...QUIET_FLAGS, '--autoplay-policy=user-gesture-required'];
    if (gl === 'llvmpipe') {
        flags.push('--use-angle=gl-egl', '--ignore-gpu-blocklist');
    } else {
        flags.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader');
    }
    if (uncapped) {
        flags.push('--disable-gpu-vsync', '--disable-frame-rate-limit');
    }
    return flags;
}

export async function launchBrowser(options = {}) {
    const env = {...process.env};
    if (options.gl === 'llvmpipe') {
        env.LIBGL_ALWAYS_SOFTWARE = '1';
    }
    // A fresh profile every time: playwright makes one in a temporary folder.
    return chromium.launch({executablePath: chromiumPath(), headless: true,
        args: launchFlags(options), env});
}

// A phone held sideways: about 844x390 CSS pixels at three device pixels each, touch only.
export const PHONE = {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true,
    isMobile: true};

export async function serveSite() {
    if (!fs.existsSync(path.join(siteRoot, 'afterhours.wasm'))) {
        throw new Error(`no web build in ${siteRoot} (scripts/build-web.sh builds it)`);
    }
    return startServer({root: siteRoot, quiet: true});
}

export function temporaryFolder(name) {
    return fs.mkdtempSync(path.join(os.tmpdir(), name + '-'));
}

// What a page says on its console (and its uncaught errors), kept for a failure's message;
// `log.types` has each console line's kind ('log', 'warning', 'error', ...).
export function keepLog(page, log = []) {
    log.types = [];
    page.on('console', (message) => {
        log.push(message.text());
        log.types[log.length - 1] = message.type();
    });
    page.on('pageerror', (error) => log.push('page error: ' + error.message));
    return log;
}

// The site served and a browser started: what every test file begins with.
export async function startSession(launchOptions = {}) {
    const {server, address} = await serveSite();
    let browser;
    try {
        browser = await launchBrowser(launchOptions);
    } catch (error) {
        server.close();
        throw error;
    }
    return {server, address, browser, async close() {
        await browser.close();
        server.close();
    }};
}

// A page in its own context that plays an input script of the tree (`script`, a path from the
// tree's root) through the page's ?input=, with the other page options in `query`. The script is
// copied into the site, where the page reads it. Returns {page, log}.
export async function openScripted(session, script, query, contextOptions = {}) {
    const name = path.basename(script);
    fs.mkdirSync(path.join(siteRoot, 'tests'), {recursive: true});
    fs.copyFileSync(path.join(treeRoot, script), path.join(siteRoot, 'tests', name));
    const page = await (await session.browser.newContext(contextOptions)).newPage();
    const log = keepLog(page);
    await page.goto(`${session.address}?input=tests/${name}&${query}`);
    return {page, log};
}
