// The whole game in the web edition, from the menu's Start through every room and puzzle to the
// ending and back to the menu, played by the desktop's own walkthrough (tests/e2e/full_game.input)
// through the page's ?input=, and left in the end state the desktop's FullGame test checks.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {openScripted, startSession} from './browser.mjs';

// The script taps at 1280x720 coordinates ("tap 900 500" beside the open bag): 1024x576 is the
// smallest 16:9 screen where that still lands beside it (at 960x540 it hits the settings gear).
// One device pixel a CSS pixel and no 60 Hz cap keep the frames cheap.
const VIEWPORT = {width: 1024, height: 576};
// A frame every 50 ms of game time, as the desktop's headless run at 20 fps: at 100 ms the bag is
// still sliding in when the script taps its slot.
const STEP = 0.05;
const SECONDS = 246; // as the desktop's test: the script's last line is at 244.4 s

let session;
let page;
let log;

before(async () => {
    session = await startSession({uncapped: true});
    ({page, log} = await openScripted(session, 'tests/e2e/full_game.input',
        `fixed-step=${STEP}&seconds=${SECONDS}&strict=1&offline=0&fullscreen=0`, {viewport: VIEWPORT}));
});

after(() => session?.close());

test('the walkthrough plays from the menu to the ending and back to the menu', async () => {
    await page.waitForFunction(() => document.body.dataset.game === 'ended', null, {timeout: 600000, polling: 500});
    const exitCode = await page.evaluate(() => Number(document.body.dataset.exitCode));
    const failures = log.filter((line) => /Input failure|failed|page error/.test(line));
    assert.equal(exitCode, 0, `the run ended with ${exitCode}:\n  ${(failures.length ? failures : log.slice(-15)).join('\n  ')}`);
    // The state the game wrote when the run ended (the page passes --state /run/state.json).
    const state = await page.evaluate(() => JSON.parse(Module.FS.readFile('/run/state.json', {encoding: 'utf8'})));
    assert.equal(state.scene, 'Menu');
    assert.equal(state.errors, 0);
    // The ending leaves a finished save that starts a new game on the landing.
    assert.equal(state.save.finished, true);
    assert.equal(state.save.aptName, 'apt_0_0');
    assert.equal(state.save.safeState, 0);
    assert.equal(state.save.phoneImageIndex, 0);
    assert.deepEqual(failures, []);
});
