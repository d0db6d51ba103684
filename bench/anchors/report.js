// The figures of a side-by-side run: medians [min-max] over the repetitions for the game and each
// viewer, and for each figure the game's against the faster viewer of the same repetition and
// against the viewer best at that figure in that repetition (the runs were next to each other in
// time, so they saw the same load).
'use strict';

// A viewer run of measure.js's oneRun in the shape of the game's runs.
function fromViewerRun(r) {
  return {
    subject: r.viewer, kind: r.mode, rep: r.rep, load: r.loadavgBefore,
    firstFrameFromLaunchMs: r.firstFrameFromLaunchMs,
    fps: r.frames.fps, meanFrameMs: r.frames.meanMs, p95FrameMs: r.frames.p95Ms, maxFrameMs: r.frames.maxMs,
    cpuCores: r.chromiumCpuCoresDuringTurn, cpuMsPerFrame: r.chromiumCpuCoresDuringTurn * r.frames.meanMs,
    peakRssMB: r.mem.peakRssSumMB, peakPssMB: r.mem.peakPssSumMB,
    glRenderer: r.page && r.page.glRenderer, framesWithDraws: r.frames.framesWithDraws, frames: r.frames.frames,
  };
}

// name, key, unit, and whether more is better
const FIGURES = [
  ['fps while turning', 'fps', '', true],
  ['CPU ms per frame', 'cpuMsPerFrame', ' ms', false],
  ['first frame from launch', 'firstFrameFromLaunchMs', ' ms', false],
  ['peak memory (RSS)', 'peakRssMB', ' MB', false],
  ['peak memory (PSS)', 'peakPssMB', ' MB', false],
];

function median(values) {
  const v = values.filter((x) => x != null && Number.isFinite(x)).sort((a, b) => a - b);
  if (!v.length) return null;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}

function spread(values) {
  const v = values.filter((x) => x != null && Number.isFinite(x));
  return v.length ? { median: median(v), min: Math.min(...v), max: Math.max(...v), values: v } : null;
}

// runs: records with subject, rep and the figures' keys. The game's record of a repetition may
// take its first frame from another run than its frames (`gameFor(rep, key)`).
function summarize(runs, viewers, gameFor) {
  const reps = [...new Set(runs.map((r) => r.rep))].sort((a, b) => a - b);
  const viewerRun = (name, rep) => runs.find((r) => r.subject === name && r.rep === rep);
  const fasterViewer = (rep) => viewers.map((v) => viewerRun(v, rep)).filter(Boolean)
    .sort((a, b) => b.fps - a.fps)[0];
  const figures = {};
  for (const [label, key, unit, moreIsBetter] of FIGURES) {
    const row = { label, unit, moreIsBetter, game: spread(reps.map((rep) => gameFor(rep, key))) };
    for (const v of viewers) row[v] = spread(reps.map((rep) => (viewerRun(v, rep) || {})[key]));
    row.ratioToFaster = spread(reps.map((rep) => {
      const g = gameFor(rep, key), f = fasterViewer(rep);
      return g != null && f && f[key] ? g / f[key] : null;
    }));
    row.ratioToBest = spread(reps.map((rep) => {
      const values = viewers.map((v) => (viewerRun(v, rep) || {})[key]).filter((x) => x);
      const best = moreIsBetter ? Math.max(...values) : Math.min(...values);
      const g = gameFor(rep, key);
      return g != null && values.length ? g / best : null;
    }));
    figures[key] = row;
  }
  return figures;
}

const fmt = (x, digits = 1) => (x == null ? '-' : x.toFixed(digits));
const cell = (s, unit) => (s ? `${fmt(s.median)}${unit} [${fmt(s.min)}-${fmt(s.max)}]` : '-');

const ratio = (s) => (s ? `${fmt(s.median, 2)}x [${fmt(s.min, 2)}-${fmt(s.max, 2)}]` : '-');

function printTable(figures, viewers, gameLabel, out = console.log) {
  const head = ['', gameLabel, ...viewers, `${gameLabel} / faster viewer`, `${gameLabel} / best viewer`];
  const rows = Object.values(figures).map((f) => [f.label, cell(f.game, f.unit), ...viewers.map((v) => cell(f[v], f.unit)),
    ratio(f.ratioToFaster), ratio(f.ratioToBest)]);
  const widths = head.map((_, i) => Math.max(...[head, ...rows].map((r) => r[i].length)));
  for (const r of [head, ...rows]) out(r.map((c, i) => c.padEnd(widths[i])).join('  '));
}

module.exports = { fromViewerRun, summarize, printTable, median, spread };
