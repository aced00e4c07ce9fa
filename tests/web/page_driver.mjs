// SPDX-License-Identifier: MIT
// What the page tests and the benchmark share: a static server for the built
// site on a free loopback port, and Debian's Chromium, headless, with a fresh
// profile and no network of its own.

import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';

import {chromium} from 'playwright-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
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
      const relative = normalize(path === '/' ? '/index.html' : path);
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
  return {url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r))};
}

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'orbit-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ORBIT_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    viewport: {width: 800, height: 700},
    deviceScaleFactor: 1,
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
