#!/usr/bin/env node
// A small static server for the web edition: serves one folder on the loopback address only,
// refuses any path that leaves it, and sends the headers the game needs (cross-origin isolation
// for its worker threads). Text and code go out gzip-compressed.
//   node web/serve.mjs [--root DIR] [--port N]     (port 0 or none: any free port)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg',
    '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.input': 'text/plain; charset=utf-8',
    '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm',
    '.data', '.input', '.txt']);

// The file a request path names below the root, or null when it names nothing there (or tries
// to leave it: "..", encoded slashes, a link that points outside).
export function resolveInside(root, requestPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(requestPath.split('?')[0]);
    } catch {
        return null;
    }
    if (decoded.includes('\0') || decoded.includes('\\')) {
        return null;
    }
    const parts = decoded.split('/').filter((part) => part !== '' && part !== '.');
    if (parts.includes('..')) {
        return null;
    }
    let file = path.join(root, ...parts);
    try {
        if (fs.statSync(file).isDirectory()) {
            file = path.join(file, 'index.html');
        }
        const real = fs.realpathSync(file);
        const realRoot = fs.realpathSync(root);
        if (real !== realRoot && !real.startsWith(realRoot + path.sep)) {
            return null;
        }
        return fs.statSync(real).isFile() ? real : null;
    } catch {
        return null;
    }
}

export function startServer({root, port = 0, quiet = false}) {
    const gzipped = new Map(); // file -> {mtimeMs, bytes}
    const server = http.createServer((request, response) => {
        const headers = {
            'Cross-Origin-Opener-Policy': 'same-origin',
            'Cross-Origin-Embedder-Policy': 'require-corp',
            'Cross-Origin-Resource-Policy': 'same-origin',
            'X-Content-Type-Options': 'nosniff',
            'Cache-Control': 'no-cache',
        };
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, {...headers, Allow: 'GET, HEAD'}).end();
            return;
        }
        const file = resolveInside(root, new URL(request.url, 'http://x').pathname);
        if (!file) {
            response.writeHead(404, {...headers, 'Content-Type': 'text/plain'}).end('not found\n');
            return;
        }
        const extension = path.extname(file).toLowerCase();
        headers['Content-Type'] = TYPES[extension] || 'application/octet-stream';
        const stat = fs.statSync(file);
        // The game's worker threads each load its script again: a revalidation costs a round
        // trip, not the whole file.
        headers['ETag'] = `W/"${stat.size.toString(36)}-${Math.round(stat.mtimeMs).toString(36)}"`;
        if (request.headers['if-none-match'] === headers['ETag']) {
            response.writeHead(304, headers).end();
            return;
        }
        const wantsGzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
        let body;
        if (COMPRESSED.has(extension) && wantsGzip) {
            let cached = gzipped.get(file);
            if (!cached || cached.mtimeMs !== stat.mtimeMs) {
                cached = {mtimeMs: stat.mtimeMs, bytes: zlib.gzipSync(fs.readFileSync(file), {level: 6})};
                gzipped.set(file, cached);
            }
            body = cached.bytes;
            headers['Content-Encoding'] = 'gzip';
            headers['Vary'] = 'Accept-Encoding';
        } else {
            body = fs.readFileSync(file);
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            const address = `http://127.0.0.1:${server.address().port}/`;
            if (!quiet) {
                console.log(`Serving ${root} at ${address}`);
            }
            resolve({server, address});
        });
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const args = process.argv.slice(2);
    const option = (name, fallback) => {
        const at = args.indexOf(name);
        return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
    };
    const here = path.dirname(fileURLToPath(import.meta.url));
    const root = path.resolve(option('--root', path.join(here, '..', 'build', 'web', 'site')));
    const port = Number(option('--port', '0'));
    if (!fs.existsSync(path.join(root, 'index.html'))) {
        console.error(`serve: no web build in ${root} (./play --web builds it)`);
        process.exit(2);
    }
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: --port must be a number from 0 to 65535`);
        process.exit(2);
    }
    startServer({root, port}).then(({address}) => {
        console.log(`Open ${address} in a browser on this machine (Ctrl-C stops the server)`);
    }, (error) => {
        console.error(`serve: ${error.message}`);
        process.exit(1);
    });
}
