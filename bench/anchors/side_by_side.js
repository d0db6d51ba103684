#!/usr/bin/env node
// The game's window backend and the two web panorama viewers, side by side in one run: the same
// 4096x2048 picture at 1280x720 on the same software rasteriser (Mesa's llvmpipe: the game
// offscreen through EGL, Chromium through ANGLE on EGL), the view turning at 36 deg/s, runs
// interleaved repetition by repetition (odd repetitions in one order, even ones backwards).
//
//   node bench/anchors/side_by_side.js [--game build/release/afterhours] [--reps 5]
//        [--modes llvmpipe[,uncapped]] [--out FILE] [--baseline BINARY] [--baseline-env VAR=VALUE]
//
// Per repetition: the game turning in its first room (the picture as that room's panorama),
// the game's one-room bench scene (the picture on its first frame: launch to first frame), the
// menu (launch to first frame), and each viewer per browser mode through the anchors' own
// measure.js (fresh browser each run). Prints fps while turning, CPU ms per frame, first frame
// from launch and peak memory, with the game's ratio to the faster viewer of each repetition.
// Goal: fps at least 1.5x the faster viewer's; exit status 1 when missed. With --baseline (another
// build of the game) or --baseline-env (the same game with a variable set), a baseline's turn
// joins each repetition, for a before-and-after in the same run.
'use strict';
const fs = require('fs');
const path = require('path');
const A = require('./anchors');
const W = require('./window_runs');
const R = require('./report');

function option(name, fallback) {
  const i = process.argv.indexOf('--' + name);
  return i >= 0 ? process.argv[i + 1] : fallback;
}
const GAME = path.resolve(option('game', path.join(A.treeRoot, 'build', 'release', 'afterhours')));
const REPS = Number(option('reps', 5));
const MODES = option('modes', 'llvmpipe').split(',');
const VIEWERS = ['pannellum', 'psv'];
const RESULTS = path.join(__dirname, 'results');
const OUT = path.resolve(option('out', path.join(RESULTS, 'side_by_side.json')));
const FPS_GOAL = 1.5;
const BASELINE_ENV = option('baseline-env', null);
const BASELINE = option('baseline', null) || BASELINE_ENV ? {
  subject: 'baseline',
  binary: option('baseline', null) ? path.resolve(option('baseline', null)) : GAME,
  env: BASELINE_ENV ? Object.fromEntries([BASELINE_ENV.split(/=(.*)/s).slice(0, 2)]) : {},
} : null;

function describe(r) {
  const f = (x, d = 1) => (x == null ? '-' : x.toFixed(d));
  return `fps ${f(r.fps)} (p95 ${f(r.p95FrameMs)} ms) cpu ${f(r.cpuMsPerFrame)} ms/frame on ${f(r.cpuCores, 2)} cores, ` +
    `first frame ${f(r.firstFrameFromLaunchMs, 0)} ms, rss ${f(r.peakRssMB, 0)} MB pss ${f(r.peakPssMB, 0)} MB, load ${r.load}`;
}

async function main() {
  if (!fs.existsSync(GAME)) throw new Error(`no game binary at ${GAME} (build the release preset first)`);
  fs.mkdirSync(RESULTS, { recursive: true });
  const prep = W.prepare(GAME);
  const server = await A.serve.start(0);
  const base = `http://127.0.0.1:${server.address().port}`;
  const meta = { ...A.machineFacts(), game: { binary: GAME, commit: A.gitCommit(), turn: W.TURN }, reps: REPS, modes: MODES };
  console.log(`side by side: ${REPS} repetitions, modes ${MODES.join(', ')}, ${meta.chromium}, llvmpipe threads ${meta.llvmpipeThreads}`);
  console.log(`load at start: ${meta.uptime}`);

  const plan = [{ game: 'turn' }];
  if (BASELINE) plan.push({ game: 'turn', variant: BASELINE });
  MODES.forEach((mode, i) => {
    for (const viewer of VIEWERS) plan.push({ viewer, mode });
    if (i === 0) plan.push({ game: 'bench' }, { game: 'menu' });
  });
  const runs = [];
  try {
    for (let rep = 1; rep <= REPS; rep++) {
      for (const step of rep % 2 ? plan : [...plan].reverse()) {
        let run;
        if (step.game) {
          const shot = rep === 1 && step.game === 'turn' ? path.join(RESULTS, 'game_turn.png') : null;
          run = await W.windowRun(step.game, rep, prep, step.variant ? null : shot, step.variant);
        } else {
          const shot = rep === 1 ? path.join(RESULTS, `${step.viewer}_${step.mode}.jpg`) : null;
          run = R.fromViewerRun(await A.measure.oneRun(base, step.viewer, step.mode, rep, shot));
          if (step.mode === 'llvmpipe' && !/llvmpipe/i.test(run.glRenderer || '')) {
            throw new Error(`${step.viewer} did not draw on llvmpipe but on ${run.glRenderer}`);
          }
        }
        console.log(`rep ${rep} ${run.subject} ${run.kind}: ${describe(run)}`);
        runs.push(run);
      }
    }
  } finally {
    server.close();
    fs.rmSync(prep.work, { recursive: true, force: true });
  }
  meta.uptimeEnd = require('child_process').execSync('uptime').toString().trim();

  // The game's frames and memory come from its turn, its first frame from the bench scene (whose
  // first frame shows the picture, as the viewers' first frame is counted).
  const gameRun = (rep, kind) => runs.find((r) => r.subject === 'game' && r.kind === kind && r.rep === rep);
  const gameFor = (rep, key) => (gameRun(rep, key === 'firstFrameFromLaunchMs' ? 'bench' : 'turn') || {})[key];
  const results = { meta, modes: {}, menuFirstFrameMs: R.spread(runs.filter((r) => r.kind === 'menu').map((r) => r.firstFrameFromLaunchMs)), runs };
  let met = true;
  for (const mode of MODES) {
    const modeRuns = runs.filter((r) => r.subject === 'game' || r.kind === mode);
    const figures = R.summarize(modeRuns, VIEWERS, gameFor);
    results.modes[mode] = figures;
    console.log(`\nbrowser mode ${mode} (median [min-max] of ${REPS}; ratio per repetition to the faster viewer):`);
    R.printTable(figures, VIEWERS, 'game');
    if (mode === 'llvmpipe') {
      const ratio = figures.fps.ratioToFaster.median;
      met = ratio >= FPS_GOAL;
      console.log(`fps goal (at least ${FPS_GOAL}x the faster viewer, same rasteriser): ${ratio.toFixed(2)}x, ${met ? 'met' : 'MISSED'}`);
    }
  }
  if (BASELINE) {
    const turns = (subject) => runs.filter((r) => r.subject === subject && r.kind === 'turn');
    const ratios = R.spread(turns('game').map((g) => {
      const b = turns('baseline').find((r) => r.rep === g.rep);
      return b ? g.fps / b.fps : null;
    }));
    const fps = R.spread(turns('baseline').map((r) => r.fps));
    results.baseline = { ...BASELINE, fps, gameToBaseline: ratios };
    console.log(`baseline (${BASELINE.binary}${BASELINE_ENV ? ' with ' + BASELINE_ENV : ''}): fps ${fps.median.toFixed(1)} ` +
      `[${fps.min.toFixed(1)}-${fps.max.toFixed(1)}]; game / baseline per repetition ${ratios.median.toFixed(2)}x ` +
      `[${ratios.min.toFixed(2)}-${ratios.max.toFixed(2)}]`);
  }
  const menu = results.menuFirstFrameMs;
  console.log(`game menu, launch to first frame: ${menu.median.toFixed(0)} ms [${menu.min.toFixed(0)}-${menu.max.toFixed(0)}]`);
  console.log(`load at end: ${meta.uptimeEnd}`);
  fs.writeFileSync(OUT, JSON.stringify(results, null, 1) + '\n');
  console.log(`wrote ${OUT}`);
  process.exitCode = met ? 0 : 1;
}

main().catch((e) => { console.error(e); process.exit(2); });
