// SPDX-License-Identifier: MIT
// The browser edition's speed against the native build's: the default run
// and a million-step run, each drawn in full on a raster canvas, timed in the
// page and by orbit_bench (Google Benchmark). Both sides time many short
// samples, each a few runs, and keep the fastest: on a busy machine some
// sample runs undisturbed. The two take turns for a few rounds, so that a
// machine busy for a while does not weigh on one side only.
//   node bench/web_bench.mjs <native orbit_bench>     (see scripts/web bench)

import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {launchBrowser, openProgram, siteDir, startServer} from '../tests/web/page_driver.mjs';

// The goals: a short run pays what every run pays (the scene, the call from
// the page) on top of its steps, a long one hardly anything.
const kRuns = [
  {name: 'default run (3000 steps)', native: 'BM_DrawnDefaultRun', values: [3, 10, 3, 0.001, 0.3],
   runsPerSample: 10, samples: 30, goal: 2.0},
  {name: 'million-step run', native: 'BM_DrawnMillionStepRun', values: [3, 10, 1000, 0.001, 0.3],
   runsPerSample: 1, samples: 5, goal: 1.3},
];
const kRounds = 6;

function nativeMilliseconds(program) {
  const filter = kRuns.map((run) => run.native).join('|');
  const folder = mkdtempSync(join(tmpdir(), 'orbit-web-bench-'));
  const output = join(folder, 'native.json');
  execFileSync(program, [
    `--benchmark_filter=^(${filter})$`, '--benchmark_repetitions=30', '--benchmark_min_time=0.002',
    `--benchmark_out=${output}`, '--benchmark_out_format=json',
  ], {stdio: 'ignore'});
  const report = JSON.parse(readFileSync(output, 'utf8'));
  rmSync(folder, {recursive: true, force: true});
  const fastest = {};
  for (const entry of report.benchmarks) {
    if (entry.run_type === 'iteration') {
      const scale = {ns: 1e-6, us: 1e-3, ms: 1, s: 1e3}[entry.time_unit];
      keepFastest(fastest, {[entry.run_name]: entry.real_time * scale});
    }
  }
  return fastest;
}

async function pageMilliseconds(page) {
  const fastest = {};
  for (const run of kRuns) {
    fastest[run.native] = await page.evaluate(({values, runsPerSample, samples}) => {
      let best = Infinity;
      for (let sample = 0; sample < samples; ++sample) {
        const start = performance.now();
        for (let i = 0; i < runsPerSample; ++i) {
          Module._web_draw_run(...values);
        }
        best = Math.min(best, (performance.now() - start) / runsPerSample);
      }
      return best;
    }, run);
  }
  return fastest;
}

function keepFastest(fastest, times) {
  for (const [name, time] of Object.entries(times)) {
    fastest[name] = Math.min(fastest[name] ?? Infinity, time);
  }
}

const server = await startServer(siteDir());
const browser = await launchBrowser();
try {
  const {page} = await openProgram(browser.context, server.url);
  const native = {};
  const inPage = {};
  for (let round = 0; round < kRounds; ++round) {
    keepFastest(native, nativeMilliseconds(process.argv[2]));
    keepFastest(inPage, await pageMilliseconds(page));
  }
  console.log(`${'run'.padEnd(28)} ${'page ms'.padStart(10)} ${'native ms'.padStart(10)} ` +
              `${'ratio'.padStart(7)} ${'goal'.padStart(6)}`);
  for (const run of kRuns) {
    const ratio = inPage[run.native] / native[run.native];
    console.log(`${run.name.padEnd(28)} ${inPage[run.native].toFixed(3).padStart(10)} ` +
                `${native[run.native].toFixed(3).padStart(10)} ${ratio.toFixed(2).padStart(6)}x ` +
                `${run.goal.toFixed(2).padStart(5)}x ${ratio <= run.goal ? 'ok' : 'OVER'}`);
  }
} finally {
  await browser.close();
  await server.close();
}
