// SPDX-License-Identifier: MIT
// The browser edition in headless Chromium, driven as a person would: keys
// and clicks in, the canvas's pixels and the dialogs out. Pictures are
// compared with the native orbit-snapshot's PNG of the same values.

import assert from 'node:assert/strict';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, before, describe, test} from 'node:test';

import {
  canvasDifference, dialog, focusedText, kRunTimeout, kStepTimeout, launchBrowser, nextFrame,
  openProgram, runByKeyboard, siteDir, snapshotPicture, startByKeyboard, startServer,
  typeParameters, waitForIdle,
} from './page_driver.mjs';

const work = mkdtempSync(join(tmpdir(), 'orbit-web-test-'));
const repository = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The start-up picture at twice its size, as tools/make_pictures.cpp drew it
// beside the bitmap the program embeds.
const snapshots = {'startup-preview.png': join(repository, 'docs', 'startup-picture.png')};

function snapshot(name, values) {
  snapshots[`${name}.png`] = snapshotPicture(join(work, `${name}.png`), values);
  return `${name}.png`;
}

const kDefaultValues = {};
const kTypedValues = {distance: '2', speed: '25', duration: '1.5', step: '0.002', markers: '0.1'};

let server;
let browser;

before(async () => {
  snapshot('default', kDefaultValues);
  snapshot('typed', kTypedValues);
  server = await startServer(siteDir(), snapshots);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, {recursive: true, force: true});
});

async function program() {
  return openProgram(browser.context, server.url);
}

describe('pictures', {timeout: 4 * kRunTimeout}, () => {
  test('the start-up picture stands at (180, 80) on black', async () => {
    const {page} = await program();
    const result = await page.evaluate(async () => {
      const response = await fetch('/extra/startup-preview.png');
      const bitmap = await createImageBitmap(await response.blob(),
                                             {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const preview = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      preview.drawImage(bitmap, 0, 0);
      const want = preview.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const canvas = document.getElementById('client');
      const have = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const [left, top, width, height] = [180, 80, 232, 290];
      let differing = 0;
      let litOutside = 0;
      for (let y = 0; y < canvas.height; ++y) {
        for (let x = 0; x < canvas.width; ++x) {
          const i = 4 * (y * canvas.width + x);
          const inside = x >= left && x < left + width && y >= top && y < top + height;
          if (!inside) {
            litOutside += have[i] | have[i + 1] | have[i + 2] ? 1 : 0;
            continue;
          }
          const j = 4 * (2 * (y - top) * bitmap.width + 2 * (x - left));
          if (want[j] !== have[i] || want[j + 1] !== have[i + 1] || want[j + 2] !== have[i + 2]) {
            ++differing;
          }
        }
      }
      return {differing, litOutside};
    });
    assert.deepEqual(result, {differing: 0, litOutside: 0});
    await page.close();
  });

  test('a default run by keyboard draws what orbit-snapshot draws', async () => {
    const {page, errors} = await program();
    await runByKeyboard(page);
    assert.deepEqual(await canvasDifference(page, snapshots['default.png']), {count: 0, first: null});
    if (process.env.ORBIT_SCREENSHOT) {
      await page.locator('#window').screenshot({path: process.env.ORBIT_SCREENSHOT});
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('after Erase, typed values draw what orbit-snapshot draws for them', async () => {
    const {page, errors} = await program();
    await runByKeyboard(page);
    await page.keyboard.press('Alt+e');
    await waitForIdle(page);
    await runByKeyboard(page, kTypedValues);
    assert.deepEqual(await canvasDifference(page, snapshots['typed.png']), {count: 0, first: null});
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe('dialogs', {timeout: 4 * kRunTimeout}, () => {
  test('a time step of 0 is refused, and the dialog stays with what was typed', async () => {
    const {page} = await program();
    await page.keyboard.press('Alt+s');
    const params = dialog(page, 'Enter orbit parameters');
    await params.waitFor({timeout: kStepTimeout});
    await typeParameters(page, {distance: '4', step: '0'});
    await page.keyboard.press('Enter');
    const message = dialog(page, 'Orbit Simulator');
    await message.waitFor({timeout: kStepTimeout});
    assert.match(await message.textContent(), /Calculation time step: enter a positive number/);
    await page.keyboard.press('Enter');
    await message.waitFor({state: 'detached', timeout: kStepTimeout});
    assert.equal(await params.count(), 1);
    assert.deepEqual(await params.locator('input').evaluateAll((fields) => fields.map((f) => f.value)),
                     ['4', '10.', '3.', '0', '0.3']);
    assert.equal(await dialog(page, 'Ready?').count(), 0);
    await page.close();
  });

  const kDialogs = [
    {title: 'Enter orbit parameters', keys: ['Alt+s'], button: "Cool. Let's go!"},
    {title: 'Ready?', keys: ['Alt+s', 'Enter'], button: '*Punch* it!'},
    {title: 'Welcome to Selvanta', keys: ['Alt+h'], button: 'This rules!'},
  ];
  for (const {title, keys, button} of kDialogs) {
    test(`"${title}" opens with its default button focused and ignores Escape`, async () => {
      const {page} = await program();
      for (const key of keys) {
        await page.keyboard.press(key);
        await page.waitForSelector('.dialog', {timeout: kStepTimeout});
      }
      const box = dialog(page, title);
      await box.waitFor({timeout: kStepTimeout});
      assert.equal(await focusedText(page), button);
      await page.keyboard.press('Escape');
      await nextFrame(page);
      assert.equal(await box.count(), 1);
      assert.equal(await focusedText(page), button);
      await page.close();
    });
  }

  test('the about box opens with Alt+H and closes with Enter', async () => {
    const {page} = await program();
    await page.keyboard.press('Alt+h');
    const about = dialog(page, 'Welcome to Selvanta');
    await about.waitFor({timeout: kStepTimeout});
    assert.match(await about.textContent(), /Version date = 01\/09\/1997/);
    await page.keyboard.press('Enter');
    await waitForIdle(page);
    assert.equal(await page.locator('.dialog').count(), 0);
    await page.close();
  });

  test('Tab goes round the tab stops and passes the read-out field by', async () => {
    const {page} = await program();
    await page.keyboard.press('Alt+s');
    await page.keyboard.press('Enter');
    const ready = dialog(page, 'Ready?');
    await ready.waitFor({timeout: kStepTimeout});
    const visited = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Tab');
      visited.push(await focusedText(page));
    }
    assert.deepEqual(visited, ['No, wait a minute...', '*Punch* it!', 'No, wait a minute...']);
    // From the read-out, Tab goes on to the next tab stop after it in the
    // template, round to the first.
    await ready.locator('input').click();
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'INPUT');
    await page.keyboard.press('Tab');
    assert.equal(await focusedText(page), '*Punch* it!');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await waitForIdle(page);
    await page.close();
  });
});

describe('runs', {timeout: 4 * kRunTimeout}, () => {
  // A run of a few seconds, and one at the smallest step the dialog accepts,
  // whose single batch of two billion steps is stopped with Escape.
  const kLongRuns = [
    {name: 'a long run', values: {duration: '20', step: '1e-7'}, toTheEnd: true},
    {name: 'a run at the smallest step', values: {duration: '0.02', step: '1e-11'}, toTheEnd: false},
  ];
  for (const {name, values, toTheEnd} of kLongRuns) {
    test(`during ${name} input is dropped and animation frames keep coming`, async () => {
      const {page, errors} = await program();
      // Frames as the page sees them while the run draws.
      await page.evaluate(() => {
        window.frameTimes = [];
        const record = (time) => {
          if (document.body.dataset.state === 'busy' && !document.querySelector('.dialog')) {
            window.frameTimes.push(time);
          }
          requestAnimationFrame(record);
        };
        requestAnimationFrame(record);
      });
      await startByKeyboard(page, values);
      await page.waitForFunction(() => window.frameTimes.length >= 10, null, {timeout: kStepTimeout});
      await page.keyboard.press('Alt+h');
      await page.keyboard.press('Alt+s');
      await page.locator('.menu-item', {hasText: 'Huh?'}).click({force: true});
      await page.keyboard.press('Enter');
      if (toTheEnd) {
        await waitForIdle(page, kRunTimeout);
        await nextFrame(page);
      } else {
        await page.waitForFunction(() => window.frameTimes.length >= 60, null, {timeout: kRunTimeout});
        assert.equal(await page.evaluate(() => document.body.dataset.state), 'busy');
        await page.keyboard.press('Escape');
        await waitForIdle(page);
      }
      assert.equal(await page.locator('.dialog').count(), 0);
      // Frames keep coming while the run draws: many of them, most soon
      // after the one before. The run waits for the page every 16 ms at
      // most, but a busy machine stretches any single gap, so the longest is
      // reported, not judged.
      const times = await page.evaluate(() => window.frameTimes);
      const gaps = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
      const median = gaps[Math.floor(gaps.length / 2)];
      const seconds = (times[times.length - 1] - times[0]) / 1000;
      console.log(`${name}: ${times.length} frames in ${seconds.toFixed(2)} s, ` +
                  `${((times.length - 1) / seconds).toFixed(1)} frames/s, median gap ` +
                  `${median.toFixed(1)} ms, longest ${gaps[gaps.length - 1].toFixed(1)} ms`);
      assert.ok(times.length >= 30, `${times.length} frames`);
      assert.ok(median <= 100, `half the frames came more than ${median} ms after the one before`);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  test('Escape stops a run, keeps its picture and gives the menu back', async () => {
    const {page} = await program();
    await page.keyboard.press('Alt+e');
    await waitForIdle(page);
    await startByKeyboard(page, {duration: '1e6'});
    await page.waitForFunction(() => {
      const data = document.getElementById('client').getContext('2d').getImageData(0, 0, 632, 434).data;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] > 128 && data[i + 1] < 64 && data[i + 2] < 64) {
          return true;
        }
      }
      return false;
    }, null, {timeout: kRunTimeout});
    await page.keyboard.press('Escape');
    await waitForIdle(page);
    const picture = await page.evaluate(() => document.getElementById('client').toDataURL());
    await page.keyboard.press('Alt+h');
    await dialog(page, 'Welcome to Selvanta').waitFor({timeout: kStepTimeout});
    await page.keyboard.press('Enter');
    await waitForIdle(page);
    assert.equal(await page.evaluate(() => document.getElementById('client').toDataURL()), picture);
    await page.close();
  });

  // The run's buttons, for tablets and phones: Pause holds the picture and
  // becomes Resume, Finish draws the rest at once, Stop stops; by touch and
  // by mouse, and only while a run is drawn.
  test('the run\'s buttons pause, finish and stop a run, by touch and by mouse', async () => {
    const {page, errors} = await program();
    const enabled = () => page.locator('.run-controls button:not([disabled])').count();
    const button = (name) => page.getByRole('button', {name, exact: true});
    const picture = () => page.evaluate(() => document.getElementById('client').toDataURL());
    const touch = await page.context().newCDPSession(page);
    await touch.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
    const tap = async (name) => {
      const box = await button(name).boundingBox();
      const point = {x: box.x + box.width / 2, y: box.y + box.height / 2};
      await touch.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
      await touch.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    };
    assert.equal(await enabled(), 0);

    await startByKeyboard(page);
    await page.waitForFunction(() => !document.querySelector('.run-controls button').disabled,
                               null, {timeout: kStepTimeout});
    assert.equal(await enabled(), 5);
    await page.waitForTimeout(500);
    await tap('Pause');
    await page.waitForFunction(() => document.title === 'Orbit Simulator (paused)', null,
                               {timeout: kStepTimeout});
    const paused = await picture();
    await page.waitForTimeout(1000);
    assert.equal(await picture(), paused, 'the picture holds while paused');
    assert.notDeepEqual(await canvasDifference(page, snapshots['default.png']), {count: 0, first: null});
    await button('Resume').click();
    await page.waitForFunction(() => document.title === 'Orbit Simulator', null,
                               {timeout: kStepTimeout});
    const finishedAt = Date.now();
    await button('Finish').click();
    await waitForIdle(page);
    assert.ok(Date.now() - finishedAt < 1000, `Finish took ${Date.now() - finishedAt} ms`);
    assert.deepEqual(await canvasDifference(page, snapshots['default.png']), {count: 0, first: null});
    assert.equal(await enabled(), 0);

    await startByKeyboard(page, {duration: '1e6'});
    await page.waitForFunction(() => !document.querySelector('.run-controls button').disabled,
                               null, {timeout: kStepTimeout});
    await page.waitForTimeout(300);
    await tap('Stop');
    await waitForIdle(page);
    assert.ok(await page.evaluate(() => document.title === 'Orbit Simulator'));
    assert.equal(await enabled(), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  // ?pace=0 draws a run at once, as the original did.
  test('?pace=0 draws the default run at once', async () => {
    const {page, errors} = await openProgram(browser.context, `${server.url}?pace=0`);
    const started = Date.now();
    await runByKeyboard(page);
    assert.ok(Date.now() - started < 2500, `the run took ${Date.now() - started} ms`);
    assert.deepEqual(await canvasDifference(page, snapshots['default.png']), {count: 0, first: null});
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('Quit ends the program and leaves a way to start it again', async () => {
    const {page} = await program();
    await page.keyboard.press('Alt+q');
    await page.waitForSelector('body[data-state="ended"]', {timeout: kStepTimeout});
    assert.ok(await page.locator('#ended').isVisible());
    assert.equal(await page.evaluate(() => document.getElementById('window').inert), true);
    await page.keyboard.press('Alt+s');
    await nextFrame(page);
    assert.equal(await page.locator('.dialog').count(), 0);
    // The way back has the focus, and is a tab stop, for the keyboard too.
    assert.equal(await focusedText(page), 'Start it again');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    assert.equal(await focusedText(page), 'Start it again');
    await page.keyboard.press('Enter');
    await waitForIdle(page);
    await page.close();
  });
});
