// The menu and the HUD on phones held sideways, from 4:3 to 21:9 (three device pixels a CSS
// pixel, touch), one with a notch's safe-area insets: every control a finger meets lies inside
// the canvas and the safe area, overlaps no other, is finger-sized, shows something where the
// game says it is, and the ones that open and close things answer a tap there.
// AFTERHOURS_HUD_SHOTS=folder keeps each screen's screenshot.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {PHONE, startSession} from './browser.mjs';
import {GamePage} from './game_page.mjs';
import {pictureShown, readPng} from './screen_pixels.mjs';

// The smallest side of a touch target, in CSS pixels (about 7 mm on a phone).
const SMALLEST_SIDE = 44;
// Rounding of the game's pixels into CSS pixels.
const SLACK = 0.5;
// Levels (0-255) by which a drawn control differs from what lies around it: the settings panel's
// grey check boxes stand about 40 above the dark card.
const STANDS_OUT = 24;

// Landscape phones 390 CSS pixels high. The 19.5:9 one has the insets of a notched phone held
// sideways: the notch on the left, the rounded corners on the right, the home bar below.
const PHONES = [
    {ratio: '4:3', width: 520},
    {ratio: '16:9', width: 693},
    {ratio: '19.5:9', width: 844, insets: {top: 0, left: 47, right: 47, bottom: 21}},
    {ratio: '21:9', width: 910},
];
const HEIGHT = 390;

// The menu's buttons that open a panel, and a control each panel shows.
const MENU_PANELS = [['SettingsButton', 'Sensitivity'], ['AboutButton', 'Home'], ['LevelsButton', 'Back'],
    ['SupportButton', 'Donate']];

let session;

before(async () => {
    session = await startSession();
});

after(() => session?.close());

async function openGame(phone) {
    const context = await session.browser.newContext({...PHONE, viewport: {width: phone.width, height: HEIGHT}});
    const page = await context.newPage();
    const game = new GamePage(page, await context.newCDPSession(page));
    if (phone.insets) {
        await game.cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: phone.insets});
    }
    await game.goto(`${session.address}?offline=0&fullscreen=0`);
    return {game, context};
}

function safeAreaOf(phone) {
    const insets = phone.insets || {top: 0, left: 0, right: 0, bottom: 0};
    return {left: insets.left, top: insets.top, right: phone.width - insets.right, bottom: HEIGHT - insets.bottom};
}

const rightOf = (r) => r.left + r.width;
const bottomOf = (r) => r.top + r.height;
const inside = (r, area) => r.left >= area.left - SLACK && r.top >= area.top - SLACK &&
    rightOf(r) <= area.right + SLACK && bottomOf(r) <= area.bottom + SLACK;
const overlap = (a, b) => Math.max(0, Math.min(rightOf(a), rightOf(b)) - Math.max(a.left, b.left)) *
    Math.max(0, Math.min(bottomOf(a), bottomOf(b)) - Math.max(a.top, b.top));
const describe = (r) => `${r.name} (${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}x${Math.round(r.height)})`;

// What is wrong with the layout of the targets a finger meets (the ones that take a press at
// their centre), as sentences; none when it is right.
function layoutFaults(targets, canvas, safeArea) {
    const faults = [];
    const canvasArea = {left: canvas.left, top: canvas.top, right: canvas.left + canvas.width, bottom: canvas.top + canvas.height};
    if (!inside({left: canvas.left, top: canvas.top, width: canvas.width, height: canvas.height}, safeArea)) {
        faults.push(`the canvas ${JSON.stringify(canvasArea)} reaches outside the safe area ${JSON.stringify(safeArea)}`);
    }
    for (const [i, t] of targets.entries()) {
        if (!inside(t, canvasArea)) {
            faults.push(`${describe(t)} reaches off the canvas`);
        } else if (!inside(t, safeArea)) {
            faults.push(`${describe(t)} reaches outside the safe area`);
        }
        if (Math.min(t.width, t.height) < SMALLEST_SIDE) {
            faults.push(`${describe(t)} is smaller than ${SMALLEST_SIDE} CSS pixels`);
        }
        for (const other of targets.slice(i + 1)) {
            if (overlap(t, other) > 1) {
                faults.push(`${describe(t)} overlaps ${describe(other)}`);
            }
        }
    }
    return faults;
}

// Whether something is drawn over the target: inside it, against the ring just around it, a
// good share of pixels stands out. (Content of the screenshot only; `shot` is in CSS pixels of
// the canvas.)
function standsOut(shot, target, canvas) {
    const {width, height, channels, pixels} = shot;
    const left = target.left - canvas.left;
    const top = target.top - canvas.top;
    const ring = 4;
    const sum = [0, 0, 0];
    let count = 0;
    for (let y = Math.floor(top - ring); y < top + target.height + ring; ++y) {
        for (let x = Math.floor(left - ring); x < left + target.width + ring; ++x) {
            const outsideTarget = x < left || y < top || x >= left + target.width || y >= top + target.height;
            if (!outsideTarget || x < 0 || y < 0 || x >= width || y >= height) {
                continue;
            }
            const at = (y * width + x) * channels;
            for (let c = 0; c < 3; ++c) {
                sum[c] += pixels[at + c];
            }
            ++count;
        }
    }
    if (count === 0) {
        return {share: 0};
    }
    const around = sum.map((v) => v / count);
    // The middle of the target: a control drawn smaller than the area it takes touches in is
    // drawn about its centre.
    let differing = 0;
    let all = 0;
    for (let y = Math.ceil(top + target.height * 0.2); y < top + target.height * 0.8; ++y) {
        for (let x = Math.ceil(left + target.width * 0.2); x < left + target.width * 0.8; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) {
                continue;
            }
            const at = (y * width + x) * channels;
            const difference = Math.max(...[0, 1, 2].map((c) => Math.abs(pixels[at + c] - around[c])));
            differing += difference > STANDS_OUT ? 1 : 0;
            ++all;
        }
    }
    return {share: all ? differing / all : 0};
}

// The targets once they have stopped moving (panels slide in): the same over three drawn frames.
async function settledTargets(game, accept = () => true, what = 'the controls', timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    let since = null;
    while (Date.now() < end) {
        const targets = (await game.touchTargets()).filter((t) => t.takesCentre);
        const frame = (await game.state()).frame;
        const key = JSON.stringify(targets.map((t) => [t.name, Math.round(t.left), Math.round(t.top)]));
        if (!accept(targets.map((t) => t.name))) {
            since = null;
        } else if (!since || since.key !== key) {
            since = {key, frame};
        } else if (frame - since.frame >= 3) {
            return targets;
        }
        await game.page.waitForTimeout(50);
    }
    throw new Error(`${what} never came to rest: ${JSON.stringify(await game.touchTargets())}`);
}

// The canvas in CSS pixels, kept in AFTERHOURS_HUD_SHOTS when that names a folder.
async function canvasShot(game, phone, screen) {
    const canvas = await game.canvasBox();
    const png = await game.page.screenshot({type: 'png', scale: 'css',
        clip: {x: canvas.left, y: canvas.top, width: canvas.width, height: canvas.height}});
    if (process.env.AFTERHOURS_HUD_SHOTS) {
        fs.mkdirSync(process.env.AFTERHOURS_HUD_SHOTS, {recursive: true});
        fs.writeFileSync(path.join(process.env.AFTERHOURS_HUD_SHOTS,
            `${phone.ratio.replace(':', 'x')}-${screen.replace(/ /g, '-')}.png`), png);
    }
    return png;
}

// Lets `seconds` of game time pass (a panel without controls slides in).
async function gameSeconds(game, seconds) {
    const start = (await game.state()).time;
    await game.waitFor((s) => s.time >= start + seconds, `${seconds} s of game time`);
}

// Checks one screen: the layout of what a finger meets, and that each is drawn where it is said
// to be. Returns the targets for the taps that follow.
async function checkScreen(t, game, phone, screen, expected, accept) {
    const targets = await settledTargets(game, accept ?? ((names) => expected.every((n) => names.includes(n))),
        `${screen}: ${expected.join(', ')}`);
    const canvas = await game.canvasBox();
    // What the browser shows can be a few frames behind the game's own count when its GPU side
    // is busy, so the screenshot is taken again for a while before a control counts as not drawn.
    let notDrawn = [];
    for (const end = Date.now() + 10000; ;) {
        const shot = readPng(await canvasShot(game, phone, screen));
        notDrawn = [];
        for (const target of targets) {
            const {share} = standsOut(shot, target, canvas);
            if (share < 0.03) {
                notDrawn.push(`${describe(target)}: nothing stands out where it is said to be drawn (${(100 * share).toFixed(1)}%)`);
            }
        }
        if (notDrawn.length === 0 || Date.now() >= end) {
            break;
        }
        await game.page.waitForTimeout(250);
    }
    const faults = [...layoutFaults(targets, canvas, safeAreaOf(phone)), ...notDrawn];
    t.diagnostic(`${phone.ratio} ${screen}: ${targets.map(describe).join(', ')}`);
    assert.deepEqual(faults, [], `${phone.ratio} ${screen}`);
    return targets;
}

// A tap through the browser at the centre of the named target of the last check.
async function tapTarget(game, targets, name) {
    const target = targets.find((t) => t.name === name);
    assert.ok(target, `no ${name} to tap among ${targets.map((t) => t.name).join(', ')}`);
    await game.tap({x: target.left + target.width / 2, y: target.top + target.height / 2});
}

for (const phone of PHONES) {
    test(`the menu and the HUD fit a ${phone.ratio} phone${phone.insets ? ' with a notch' : ''}`, async (t) => {
        const {game, context} = await openGame(phone);
        try {
            await game.waitFor((s) => s.scene === 'Menu', 'the menu');
            for (let end = Date.now() + 30000; !(await pictureShown(game.page));) {
                assert.ok(Date.now() < end, 'the menu never showed a picture');
                await game.page.waitForTimeout(200);
            }
            const menuButtons = ['Start', 'AboutButton', 'SettingsButton', 'LevelsButton', 'SupportButton', 'Quit'];
            let menu = await checkScreen(t, game, phone, 'menu', menuButtons);
            for (const [button, shown] of MENU_PANELS) {
                await tapTarget(game, menu, button);
                const panel = await checkScreen(t, game, phone, `menu ${button}`, [shown, 'Back']);
                await tapTarget(game, panel, 'Back');
                menu = await checkScreen(t, game, phone, 'menu', menuButtons, (names) => !names.includes('Back') &&
                    menuButtons.every((n) => names.includes(n)));
            }

            await tapTarget(game, menu, 'Start');
            await game.waitFor((s) => s.scene === 'Apartment' && s.dialog, 'the first line', 40000);
            await canvasShot(game, phone, 'first line');
            await game.waitFor((s) => s.control === true, 'control in the first room', 40000);
            const buttons = ['Inventory', 'Phone', 'Settings'];
            let hud = await checkScreen(t, game, phone, 'hud', buttons);

            await tapTarget(game, hud, 'Inventory');
            await game.waitFor((s) => s.panels.inventory === true, 'the inventory to open');
            await checkScreen(t, game, phone, 'inventory', ['Slot1']);
            // Beside the window, away from the buttons: the window closes.
            const box = await game.canvasBox();
            await game.tap({x: box.left + box.width * 0.5, y: box.top + box.height * 0.2});
            await game.waitFor((s) => s.panels.inventory === false, 'the inventory to close');

            hud = await checkScreen(t, game, phone, 'hud', buttons);
            await tapTarget(game, hud, 'Phone');
            await game.waitFor((s) => s.panels.phone === true, 'the phone to open');
            await gameSeconds(game, 0.5);
            const withPhone = await checkScreen(t, game, phone, 'phone', buttons);
            await tapTarget(game, withPhone, 'Phone');
            await game.waitFor((s) => s.panels.phone === false, 'the phone to close');

            hud = await checkScreen(t, game, phone, 'hud', buttons);
            await tapTarget(game, hud, 'Settings');
            await game.waitFor((s) => s.panels.settings === true, 'the settings panel');
            const settings = await checkScreen(t, game, phone, 'settings',
                ['Sensitivity', 'Music', 'Effects', 'Inversion', 'Hints', 'LargeSubtitles', 'GyroLook', 'Settings'],
                (names) => !names.includes('Inventory') && names.includes('GyroLook'));
            await tapTarget(game, settings, 'GyroLook');
            await game.waitFor((s) => s.settings.gyroLook === true, 'the gyroscope setting on');
            await tapTarget(game, settings, 'LargeSubtitles');
            await game.waitFor((s) => s.settings.subtitleSize === 'large', 'large subtitles');
            await tapTarget(game, settings, 'Settings');
            await game.waitFor((s) => s.panels.settings === false, 'the settings panel closed');
            assert.equal((await game.state()).errors, 0);
        } catch (error) {
            error.message += `\n  ${game.log.slice(-10).join('\n  ')}`;
            throw error;
        } finally {
            await context.close();
        }
    });
}
