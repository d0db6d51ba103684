// The static server serves its folder and nothing outside it, on the loopback address only.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {resolveInside, startServer} from '../../web/serve.mjs';
import {temporaryFolder} from './browser.mjs';

let root;
let outside;

before(() => {
    const base = temporaryFolder('serve');
    root = path.join(base, 'site');
    outside = path.join(base, 'secret.txt');
    fs.mkdirSync(path.join(root, 'content'), {recursive: true});
    fs.writeFileSync(path.join(root, 'index.html'), '<p>game</p>');
    fs.writeFileSync(path.join(root, 'content', 'a b.json'), '{}');
    fs.writeFileSync(outside, 'not for the page');
    fs.symlinkSync(outside, path.join(root, 'link.txt'));
});

test('request paths resolve inside the root or not at all', () => {
    const cases = [
        ['/', 'index.html'],
        ['/index.html', 'index.html'],
        ['/content/a%20b.json', 'content/a b.json'],
        ['/./content//a%20b.json', 'content/a b.json'],
        ['/../secret.txt', null],
        ['/content/../../secret.txt', null],
        ['/%2e%2e/secret.txt', null],
        ['/content%2f..%2f..%2fsecret.txt', null],
        ['/..%5csecret.txt', null],
        ['/link.txt', null],            // a link that leads out of the root
        ['/index.html%00.png', null],
        ['/%E0%A4%A', null],            // not decodable
        ['/missing.js', null],
        ['/content', null],              // a folder without an index
    ];
    for (const [request, expected] of cases) {
        const got = resolveInside(root, request);
        assert.equal(got, expected === null ? null : fs.realpathSync(path.join(root, expected)), request);
    }
});

test('the server answers on 127.0.0.1 with the isolation headers, and 404 outside', async () => {
    const {server, address} = await startServer({root, quiet: true});
    try {
        assert.match(address, /^http:\/\/127\.0\.0\.1:\d+\/$/);
        const page = await fetch(address);
        assert.equal(page.status, 200);
        assert.equal(page.headers.get('cross-origin-opener-policy'), 'same-origin');
        assert.equal(page.headers.get('cross-origin-embedder-policy'), 'require-corp');
        assert.equal(await page.text(), '<p>game</p>');
        assert.equal((await fetch(address + 'link.txt')).status, 404);
        assert.equal((await fetch(address + 'index.html', {method: 'POST'})).status, 405);
    } finally {
        server.close();
    }
});
