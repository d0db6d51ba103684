#!/usr/bin/env node
// Decoding a 4K room panorama in the browser: the game's portable decoder compiled to
// WebAssembly (stb_image at -O2, the decoder the web edition's picture worker runs) against the
// browser's own (createImageBitmap, on the page and on a worker), each followed by the upload to
// a WebGL 1 texture that drawing it needs (glFinish'd). Headless Chromium, SwiftShader WebGL.
//   node bench/web/decode_bench.mjs [--reps 5] [--picture content/Rooms/apt_0_0.jpg]
// Builds the WebAssembly decoder into build/web/decode-bench/ with Debian's emscripten first.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launchBrowser, serveSite, treeRoot} from '../../tests/web/browser.mjs';

const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at > 0 ? process.argv[at + 1] : fallback;
};
const reps = Number(option('--reps', 5));
const picture = option('--picture', 'content/Rooms/apt_0_0.jpg');

const out = path.join(treeRoot, 'build', 'web', 'site', 'decode-bench');
fs.mkdirSync(out, {recursive: true});
execFileSync('emcc', ['-O2', path.join(treeRoot, 'bench/web/stb_decode.c'), '-I' + path.join(treeRoot, 'build/web/host-include'),
    '-sALLOW_MEMORY_GROWTH=1', '-sENVIRONMENT=web,worker', '-sMODULARIZE=1',
    '-sEXPORT_NAME=StbDecode', "-sEXPORTED_FUNCTIONS=['_decode_rgba','_malloc','_free']",
    '-o', path.join(out, 'stb_decode.js')], {stdio: 'inherit', env: {...process.env, NODE_PATH: '/usr/share/nodejs'}});

const {server, address} = await serveSite();
const browser = await launchBrowser();
try {
    const page = await (await browser.newContext({viewport: {width: 1280, height: 720}})).newPage();
    await page.goto(address + 'index.html?offline=0&scene=none');
    await page.addScriptTag({url: address + 'decode-bench/stb_decode.js'});
    const result = await page.evaluate(async ({picture, reps}) => {
        const bytes = new Uint8Array(await (await fetch(picture)).arrayBuffer());
        const canvas = document.createElement('canvas');
        const gl = canvas.getContext('webgl');
        const upload = (source, width, height) => {
            const texture = gl.createTexture();
            gl.bindTexture(gl.TEXTURE_2D, texture);
            const start = performance.now();
            if (width) {
                gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, source);
            } else {
                gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
            }
            gl.finish();
            const ms = performance.now() - start;
            gl.deleteTexture(texture);
            return ms;
        };
        const stb = await StbDecode();
        const input = stb._malloc(bytes.length);
        stb.HEAPU8.set(bytes, input);
        const worker = new Worker(URL.createObjectURL(new Blob([`
            onmessage = async (event) => {
                const start = performance.now();
                const bitmap = await createImageBitmap(new Blob([event.data]));
                postMessage({ms: performance.now() - start, bitmap}, [bitmap]);
            };`], {type: 'text/javascript'})));
        const runs = [];
        for (let i = 0; i < reps; ++i) {
            let start = performance.now();
            const size = stb._decode_rgba(input, bytes.length);
            const wasmDecode = performance.now() - start;
            const [width, height] = [size >>> 16, size & 0xffff];
            const rgba = new Uint8Array(width * height * 4); // what the worker hands over
            const wasmUpload = upload(rgba, width, height);

            start = performance.now();
            const bitmap = await createImageBitmap(new Blob([bytes]));
            const pageDecode = performance.now() - start;
            const bitmapUpload = upload(bitmap, 0, 0);
            bitmap.close();

            const fromWorker = await new Promise((resolve) => {
                worker.onmessage = (event) => resolve(event.data);
                worker.postMessage(bytes.slice());
            });
            const workerUpload = upload(fromWorker.bitmap, 0, 0);
            fromWorker.bitmap.close();
            runs.push({wasmDecode, wasmUpload, pageDecode, bitmapUpload,
                workerDecode: fromWorker.ms, workerBitmapUpload: workerUpload});
        }
        const size = stb._decode_rgba(input, bytes.length);
        return {size: (size >>> 16) + 'x' + (size & 0xffff), bytes: bytes.length, runs};
    }, {picture, reps});
    const median = (key) => {
        const values = result.runs.map((run) => run[key]).sort((a, b) => a - b);
        return Number(values[Math.floor(values.length / 2)].toFixed(1));
    };
    const keys = Object.keys(result.runs[0]);
    console.log(JSON.stringify({
        picture, bytes: result.bytes, size: result.size,
        loadAverage: os.loadavg().map((l) => Number(l.toFixed(1))),
        medianMs: Object.fromEntries(keys.map((key) => [key, median(key)])),
    }, null, 2));
} finally {
    await browser.close();
    server.close();
}
