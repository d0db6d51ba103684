// The slice's three rooms as a phone held sideways shows them (844x390 CSS pixels at three device
// pixels each), reached by a scripted walk through the page's ?input=, each screenshot compared
// with what a correct renderer shows of that room's panorama for the view the game reports (the
// renderer tests' CPU reference, tests/web/view_reference.mjs). Each room also checks that the
// comparison would catch a black frame and a view turned the wrong way.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {openScripted, PHONE, startSession, treeRoot} from './browser.mjs';
import {readPng} from './screen_pixels.mjs';
import {compareWithScreen, panoramaPointOf, screenRectOf} from './view_reference.mjs';

// The moments tools/docs/room_screenshots.sh takes the desktop's pictures at.
const ROOMS = [['apt_0_0', 10.5], ['apt_0', 17.5], ['apt_1', 26.5]];
// A frame every 50 ms of game time: the walk takes ~530 frames at the phone's drawing size.
const STEP = 0.05;
const FIELD_OF_VIEW = 70; // the Player camera of content/scenes/Apartment.json
const GRID = {columns: 48, rows: 24};
// Rasteriser rounding (16-bit texels with their dither, the decoders' rounding, bilinear filtering)
// stays inside a few levels plus a fifth of the colour; the sphere's flat facets move sharp edges
// by a texel or two, a few screen pixels at three device pixels a CSS pixel.
const MATCH = {tolerance: 8, relative: 0.2, reach: 6};
// The corner buttons and a subtitle cover a few percent of the grid.
const MOST_MISSED = 0.05;
// What a wrong frame must miss at least: the checks below show the comparison would see it.
const WRONG_MISSES_AT_LEAST = 2 * MOST_MISSED;

let session;
let page;
let log;

before(async () => {
    session = await startSession();
    ({page, log} = await openScripted(session, 'tests/web/slice_rooms.input',
        `fixed-step=${STEP}&offline=0&fullscreen=0`, PHONE));
});

after(() => session?.close());

async function state() {
    return page.evaluate(() => (window.Module && Module._afterhours_state && document.body.dataset.game === 'running'
        ? JSON.parse(Module.UTF8ToString(Module._afterhours_state())) : null));
}

async function untilGameTime(seconds, timeoutMs = 240000) {
    const end = Date.now() + timeoutMs;
    for (let s = await state(); !(s && s.time >= seconds); s = await state()) {
        if (Date.now() > end) {
            throw new Error(`game time never reached ${seconds} s: ${JSON.stringify(s)}\n  ${log.slice(-15).join('\n  ')}`);
        }
        await page.waitForTimeout(20);
    }
}

// The page pauses the game when it loses the focus (as on a phone): the canvas keeps the last
// frame and the state stays that frame's while the screenshot is taken.
async function pausedFrame() {
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    let s = await state();
    for (let again = await state(); again.frame !== s.frame; again = await state()) {
        s = again;
        await page.waitForTimeout(100);
    }
    const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {x: r.left, y: r.top, width: r.width, height: r.height};
    });
    const shot = readPng(await page.screenshot({type: 'png', clip: box}));
    return {s, shot};
}

// The room's panorama as the browser decodes it, sampled (bilinear) at the given points.
async function samplePanorama(room, pointSets) {
    return page.evaluate(async ({url, pointSets}) => {
        const picture = await createImageBitmap(await (await fetch(url)).blob(), {colorSpaceConversion: 'none'});
        const canvas = new OffscreenCanvas(picture.width, picture.height);
        const context = canvas.getContext('2d', {willReadFrequently: true});
        context.drawImage(picture, 0, 0);
        const pixels = context.getImageData(0, 0, picture.width, picture.height).data;
        const {width, height} = picture;
        const at = (x, y, c) => pixels[(y * width + x) * 4 + c];
        const bilinear = ({u, v}) => {
            const fx = Math.min(Math.max(u * width - 0.5, 0), width - 1);
            const fy = Math.min(Math.max(v * height - 0.5, 0), height - 1);
            const x0 = Math.floor(fx), y0 = Math.floor(fy);
            const x1 = Math.min(x0 + 1, width - 1), y1 = Math.min(y0 + 1, height - 1);
            const ax = fx - x0, ay = fy - y0;
            return [0, 1, 2].map((c) => (at(x0, y0, c) * (1 - ax) + at(x1, y0, c) * ax) * (1 - ay) +
                (at(x0, y1, c) * (1 - ax) + at(x1, y1, c) * ax) * ay);
        };
        return pointSets.map((points) => points.map(bilinear));
    }, {url: `content/Rooms/${room}.jpg`, pointSets});
}

// The sprites placed in the room (the doors' glows), which pulse over the panorama and are no
// part of the reference: [{centre, right, up, halfWidth, halfHeight}] in world units.
function placedSprites(room) {
    const template = JSON.parse(fs.readFileSync(path.join(treeRoot, 'content', 'templates', room + '.json'), 'utf8'));
    const sprites = [];
    for (const placed of template.children || []) {
        if (!placed.placement) {
            continue;
        }
        const walk = (object, offset) => {
            const at = (object.position || [0, 0, 0]).map((v, i) => v + offset[i]);
            for (const component of object.components || []) {
                if (component.type === 'SpriteRenderer' && component.size) {
                    sprites.push({placement: placed.placement, offset: at, size: component.size});
                }
            }
            (object.children || []).forEach((child) => walk(child, at));
        };
        (placed.children || []).forEach((child) => walk(child, [0, 0, 0]));
    }
    return sprites;
}

function gridPoints(width, height) {
    const points = [];
    for (let row = 0; row < GRID.rows; ++row) {
        for (let column = 0; column < GRID.columns; ++column) {
            points.push({x: Math.floor(((2 * column + 1) * width) / (2 * GRID.columns)),
                y: Math.floor(((2 * row + 1) * height) / (2 * GRID.rows))});
        }
    }
    return points;
}

for (const [room, seconds] of ROOMS) {
    test(`${room} at ${seconds} s looks as the renderer tests expect`, async (t) => {
        await untilGameTime(seconds);
        const {s, shot} = await pausedFrame();
        try {
            assert.equal(s.room, room, `the walk did not reach ${room}:\n  ${log.filter((l) => /Input failure/.test(l)).join('\n  ')}`);
            const view = {width: shot.width, height: shot.height, fieldOfView: FIELD_OF_VIEW,
                pitch: s.view.pitch, yaw: s.view.yaw, darkness: Math.max(0, s.darkness)};
            const glows = placedSprites(room).map((sprite) => screenRectOf(view, sprite)).filter(Boolean);
            const points = gridPoints(shot.width, shot.height)
                .filter(({x, y}) => !glows.some((r) => x >= r.left && x <= r.right && y >= r.top && y <= r.bottom));
            const turned = {...view, yaw: view.yaw + 20};
            const [right, wrong] = await samplePanorama(room, [view, turned].map((v) => points.map(({x, y}) => panoramaPointOf(v, x, y))));
            const samplesOf = (colours, darkness) => points.map((p, i) => ({...p, rgb: colours[i].map((c) => c * (1 - darkness))}));
            const expected = samplesOf(right, view.darkness);

            const drawn = compareWithScreen(shot, expected, MATCH);
            t.diagnostic(`${room}: ${drawn.missed} of ${drawn.sampled} samples missed (view ${JSON.stringify(s.view)}, darkness ${s.darkness})`);
            assert.ok(drawn.sampled > 0.4 * GRID.columns * GRID.rows, `only ${drawn.sampled} samples outside the glows`);
            assert.ok(drawn.missed <= MOST_MISSED * drawn.sampled,
                `${drawn.missed} of ${drawn.sampled} samples differ from the reference; first: ${drawn.first}`);
            // The comparison tells a wrong frame from this one in this room.
            const black = {...shot, pixels: new Uint8Array(shot.pixels.length)};
            for (const [what, result] of [['a black frame', compareWithScreen(black, expected, MATCH)],
                ['the view turned by 20 degrees', compareWithScreen(shot, samplesOf(wrong, view.darkness), MATCH)]]) {
                t.diagnostic(`${room}: ${what} misses ${result.missed} of ${result.sampled}`);
                assert.ok(result.missed >= WRONG_MISSES_AT_LEAST * result.sampled,
                    `${what} misses only ${result.missed} of ${result.sampled} samples: the room is too plain to check`);
            }
            assert.equal(s.errors, 0);
        } finally {
            await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
        }
    });
}
