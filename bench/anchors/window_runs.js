// The game's window backend (offscreen: EGL on Mesa's llvmpipe, vsync off), run the way the
// viewers are measured: the same 4096x2048 picture at 1280x720, the view turning at 36 deg/s,
// 1 s of warm-up and 10 s measured. The window backend's per-frame log (AFTERHOURS_FRAME_STATS
// with AFTERHOURS_FRAME_LOG=1) gives every presented frame's time, work and game time.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, execFileSync } = require('child_process');
const A = require('./anchors');

const M = A.measure;

// The player gets control of the view in the first room before 10 s of game time; a finger held
// 172.8 px right of where the drag began (the drag begins at the first move) turns the view at
// 0.5 (default sensitivity) * 3000 * 0.1 * 172.8 / 720 = 36 deg/s, the viewers' rate.
const TURN = { controlBy: 9.9, touchAt: 10.0, dragAt: 10.1, fingerAt: 10.2, from: 11.2, to: 21.2, seconds: 21.3 };
const DEG_PER_S = 36;
const TURN_INPUT = `at ${TURN.controlBy} expect control true
at ${TURN.touchAt} touch down 0 640 360
at ${TURN.dragAt} touch move 0 700 360
at ${TURN.fingerAt} touch move 0 872.8 360
`;

// A folder for one benchmark run: a content copy with the picture as the first room's panorama,
// the one-room bench scene of bench/desktop_frame_bench.sh with the picture, the turn script.
function prepare(gameBinary) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'anchors-window-'));
  const turnContent = path.join(work, 'content_turn');
  fs.cpSync(path.join(A.treeRoot, 'content'), turnContent, { recursive: true });
  fs.copyFileSync(A.picture, path.join(turnContent, 'Rooms', 'apt_0_0.jpg'));

  const benchContent = path.join(work, 'content_bench');
  fs.mkdirSync(path.join(benchContent, 'scenes'), { recursive: true });
  fs.copyFileSync(A.picture, path.join(benchContent, 'bench_panorama.jpg'));
  const script = fs.readFileSync(path.join(A.treeRoot, 'bench', 'desktop_frame_bench.sh'), 'utf8');
  const scene = /desktop_bench\.json" <<'JSON'\n([\s\S]*?)\nJSON\n/.exec(script);
  if (!scene) throw new Error('no bench scene in bench/desktop_frame_bench.sh');
  fs.writeFileSync(path.join(benchContent, 'scenes', 'desktop_bench.json'), scene[1] + '\n');

  const turnInput = path.join(work, 'turn.input');
  fs.writeFileSync(turnInput, TURN_INPUT);
  const prep = { work, gameBinary, turnContent, benchContent, turnInput };
  prep.startYaw = yawBeforeTheTurn(prep);
  return prep;
}

// The view's heading just before the finger goes down, from a headless run (deterministic), so
// that each measured run can show that its view really turned at the viewers' rate.
function yawBeforeTheTurn(prep) {
  const dir = fs.mkdtempSync(path.join(prep.work, 'still-'));
  const state = path.join(dir, 'state.json');
  execFileSync(prep.gameBinary, ['--headless', '--content', prep.turnContent, '--scene', 'Apartment',
    '--seconds', String(TURN.touchAt), '--data-dir', path.join(dir, 'data'), '--state', state,
    '--log', path.join(dir, 'log.txt')], { stdio: 'ignore' });
  return JSON.parse(fs.readFileSync(state, 'utf8')).view.yaw;
}

function argumentsOf(kind, prep, dir, screenshot) {
  const common = ['--data-dir', path.join(dir, 'data'), '--window', '1280x720', '--vsync', 'off',
    '--log', path.join(dir, 'log.txt'), '--state', path.join(dir, 'state.json')];
  if (kind === 'turn') {
    // A screenshot only after the measured window: saving a PNG takes a good part of a second.
    const shot = screenshot ? ['--screenshot', screenshot, '--at', String(TURN.to + 0.05)] : [];
    return ['--content', prep.turnContent, '--scene', 'Apartment', '--seconds', String(TURN.seconds),
      '--input', prep.turnInput, ...shot, ...common];
  }
  if (kind === 'bench') {
    return ['--content', prep.benchContent, '--scene', 'desktop_bench', '--seconds', '3', ...common];
  }
  if (kind === 'menu') {
    return ['--content', path.join(A.treeRoot, 'content'), '--scene', 'Menu', '--seconds', '3', ...common];
  }
  throw new Error('no window run of kind ' + kind);
}

const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
const sorted = (xs) => [...xs].sort((a, b) => a - b);

// Frames of the turn whose game time is in [TURN.from, TURN.to]; other runs: after 1 s.
function measuredFrames(kind, stats) {
  let lo = stats.gameTime.findIndex((t) => t >= (kind === 'turn' ? TURN.from : 1.0));
  let hi = stats.gameTime.length - 1;
  if (kind === 'turn') while (hi > 0 && stats.gameTime[hi] > TURN.to) hi--;
  if (lo < 0 || hi <= lo) throw new Error(`${kind}: no frames in the measured window`);
  const intervals = [];
  for (let i = lo + 1; i <= hi; i++) intervals.push(stats.endMs[i] - stats.endMs[i - 1]);
  const s = sorted(intervals);
  return {
    lo, hi, frames: hi - lo + 1,
    fps: (hi - lo) / ((stats.endMs[hi] - stats.endMs[lo]) / 1000),
    meanMs: mean(intervals), p50Ms: M.pct(s, 50), p95Ms: M.pct(s, 95), maxMs: s[s.length - 1],
    workMeanMs: mean(stats.workMs.slice(lo, hi + 1)), logicMeanMs: mean(stats.logicMs.slice(lo, hi + 1)),
  };
}

// One launch of the game; resolves with what side_by_side.js reports. `variant` ({subject,
// binary, env}) runs another build or setting of the game under another name (a baseline).
async function windowRun(kind, rep, prep, screenshot = null, variant = {}) {
  const dir = fs.mkdtempSync(path.join(prep.work, kind + '-'));
  const statsFile = path.join(dir, 'stats.json');
  const env = { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
    AFTERHOURS_FRAME_STATS: statsFile, AFTERHOURS_FRAME_LOG: '1', ...(variant.env || {}) };
  const load = M.loadavg();
  const samples = []; // {t, cpu}: the game's CPU ticks every 100 ms
  let peakPss = 0;
  const launchedAt = Date.now();
  const child = spawn(variant.binary || prep.gameBinary, argumentsOf(kind, prep, dir, screenshot), { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const sample = () => {
    const st = M.readProcStat(child.pid);
    if (st) samples.push({ t: Date.now(), cpu: st.cpu });
  };
  const cpuTimer = setInterval(sample, 100);
  const pssTimer = setInterval(() => { peakPss = Math.max(peakPss, M.pssBytes(child.pid)); }, 500);
  sample();
  const exitCode = await new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  clearInterval(cpuTimer);
  clearInterval(pssTimer);
  if (exitCode !== 0) {
    const log = fs.existsSync(path.join(dir, 'log.txt')) ? fs.readFileSync(path.join(dir, 'log.txt'), 'utf8') : '';
    throw new Error(`window run ${kind} exited ${exitCode}: ${stderr.trim()}\n${log.split('\n').slice(-10).join('\n')}`);
  }
  const stats = JSON.parse(fs.readFileSync(statsFile, 'utf8'));
  if (!Array.isArray(stats.endMs)) throw new Error('the window backend wrote no per-frame log');
  const state = JSON.parse(fs.readFileSync(path.join(dir, 'state.json'), 'utf8'));
  const f = measuredFrames(kind, stats);

  // CPU over the measured frames, the 100 ms samples interpolated to the frames' moments.
  const epochOf = (i) => stats.firstFrameEpochNs / 1e6 + (stats.endMs[i] - stats.endMs[0]);
  const cpuAt = (t) => {
    for (let i = 1; i < samples.length; i++) {
      if (samples[i].t >= t) {
        const a = samples[i - 1], b = samples[i];
        return a.cpu + (b.cpu - a.cpu) * ((t - a.t) / Math.max(1, b.t - a.t));
      }
    }
    return samples[samples.length - 1].cpu;
  };
  const w0 = epochOf(f.lo), w1 = epochOf(f.hi);
  const cores = (cpuAt(w1) - cpuAt(w0)) / M.CLK_TCK / ((w1 - w0) / 1000);

  const run = {
    subject: variant.subject || 'game', kind, rep, load, exitCode,
    firstFrameFromLaunchMs: stats.firstFrameEpochNs / 1e6 - launchedAt,
    fps: f.fps, meanFrameMs: f.meanMs, p95FrameMs: f.p95Ms, maxFrameMs: f.maxMs, workMeanMs: f.workMeanMs, logicMeanMs: f.logicMeanMs,
    cpuCores: cores, cpuMsPerFrame: cores * f.meanMs,
    peakRssMB: stats.peakResidentKb / 1024, peakPssMB: peakPss / 1048576,
    room: state.room, yaw: state.view && state.view.yaw, errors: state.errors,
  };
  if (kind === 'turn') {
    // The view must have turned at the viewers' rate: heading falls as the finger holds right.
    const turned = DEG_PER_S * (TURN.seconds - TURN.fingerAt);
    const expected = (((prep.startYaw - turned) % 360) + 360) % 360;
    const off = Math.abs(((run.yaw - expected + 540) % 360) - 180);
    run.turnCheck = { startYaw: prep.startYaw, expectedYaw: expected, yaw: run.yaw, offDeg: off };
    if (run.room !== 'apt_0_0' || off > 3) {
      throw new Error(`the turn did not go as the viewers' does: ${JSON.stringify(run.turnCheck)} in ${run.room}`);
    }
  }
  return run;
}

module.exports = { prepare, windowRun, TURN, TURN_INPUT, DEG_PER_S };
