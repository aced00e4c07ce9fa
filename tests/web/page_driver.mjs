// SPDX-License-Identifier: MIT
// What the page tests and the benchmark share: a static server for the built
// site on a free loopback port, Debian's Chromium, headless, with a fresh
// profile and no network of its own, and the steps of driving the program
// as a person would.

import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';

import {chromium} from 'playwright-core';

export const kStepTimeout = 30000;
export const kRunTimeout = 120000;

// Field order in the parameter dialog's tab order, after its button.
const kFieldOrder = ['distance', 'speed', 'duration', 'step', 'markers'];

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

export function siteDir() {
  const dir = process.env.ORBIT_WEB_SITE;
  if (!dir) {
    throw new Error('ORBIT_WEB_SITE names no site folder');
  }
  return dir;
}

// Serves `root` and, under /extra/, the files of `extra` (name -> path).
export async function startServer(root, extra = {}) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    let file = null;
    if (path.startsWith('/extra/')) {
      file = extra[path.slice('/extra/'.length)] ?? null;
    } else {
      const relative = normalize(path.endsWith('/') ? `${path}index.html` : path);
      if (!relative.includes('..')) {
        file = join(root, relative);
      }
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, {'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  // Kept-alive connections end too, as when a server goes away.
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return {url: `http://127.0.0.1:${port}/`, close};
}

// `hasTouch`: a touch screen as well as the mouse, for taps.
export async function launchBrowser({hasTouch = false} = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'orbit-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ORBIT_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    viewport: {width: 800, height: 700},
    deviceScaleFactor: 1,
    hasTouch,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A fresh page of the site with the program started.
export async function openProgram(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(url);
  await page.waitForSelector('body[data-state="idle"]', {timeout: 30000});
  return {page, errors};
}

// orbit-snapshot's picture of one confirmed Start with these values, written
// to `file`.
export function snapshotPicture(file, values) {
  const args = ['--output', file];
  for (const [option, value] of Object.entries(values)) {
    args.push(`--${option}`, value);
  }
  execFileSync(process.env.ORBIT_SNAPSHOT, args);
  return file;
}

export function dialog(page, title) {
  return page.locator(`.dialog[aria-label="${title}"]`);
}

export async function waitForIdle(page, timeout = kStepTimeout) {
  await page.waitForSelector('body[data-state="idle"]', {timeout});
}

// One animation frame of the page, so that anything a key set off has shown.
export async function nextFrame(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

export async function focusedText(page) {
  return page.evaluate(() => document.activeElement?.textContent ?? '');
}

// Tab from the dialog's first focus (its button) to each field in turn and
// type its new text over the old.
export async function typeParameters(page, values) {
  for (const field of kFieldOrder) {
    await page.keyboard.press('Tab');
    if (field in values) {
      await page.keyboard.press('Control+a');
      await page.keyboard.type(values[field]);
    }
  }
}

// Start, the parameters typed in (or left), Enter, Enter: the run begins.
export async function startByKeyboard(page, values = {}) {
  await page.keyboard.press('Alt+s');
  await dialog(page, 'Enter orbit parameters').waitFor({timeout: kStepTimeout});
  await typeParameters(page, values);
  await page.keyboard.press('Enter');
  await dialog(page, 'Ready?').waitFor({timeout: kStepTimeout});
  await page.keyboard.press('Enter');
}

// A whole run, started by keyboard and drawn to its end.
export async function runByKeyboard(page, values = {}) {
  await startByKeyboard(page, values);
  await waitForIdle(page, kRunTimeout);
}

// Pixels of the page's canvas that differ from the PNG file, with the first
// one. The picture goes in as data, so that pages from a disk compare too.
export async function canvasDifference(page, png) {
  return page.evaluate(async (data) => {
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const reference = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    reference.drawImage(bitmap, 0, 0);
    const canvas = document.getElementById('client');
    if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) {
      return {count: -1, first: `size ${bitmap.width}x${bitmap.height}`};
    }
    const want = reference.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const have = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    let first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) {
        if (first === null) {
          const pixel = i / 4;
          first = `(${pixel % canvas.width}, ${Math.floor(pixel / canvas.width)})`;
        }
        ++count;
      }
    }
    return {count, first};
  }, readFileSync(png).toString('base64'));
}
