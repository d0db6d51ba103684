// Where the yardsticks are and how to reach their measuring code: the two web panorama viewers'
// pages, measure.js and serve.js in the shared anchors folder (read-only; ANCHORS names another
// copy), driven with the packages that install.sh puts in bench/anchors/node_modules.
'use strict';
const fs = require('fs');
const path = require('path');
const { execSync } = require('child_process');

const here = __dirname;
const treeRoot = path.resolve(here, '..', '..');
const anchorsDir = path.resolve(process.env.ANCHORS || path.join(treeRoot, '..', 'shared', 'anchors'));
const viewersDir = path.join(anchorsDir, 'viewers');
const picture = path.join(anchorsDir, 'data', 'bedroom_4096x2048.jpg');
const nodeModules = path.join(here, 'node_modules');

for (const needed of [path.join(viewersDir, 'measure.js'), path.join(viewersDir, 'serve.js'), picture]) {
  if (!fs.existsSync(needed)) {
    throw new Error(`${needed} is missing: the anchors folder is expected at ${anchorsDir} (set ANCHORS)`);
  }
}
if (!fs.existsSync(path.join(nodeModules, 'playwright-core'))) {
  throw new Error(`no ${nodeModules}/playwright-core: run bench/anchors/install.sh first`);
}
// measure.js and serve.js read the package folder when they are loaded.
process.env.VIEWERS_NM = nodeModules;
const measure = require(path.join(viewersDir, 'measure.js'));
const serve = require(path.join(viewersDir, 'serve.js'));

function packageVersion(name) {
  return JSON.parse(fs.readFileSync(path.join(nodeModules, name, 'package.json'), 'utf8')).version;
}

// What a results file should say about the machine and the software it was measured on.
function machineFacts() {
  return {
    date: new Date().toISOString(),
    uptime: execSync('uptime').toString().trim(),
    cpu: (fs.readFileSync('/proc/cpuinfo', 'utf8').match(/model name\s*:\s*(.*)/) || [])[1],
    cores: require('os').cpus().length,
    node: process.version,
    chromium: execSync(`${measure.CHROMIUM} --version`).toString().trim(),
    llvmpipeThreads: process.env.LP_NUM_THREADS || 'default (one per core)',
    packages: Object.fromEntries(['playwright-core', 'pannellum', '@photo-sphere-viewer/core', 'three']
      .map((name) => [name, packageVersion(name)])),
  };
}

function gitCommit() {
  try {
    const commit = execSync('git rev-parse --short HEAD', { cwd: treeRoot }).toString().trim();
    const dirty = execSync('git status --porcelain --untracked-files=no', { cwd: treeRoot }).toString().trim();
    return dirty ? commit + ' (with local changes)' : commit;
  } catch {
    return null;
  }
}

module.exports = { treeRoot, anchorsDir, viewersDir, picture, nodeModules, measure, serve, machineFacts, gitCommit };
