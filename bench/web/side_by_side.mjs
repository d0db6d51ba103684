#!/usr/bin/env node
// The web edition and the two web panorama viewers side by side in one run: the same 4096x2048
// picture at 1280x720 in the same headless Chromium with the same flags and WebGL mode, the
// view turning at 36 deg/s, runs interleaved repetition by repetition (odd ones in one order,
// even ones backwards), a fresh browser per run.
//
//   node bench/web/side_by_side.mjs [--reps 5] [--modes llvmpipe[,uncapped]] [--site build/web/site] [--out FILE]
//
// Modes are the anchors' (measure.js): llvmpipe = WebGL through ANGLE on EGL on Mesa's llvmpipe,
// uncapped = Chromium's own software WebGL; both without the 60 Hz cap. The game's picture goes
// in as its first room's panorama (web_runs.mjs). Prints fps while turning, CPU ms per frame,
// start to the first drawn room and peak memory, with the ratios to the viewers.
// Goals: fps at least 1.3x the faster viewer's, CPU per frame at most the viewers', the first
// room drawn no later than theirs; exit status 1 when one is missed.
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import {prepareSite, serveBenchSite, webRun} from './web_runs.mjs';

const require = createRequire(import.meta.url);
const A = require('../anchors/anchors.js');
const R = require('../anchors/report.js');

function option(name, fallback) {
    const i = process.argv.indexOf('--' + name);
    return i >= 0 ? process.argv[i + 1] : fallback;
}
const REPS = Number(option('reps', 5));
const MODES = option('modes', 'llvmpipe').split(',');
const SITE = path.resolve(option('site', path.join(A.treeRoot, 'build', 'web', 'site')));
const VIEWERS = ['pannellum', 'psv'];
const RESULTS = path.join(A.treeRoot, 'bench', 'anchors', 'results');
const OUT = path.resolve(option('out', path.join(RESULTS, 'web_side_by_side.json')));
const GOALS = [
    ['fps', (r) => r.ratioToFaster.median >= 1.3, 'fps at least 1.3x the faster viewer\'s'],
    ['cpuMsPerFrame', (r) => r.ratioToBest.median <= 1, 'CPU per frame at most the viewers\''],
    ['firstFrameFromLaunchMs', (r) => r.ratioToBest.median <= 1, 'first room drawn no later than the viewers\' picture'],
];

function describe(r) {
    const f = (x, d = 1) => (x == null ? '-' : x.toFixed(d));
    return `fps ${f(r.fps)} (p95 ${f(r.p95FrameMs)} ms, ${r.framesWithDraws}/${r.frames} drew) cpu ${f(r.cpuMsPerFrame)} ms/frame ` +
        `on ${f(r.cpuCores, 2)} cores, first frame ${f(r.firstFrameFromLaunchMs, 0)} ms` +
        (r.firstFrameAsPlayedMs == null ? '' : ` (as played, title card and all: ${f(r.firstFrameAsPlayedMs, 0)} ms)`) + `, rss ${f(r.peakRssMB, 0)} MB ` +
        `pss ${f(r.peakPssMB, 0)} MB, gl ${r.glRenderer}, load ${r.load}`;
}

async function main() {
    fs.mkdirSync(RESULTS, {recursive: true});
    const prep = prepareSite(SITE);
    const game = await serveBenchSite(prep.site);
    const viewers = await A.serve.start(0);
    const viewersBase = `http://127.0.0.1:${viewers.address().port}`;
    const meta = {...A.machineFacts(), game: {site: SITE, commit: A.gitCommit()}, reps: REPS, modes: MODES};
    console.log(`web side by side: ${REPS} repetitions, modes ${MODES.join(', ')}, ${meta.chromium}, llvmpipe threads ${meta.llvmpipeThreads}`);
    console.log(`load at start: ${meta.uptime}`);
    const plan = MODES.flatMap((mode) => [{mode}, ...VIEWERS.map((viewer) => ({viewer, mode}))]);
    const runs = [];
    try {
        for (let rep = 1; rep <= REPS; rep++) {
            for (const step of rep % 2 ? plan : [...plan].reverse()) {
                const shot = rep === 1 ? path.join(RESULTS, `${step.viewer || 'web'}_${step.mode}.jpg`) : null;
                const run = step.viewer
                    ? R.fromViewerRun(await A.measure.oneRun(viewersBase, step.viewer, step.mode, rep, shot))
                    : await webRun(game.address, step.mode, rep, shot);
                if (step.mode === 'llvmpipe' && !/llvmpipe/i.test(run.glRenderer || '')) {
                    throw new Error(`${run.subject} did not draw on llvmpipe but on ${run.glRenderer}`);
                }
                console.log(`rep ${rep} ${run.subject} ${step.mode}: ${describe(run)}`);
                runs.push(run);
            }
        }
    } finally {
        game.server.close();
        viewers.close();
        fs.rmSync(prep.work, {recursive: true, force: true});
    }
    meta.uptimeEnd = require('child_process').execSync('uptime').toString().trim();
    const results = {meta, modes: {}, runs};
    let met = true;
    for (const mode of MODES) {
        const modeRuns = runs.filter((r) => r.kind === mode);
        const gameFor = (rep, key) => (modeRuns.find((r) => r.subject === 'game' && r.rep === rep) || {})[key];
        const figures = R.summarize(modeRuns, VIEWERS, gameFor);
        results.modes[mode] = figures;
        console.log(`\nbrowser mode ${mode} (median [min-max] of ${REPS}; ratios per repetition):`);
        R.printTable(figures, VIEWERS, 'web edition');
        for (const [key, holds, text] of GOALS) {
            const ok = holds(figures[key]);
            met = met && ok;
            console.log(`goal: ${text}: ${ok ? 'met' : 'MISSED'}`);
        }
    }
    console.log(`load at end: ${meta.uptimeEnd}`);
    fs.writeFileSync(OUT, JSON.stringify(results, null, 1) + '\n');
    console.log(`wrote ${OUT}`);
    process.exitCode = met ? 0 : 1;
}

main().catch((e) => { console.error(e); process.exit(2); });
