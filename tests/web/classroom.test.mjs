// SPDX-License-Identifier: MIT
// The page where a class meets it: one file opened from a disk, the site
// served and then without a network, on a phone's and a laptop's screen, by
// keyboard and by screen reader (axe-core's checks).

import assert from 'node:assert/strict';
import {copyFileSync, cpSync, mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {
  canvasDifference, dialog, focusedText, kRunTimeout, kStepTimeout, launchBrowser, openProgram,
  runByKeyboard, siteDir, snapshotPicture, startServer, typeParameters, waitForIdle,
} from './page_driver.mjs';

const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const work = mkdtempSync(join(tmpdir(), 'orbit-web-classroom-'));
const kTypedValues = {distance: '2', speed: '25', duration: '1.5', step: '0.002', markers: '0.1'};

let server;
let browser;

before(async () => {
  server = await startServer(siteDir());
  browser = await launchBrowser({hasTouch: true});
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, {recursive: true, force: true});
});

describe('one file from a disk', {timeout: 2 * kRunTimeout}, () => {
  test('orbit-simulator.html alone in a folder runs the default orbit as orbit-snapshot draws it',
       async () => {
         const folder = join(work, 'usb-stick');
         mkdirSync(folder);
         const file = join(folder, 'orbit-simulator.html');
         copyFileSync(join(siteDir(), 'orbit-simulator.html'), file);
         const reference = snapshotPicture(join(work, 'default.png'), {});
         const {page, errors} = await openProgram(browser.context, pathToFileURL(file).href);
         await runByKeyboard(page);
         assert.deepEqual(await canvasDifference(page, reference), {count: 0, first: null});
         assert.deepEqual(errors, []);
         await page.close();
       });

  test('in a browser that cannot unpack it, the one file says so in words', async () => {
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      delete window.DecompressionStream;
    });
    await page.goto(pathToFileURL(join(siteDir(), 'orbit-simulator.html')).href);
    await page.waitForSelector('body[data-state="failed"]', {timeout: kStepTimeout});
    assert.match(await page.locator('#failed').textContent(),
                 /could not start: .*DecompressionStream.* A newer browser may run it\./);
    await page.close();
  });

  test('the site\'s index.html from a disk says in words why it cannot start', async () => {
    const page = await browser.context.newPage();
    await page.goto(pathToFileURL(join(siteDir(), 'index.html')).href);
    await page.waitForSelector('body[data-state="failed"]', {timeout: kStepTimeout});
    const message = page.locator('#failed');
    assert.ok(await message.isVisible());
    assert.match(await message.textContent(), /could not start.*orbit-simulator\.html/s);
    await page.close();
  });
});

// axe-core's violations that block someone: critical and serious ones.
async function blockingViolations(page) {
  await page.addScriptTag({path: axeScript});
  return page.evaluate(async () => {
    const {violations} = await window.axe.run(document);
    return violations.filter((v) => v.impact === 'critical' || v.impact === 'serious')
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((node) => node.html).join(' | ')}`);
  });
}

async function menuFocus(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    return `${focused.getAttribute('role')} ${focused.textContent}`;
  });
}

describe('keyboard and screen reader', {timeout: 4 * kRunTimeout}, () => {
  // The states a person meets: each dialog open, the refusal of a value, and
  // the picture of a finished run.
  const kStates = [
    {name: 'idle', keys: [], waitFor: null},
    {name: 'the parameter dialog', keys: ['Alt+s'], waitFor: 'Enter orbit parameters'},
    {name: 'the confirmation', keys: ['Alt+s', 'Enter'], waitFor: 'Ready?'},
    {name: 'the about box', keys: ['Alt+h'], waitFor: 'Welcome to Selvanta'},
    {name: 'a refused value', keys: ['Alt+s', 'Tab', 'Tab', 'Tab', 'Tab', 'Control+a', 'x', 'Enter'],
     waitFor: 'Orbit Simulator'},
    {name: 'a finished run', keys: ['Alt+s', 'Enter', 'Enter'], waitFor: null},
  ];
  for (const {name, keys, waitFor} of kStates) {
    test(`axe-core finds nothing critical or serious: ${name}`, async () => {
      const {page} = await openProgram(browser.context, server.url);
      for (const key of keys) {
        await page.keyboard.press(key);
        await page.waitForSelector('.dialog, body[data-state="idle"]', {timeout: kStepTimeout});
      }
      if (waitFor !== null) {
        await dialog(page, waitFor).waitFor({timeout: kStepTimeout});
      } else {
        await waitForIdle(page, kRunTimeout);
      }
      assert.deepEqual(await blockingViolations(page), []);
      await page.close();
    });
  }

  test('each field is named by the text before it and described by its unit after it',
       async () => {
         const {page} = await openProgram(browser.context, server.url);
         const kFields = [
           ['Initial distance from sun -->', '3.', "A.U.'s"],
           ['Initial speed  -->', '10.', 'km/s'],
           ['Duration of calculation  -->', '3.', 'years'],
           ['Calculation time step -->', '1.e-003', 'years'],
           ['Show time markers every', '0.3', 'years'],
         ];
         const described = (field) => field.evaluate(
             (input) => document.getElementById(input.getAttribute('aria-describedby'))?.textContent);
         await page.keyboard.press('Alt+s');
         await dialog(page, 'Enter orbit parameters').waitFor({timeout: kStepTimeout});
         for (const [label, value, unit] of kFields) {
           const field = page.getByRole('textbox', {name: label, exact: true});
           assert.equal(await field.inputValue(), value, label);
           assert.equal(await described(field), unit, label);
         }
         await page.keyboard.press('Enter');
         await dialog(page, 'Ready?').waitFor({timeout: kStepTimeout});
         const steps = page.getByRole('textbox', {name: 'Your calculation requires', exact: true});
         assert.equal(await described(steps), 'iterations.');
         await page.close();
       });

  test('a message is an alert dialog that is described by its text', async () => {
    const {page} = await openProgram(browser.context, server.url);
    await page.keyboard.press('Alt+s');
    await dialog(page, 'Enter orbit parameters').waitFor({timeout: kStepTimeout});
    await typeParameters(page, {step: '0'});
    await page.keyboard.press('Enter');
    const message = page.getByRole('alertdialog', {name: 'Orbit Simulator', exact: true});
    await message.waitFor({timeout: kStepTimeout});
    const description = await message.evaluate(
        (box) => document.getElementById(box.getAttribute('aria-describedby'))?.textContent);
    assert.match(description ?? '', /^Calculation time step: enter a positive number/);
    await page.close();
  });

  test('Tab reaches the menu bar, arrows go along it, Enter and Space run an item', async () => {
    const {page} = await openProgram(browser.context, server.url);
    await page.keyboard.press('Tab');
    assert.equal(await menuFocus(page), 'menuitem Start');
    const kMoves = [
      ['ArrowRight', 'Erase window'], ['ArrowRight', 'Quit'], ['ArrowRight', 'Huh?'],
      ['ArrowRight', 'Start'], ['ArrowLeft', 'Huh?'], ['Home', 'Start'], ['End', 'Huh?'],
    ];
    for (const [key, item] of kMoves) {
      await page.keyboard.press(key);
      assert.equal(await menuFocus(page), `menuitem ${item}`, key);
    }
    // Space opens the about box and does not press its button as it comes up.
    await page.keyboard.press('Space');
    const about = dialog(page, 'Welcome to Selvanta');
    await about.waitFor({timeout: kStepTimeout});
    assert.equal(await focusedText(page), 'This rules!');
    await page.keyboard.press('Enter');
    await waitForIdle(page);
    assert.equal(await menuFocus(page), 'menuitem Huh?');
    // The menu keeps one tab stop, where the focus last was.
    await page.keyboard.press('Home');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    assert.equal(await menuFocus(page), 'menuitem Start');
    await page.keyboard.press('Enter');
    await dialog(page, 'Enter orbit parameters').waitFor({timeout: kStepTimeout});
    assert.equal(await focusedText(page), "Cool. Let's go!");
    await page.close();
  });

  test('after each run the live region tells the read-outs the picture shows', async () => {
    const {page} = await openProgram(browser.context, server.url);
    const live = page.locator('[aria-live="polite"]');
    assert.equal(await live.textContent(), '');
    const kRuns = [
      {values: {}, texts: ['t= 2.9 yrs', "16.1 % of Earth's", '14.9 km/s']},
      {values: kTypedValues, texts: ['t= 1.4 yrs', "6.91 % of Earth's", '14.2 km/s']},
    ];
    for (const {values, texts} of kRuns) {
      await runByKeyboard(page, values);
      const told = await live.textContent();
      for (const text of texts) {
        assert.ok(told.includes(text), `"${told}" has no "${text}"`);
      }
    }
    // An erased picture has nothing left to tell.
    await page.keyboard.press('Alt+e');
    await waitForIdle(page);
    assert.equal(await live.textContent(), '');
    await page.close();
  });
});

describe('screens', {timeout: 2 * kRunTimeout}, () => {
  // The window's scale: whole factors where they fit, below 1 where even the
  // window's own size does not.
  const kScreens = [
    {name: 'phone', width: 390, height: 844, scale: 'below 1'},
    {name: 'phone on its side', width: 844, height: 390, scale: 'below 1'},
    {name: 'laptop', width: 1366, height: 768, scale: 1},
    // The browser zoomed to 200 % leaves half as many CSS pixels each way.
    {name: 'laptop at 200 %', width: 683, height: 384, scale: 'below 1'},
    {name: 'large screen', width: 1920, height: 1080, scale: 2},
  ];
  for (const {name, width, height, scale} of kScreens) {
    test(`${name} (${width}x${height}): the whole picture and its dialogs in view, nothing sideways`,
         async () => {
           const page = await browser.context.newPage();
           await page.setViewportSize({width, height});
           await page.goto(server.url);
           await waitForIdle(page);
           await page.keyboard.press('Alt+s');
           await dialog(page, 'Enter orbit parameters').waitFor({timeout: kStepTimeout});
           const seen = await page.evaluate(() => {
             const rect = (selector) => document.querySelector(selector).getBoundingClientRect();
             const picture = rect('#client');
             const window = rect('#window');
             const box = rect('.dialog');
             const page = document.documentElement;
             return {
               scale: picture.width / document.getElementById('client').width,
               rendering: getComputedStyle(document.getElementById('client')).imageRendering,
               pictureInView: picture.left >= 0 && picture.top >= 0 &&
                   picture.right <= page.clientWidth && picture.bottom <= page.clientHeight,
               dialogOverWindow: box.left >= window.left - 0.5 && box.top >= window.top - 0.5 &&
                   box.right <= window.right + 0.5 && box.bottom <= window.bottom + 0.5,
               sideways: page.scrollWidth > page.clientWidth,
             };
           });
           if (process.env.ORBIT_SCREENSHOTS) {
             await page.screenshot({path: join(process.env.ORBIT_SCREENSHOTS, `web-${name}.png`)});
           }
           assert.ok(seen.pictureInView, 'part of the picture is out of view');
           assert.ok(seen.dialogOverWindow, 'the dialog is not over the window');
           assert.equal(seen.sideways, false, 'the page scrolls sideways');
           if (scale === 'below 1') {
             assert.ok(seen.scale < 1, `scale ${seen.scale}`);
             assert.equal(seen.rendering, 'auto');
           } else {
             assert.equal(seen.scale, scale);
             assert.equal(seen.rendering, 'pixelated');
           }
           await page.close();
         });
  }
});

describe('touch', {timeout: 2 * kRunTimeout}, () => {
  test('on a phone a run is started by taps alone', async () => {
    const page = await browser.context.newPage();
    await page.setViewportSize({width: 390, height: 844});
    await page.goto(server.url);
    await waitForIdle(page);
    const start = page.locator('.menu-item', {hasText: 'Start'});
    await start.tap();
    // The tap leaves the pointer over the item, which is not lit for it.
    await dialog(page, 'Enter orbit parameters').waitFor({timeout: kStepTimeout});
    assert.equal(await start.evaluate((item) => getComputedStyle(item).backgroundColor),
                 'rgba(0, 0, 0, 0)');
    await dialog(page, 'Enter orbit parameters').getByRole('button').tap();
    await dialog(page, 'Ready?').getByRole('button', {name: '*Punch* it!'}).tap();
    await waitForIdle(page, kRunTimeout);
    assert.equal(await page.locator('.dialog').count(), 0);
    assert.match(await page.locator('[aria-live="polite"]').textContent(), /16\.1 % of Earth's/);
    await page.close();
  });
});

describe('offline', {timeout: 2 * kRunTimeout}, () => {
  test('once visited, the site reloads and runs without its server, under any path', async () => {
    const host = join(work, 'host');
    cpSync(siteDir(), join(host, 'school', 'orbit'), {recursive: true});
    const ownServer = await startServer(host);
    const {page, errors} = await openProgram(browser.context, `${ownServer.url}school/orbit/`);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) =>
          navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true}));
      }
    });
    await ownServer.close();
    await page.reload();
    await waitForIdle(page);
    await runByKeyboard(page);
    assert.match(await page.locator('[aria-live="polite"]').textContent(), /14\.9 km\/s/);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
