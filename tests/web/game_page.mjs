import {keepLog} from './browser.mjs';

// The web edition in one browser tab, as a test sees it. Touches go through the browser
// (DevTools' Input.dispatchTouchEvent), never into the game's code; the game is only asked
// what it shows (its state dump) and where a named object is drawn, to know where to touch.
export class GamePage {
    constructor(page, cdp) {
        this.page = page;
        this.cdp = cdp;
        this.log = keepLog(page);
    }

    static async open(context, url) {
        const page = await context.newPage();
        const game = new GamePage(page, await context.newCDPSession(page));
        await game.goto(url);
        return game;
    }

    async goto(url) {
        await this.page.goto(url);
        await this.waitFor((s) => s && s.scene, 'the game to start');
    }

    async reload() {
        await this.page.reload();
        await this.waitFor((s) => s && s.scene, 'the game to start again');
    }

    // The game's state dump (the keys of the desktop's --state), or null before it runs.
    async state() {
        return this.page.evaluate(() => {
            if (!window.Module || !Module._afterhours_state || document.body.dataset.game !== 'running') {
                return null;
            }
            return JSON.parse(Module.UTF8ToString(Module._afterhours_state()));
        });
    }

    // Polls the state until `accept(state)` holds; fails naming what was awaited and the last state.
    async waitFor(accept, what, timeoutMs = 30000) {
        const end = Date.now() + timeoutMs;
        let last = null;
        while (Date.now() < end) {
            last = await this.state();
            if (accept(last)) {
                return last;
            }
            await this.page.waitForTimeout(100);
        }
        const tail = this.log.slice(-15).join('\n  ');
        throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}\n  ${tail}`);
    }

    async canvasBox() {
        return this.page.evaluate(() => {
            const canvas = document.getElementById('canvas');
            const r = canvas.getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height,
                    pixelWidth: canvas.width, pixelHeight: canvas.height};
        });
    }

    // Where the named widget or world object is drawn, in CSS pixels of the page; null when it
    // is behind the view or off the canvas.
    async locate(name) {
        const answer = await this.page.evaluate((wanted) => {
            const bytes = new TextEncoder().encode(wanted + '\0');
            const at = Module._malloc(bytes.length);
            Module.HEAPU8.set(bytes, at);
            const reply = Module.UTF8ToString(Module._afterhours_locate(at));
            Module._free(at);
            return JSON.parse(reply);
        }, name);
        this.lastLocate = answer;
        if (answer.error) {
            return null;
        }
        const box = await this.canvasBox();
        const x = box.left + answer.x * box.width / answer.screenWidth;
        const y = box.top + (answer.screenHeight - answer.y) * box.height / answer.screenHeight;
        const inside = x >= box.left && x <= box.left + box.width && y >= box.top && y <= box.top + box.height;
        return inside ? {x, y} : null;
    }

    // Every control a finger could meet now, as the game lays them out: [{name, left, top,
    // width, height, takesCentre}] in CSS pixels of the page (takesCentre: a press at its centre
    // reaches it, nothing lies over it there).
    async touchTargets() {
        const answer = await this.page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._afterhours_touch_targets())));
        if (answer.error) {
            throw new Error(answer.error);
        }
        const box = await this.canvasBox();
        const sx = box.width / answer.screenWidth;
        const sy = box.height / answer.screenHeight;
        return answer.targets.map((t) => ({name: t.name, takesCentre: t.takesCentre,
            left: box.left + t.x * sx, top: box.top + (answer.screenHeight - t.y - t.height) * sy,
            width: t.width * sx, height: t.height * sy}));
    }

    // CSS pixels for a point given in game pixels from the canvas's bottom-left.
    async fromGamePixels(x, y) {
        const box = await this.canvasBox();
        return {x: box.left + x * box.width / box.pixelWidth,
                y: box.top + (box.pixelHeight - y) * box.height / box.pixelHeight};
    }

    async touch(type, points) {
        await this.cdp.send('Input.dispatchTouchEvent', {
            type, touchPoints: points.map((p, id) => ({x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1})),
        });
    }

    async tap(point) {
        await this.touch('touchStart', [point]);
        await this.page.waitForTimeout(80);
        await this.touch('touchEnd', []);
    }

    async tapNamed(name) {
        await this.tap(await this.waitUntilSeen(name));
    }

    // One finger from `from` to `to` over `ms`, moving every animation frame or so.
    async drag(from, to, ms = 500) {
        const steps = Math.max(2, Math.round(ms / 16));
        await this.touch('touchStart', [from]);
        for (let i = 1; i <= steps; ++i) {
            const t = i / steps;
            await this.touch('touchMove', [{x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t}]);
            await this.page.waitForTimeout(ms / steps);
        }
        await this.touch('touchEnd', []);
    }

    // Waits until the view has stopped easing after a drag: the same view over three drawn frames.
    async settle(timeoutMs = 10000) {
        const end = Date.now() + timeoutMs;
        let since = await this.state();
        while (Date.now() < end) {
            await this.page.waitForTimeout(50);
            const now = await this.state();
            if (Math.abs(now.view.yaw - since.view.yaw) > 0.05 || Math.abs(now.view.pitch - since.view.pitch) > 0.05) {
                since = now;
            } else if (now.frame - since.frame >= 3) {
                return;
            }
        }
    }

    // Where the named thing is drawn, once it is there and has stopped moving (a panel sliding
    // in would take the touch somewhere else): the same place over three drawn frames.
    async waitUntilSeen(name, timeoutMs = 20000) {
        const end = Date.now() + timeoutMs;
        let since = null; // {at, frame} where it was first seen in its present place
        while (Date.now() < end) {
            const at = await this.locate(name);
            const frame = (await this.state()).frame;
            const same = at && since && Math.abs(at.x - since.at.x) < 0.5 && Math.abs(at.y - since.at.y) < 0.5;
            if (!same) {
                since = at ? {at, frame} : null;
            } else if (frame - since.frame >= 3) {
                return at;
            }
            await this.page.waitForTimeout(50);
        }
        throw new Error(`${name} never came to rest on the screen: ${JSON.stringify(this.lastLocate)}`);
    }

    // Drags the view round, a step at a time, until the named world object is on the screen,
    // and returns where it is drawn once the view has stopped there (a view still easing out of
    // the last drag would carry the object away from under the finger).
    async turnUntilSeen(name, stepCss = 150, attempts = 30) {
        const box = await this.canvasBox();
        const y = box.top + box.height * 0.5;
        const margin = box.width * 0.15;
        const wellInside = (at) => at && at.x > box.left + margin && at.x < box.left + box.width - margin;
        for (let i = 0; i < attempts; ++i) {
            if (wellInside(await this.locate(name))) {
                const at = await this.waitUntilSeen(name);
                if (wellInside(at)) {
                    return at;
                }
            }
            const middle = box.left + box.width / 2;
            await this.drag({x: middle + stepCss / 2, y}, {x: middle - stepCss / 2, y}, 300);
            await this.settle();
        }
        throw new Error(`${name} never came into view`);
    }
}
