// The slice played by finger in a phone's browser: the menu, looking around, the flat door with
// the key ring, a reload that resumes in the saved room, and the pause while the page is away.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {PHONE, startSession} from './browser.mjs';
import {GamePage} from './game_page.mjs';
import {pictureShown} from './screen_pixels.mjs';

let session;
let game;

before(async () => {
    session = await startSession();
    game = await GamePage.open(await session.browser.newContext(PHONE), session.address);
});

after(() => session?.close());

// Degrees from a to b the short way round, signed.
function turn(a, b) {
    return ((b - a + 540) % 360) - 180;
}

// Polls the screen until the canvas shows a picture.
async function waitForPicture(what, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    while (!(await pictureShown(game.page))) {
        if (Date.now() > end) {
            throw new Error(`${what} never showed a picture:\n  ${game.log.slice(-15).join('\n  ')}`);
        }
        await game.page.waitForTimeout(200);
    }
}

test('the menu answers a tap on Start and the first room comes up', async () => {
    await game.waitFor((s) => s.scene === 'Menu', 'the menu');
    await waitForPicture('the menu');
    await game.tapNamed('Start');
    await game.waitFor((s) => s.scene === 'Apartment' && s.room === 'apt_0_0', 'the landing');
    // The opening line plays and then the player gets control.
    await game.waitFor((s) => s.control === true, 'control of the view', 20000);
    await waitForPicture('the landing');
    // A picture decoded while its bytes were still on the way would be lost for good.
    assert.deepEqual(game.log.filter((line) => line.includes('Picture not shown')), []);
    // Start's click and the opening line were decoded without holding the page's thread.
    assert.deepEqual(game.log.filter((line) => line.includes('Blocking on the main thread')), []);
    // The game's log is on the console, each line by its level, for a player's bug report.
    const kinds = {'Warning: ': 'warning', 'Error: ': 'error'};
    assert.ok(game.log.some((line, i) => line.startsWith('Platform Web') && game.log.types[i] === 'log'),
        `the game's first line is not on the console:\n  ${game.log.slice(0, 10).join('\n  ')}`);
    game.log.forEach((line, i) => {
        const prefix = Object.keys(kinds).find((k) => line.startsWith(k));
        if (prefix) {
            assert.equal(game.log.types[i], kinds[prefix], line);
        }
    });
});

test('dragging turns the view, and dragging back turns it back', async () => {
    const box = await game.canvasBox();
    const y = box.top + box.height / 2;
    // A short drag: the look turns faster the farther the finger is from where it went down, and
    // a turn past half a circle could not tell its direction.
    const left = {x: box.left + box.width * 0.45, y};
    const right = {x: box.left + box.width * 0.55, y};
    const start = (await game.state()).view.yaw;
    await game.drag(right, left, 250);
    await game.settle();
    const turned = (await game.state()).view.yaw;
    assert.ok(Math.abs(turn(start, turned)) > 2, `a drag across a tenth of the screen turned ${start} -> ${turned}`);
    await game.drag(left, right, 250);
    await game.settle();
    const back = (await game.state()).view.yaw;
    // The look eases out after the finger lifts, so the way back is not exact; its direction is.
    assert.ok(Math.sign(turn(turned, back)) === -Math.sign(turn(start, turned)) &&
        Math.abs(turn(turned, back)) > 2, `dragging back turned ${turned} -> ${back}`);
});

test('the key ring opens the flat door', async () => {
    // A swipe that ends on the bag button before the game's next frame is a drag, not a tap on
    // it: the page's thread is held while the finger goes down, moves and lifts, so that the game
    // sees the whole swipe in one frame.
    const bag = await game.waitUntilSeen('Inventory');
    const busy = game.page.evaluate(() => {
        const end = performance.now() + 800;
        while (performance.now() < end) {}
    });
    await new Promise((resolve) => setTimeout(resolve, 150));
    await Promise.all([game.touch('touchStart', [{x: bag.x + 150, y: bag.y - 100}]),
        game.touch('touchMove', [bag]), game.touch('touchEnd', []), busy]);
    await game.page.waitForTimeout(1000);
    assert.equal((await game.state()).panels.inventory, false, 'a swipe onto the bag opened it');

    await game.tapNamed('Inventory');
    await game.waitFor((s) => s.panels.inventory === true, 'the inventory to open');
    await game.tap(await game.waitUntilSeen('Slot1'));
    await game.waitFor((s) => s.equipped === 'FlatKey', 'the key ring in hand');
    const box = await game.canvasBox();
    await game.tap({x: box.left + box.width * 0.7, y: box.top + box.height * 0.3});
    await game.waitFor((s) => s.panels.inventory === false, 'the inventory to close');
    const door = await game.turnUntilSeen('Door_apt_0');
    // What the game showed when the finger went down, for the message if the walk never comes.
    const atTap = {door, located: game.lastLocate, state: await game.state()};
    await game.tap(door);
    const s = await game.waitFor((s) => s.room === 'apt_0' && s.save && s.save.aptName === 'apt_0',
        'the hall, saved', 20000).catch((error) => {
        error.message += `\n  at the tap: ${JSON.stringify(atTap)}`;
        throw error;
    });
    assert.equal(s.errors, 0);
});

test('a reload resumes in the saved room', async () => {
    // The save was flushed to the browser's storage when it was written.
    await game.reload();
    const menu = await game.waitFor((s) => s.scene === 'Menu', 'the menu after the reload');
    assert.equal(menu.save && menu.save.aptName, 'apt_0', 'the save survived the reload');
    await game.tapNamed('Start');
    await game.waitFor((s) => s.scene === 'Apartment' && s.room === 'apt_0', 'the hall again', 20000);
});

async function gameTimeOver(ms) {
    const start = (await game.state()).time;
    await game.page.waitForTimeout(ms);
    return (await game.state()).time - start;
}

test('game time stands still while the page is hidden or has lost the focus', async () => {
    // A slow software renderer may draw only a few frames a second, each at most 0.1 s of game
    // time: "runs" means clearly more than one frame's worth, "stands still" less than one.
    assert.ok(await gameTimeOver(1500) > 0.15, 'game time runs in the foreground');
    // Headless Chromium has no real minimised window or other app: the page is told it is
    // hidden, as the browser tells it when the player switches apps.
    await game.page.evaluate(() => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.ok(await gameTimeOver(1500) < 0.1, 'game time stands still while hidden');
    await game.page.evaluate(() => {
        delete document.hidden;
        delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
    });
    assert.ok(await gameTimeOver(1500) > 0.15, 'game time runs again when shown');

    // The same for a page that loses the focus (the notification shade, another window).
    await game.page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    assert.ok(await gameTimeOver(1500) < 0.1, 'game time stands still without the focus');
    await game.page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    assert.ok(await gameTimeOver(1500) > 0.15, 'game time runs again with the focus');
});

// The phone's turns as its browser reports them: the browser's own deviceorientation event,
// dispatched from the page (headless Chromium has no motion sensor). Landscape, held up to the
// eye, turned by `alpha` (counter-clockwise seen from above).
async function turnPhone(alpha) {
    await game.page.evaluate((alpha) => window.dispatchEvent(
        new DeviceOrientationEvent('deviceorientation', {alpha, beta: 0, gamma: -90})), alpha);
    await game.settle();
}

test('the gyroscope setting, off by default, turns the view with the phone', async () => {
    await game.waitFor((s) => s.control === true, 'control of the view');
    let before = (await game.state()).view.yaw;
    await turnPhone(0);
    await turnPhone(-40);
    assert.ok(Math.abs(turn(before, (await game.state()).view.yaw)) < 1, 'off: the phone turns nothing');
    assert.equal((await game.state()).settings.gyroLook, false);

    await game.tapNamed('Settings');
    await game.waitFor((s) => s.panels.settings === true, 'the settings panel');
    await game.tap(await game.waitUntilSeen('GyroLook'));
    await game.waitFor((s) => s.settings.gyroLook === true, 'the gyroscope setting on');
    await game.tapNamed('Settings');
    await game.waitFor((s) => s.panels.settings === false && s.control === true, 'the panel closed');

    await turnPhone(0);
    before = (await game.state()).view.yaw;
    await turnPhone(-40); // a turn to the right
    const turned = turn(before, (await game.state()).view.yaw);
    assert.ok(Math.abs(turned - 40) < 2, `a phone turned 40 degrees right turned the view ${turned}`);
});
