// SPDX-License-Identifier: MIT
// The page's side of the browser edition. It turns DOM events into calls into
// the module and shows what the module asks for; which command a menu item
// means, what a dialog does with a press and what gets drawn are all decided
// in the module, and so is what is heard while a command is in progress. While
// the module waits inside a run it cannot be called: the page hands the run's
// keys and buttons (Space, + and -, End, Escape) to that wait, and drops the
// rest, as the run would.
'use strict';

var Module = (() => {
  const stage = document.getElementById('stage');
  const screenBox = document.getElementById('screen');  // the window and its dialogs
  const mainWindow = document.getElementById('window');
  const menuBar = document.getElementById('menu');
  const canvas = document.getElementById('client');
  const context = canvas.getContext('2d');
  const dialogLayer = document.getElementById('dialogs');
  const endedLine = document.getElementById('ended');
  const restartLink = document.getElementById('restart');
  const failedLine = document.getElementById('failed');
  const readouts = document.getElementById('readouts');
  const runControls = document.querySelector('.run-controls');
  const runButtons = runControls.querySelectorAll('button');

  // The least a page too short for the window shrinks it to (a narrow one
  // shrinks it further, so that nothing scrolls sideways).
  const kSmallestScale = 0.5;
  const mnemonics = new Map();  // key code -> command
  const boxes = [];             // open dialogs and messages, the topmost last
  const dialogs = new Map();    // handle -> box
  let ended = false;
  let leaving = false;
  let nextId = 1;               // for the ids that tie labels to fields
  let runWait = null;           // ends the module's wait inside a run

  function setState(state) {
    document.body.dataset.state = state;
  }

  // The run's controls, with the numbers the module knows them by.
  const kStop = 5;
  const kRunKeys = {' ': 1, '-': 2, '+': 3, '=': 3, 'End': 4, 'Escape': kStop};

  // `item` is the menu item the command came from, which gets the focus
  // back afterwards if it had it.
  function runCommand(command, item = null) {
    if (ended || runWait !== null) {
      return;
    }
    setState('busy');
    const hadFocus = item !== null && document.activeElement === item;
    Module.ccall('web_menu_command', null, ['number'], [command], {async: true}).then(() => {
      if (!ended) {
        setState('idle');
        const focused = document.activeElement;
        if (hadFocus && (focused === null || focused === document.body)) {
          item.focus();
        }
      }
    });
  }

  function tellRun(control) {
    if (runWait !== null) {
      runWait(control);
    }
  }

  function whenShown(act) {
    if (!document.hidden) {
      act();
      return;
    }
    document.addEventListener('visibilitychange', () => whenShown(act), {once: true});
  }

  function appendWithMnemonic(element, text) {
    const marker = text.indexOf('&');
    if (marker < 0 || marker + 1 >= text.length) {
      element.textContent = text;
      return null;
    }
    const underlined = document.createElement('u');
    underlined.textContent = text[marker + 1];
    element.append(text.slice(0, marker), underlined, text.slice(marker + 2));
    return text[marker + 1].toUpperCase();
  }

  function makeBox(title, x, y, width, height) {
    const element = document.createElement('div');
    element.className = 'dialog';
    element.setAttribute('role', 'dialog');
    element.setAttribute('aria-modal', 'true');
    element.setAttribute('aria-label', title);
    const caption = document.createElement('div');
    caption.className = 'caption';
    caption.textContent = title;
    const client = document.createElement('div');
    client.className = 'dialog-client';
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    element.append(caption, client);
    // Template positions count from the top-left of the main window's
    // drawing area.
    element.style.left = (canvas.offsetLeft + x) + 'px';
    element.style.top = (canvas.offsetTop + y) + 'px';
    const box = {element, client, controls: [], items: new Map(), defaultButton: null, press: null,
                 lastLabel: null};
    for (const open of boxes) {
      open.element.inert = true;
    }
    mainWindow.inert = true;
    boxes.push(box);
    dialogLayer.append(element);
    keepInView(element);
    return box;
  }

  // Moves a box only as far as it takes to show the whole of it over the
  // window, as a desktop keeps dialogs on the screen. The window is scaled
  // to fit the page, so a box over it is in view too.
  function keepInView(element) {
    const right = mainWindow.offsetWidth;
    const bottom = mainWindow.offsetHeight;
    const left = element.offsetLeft;
    const top = element.offsetTop;
    const dx = Math.max(-left, Math.min(0, right - (left + element.offsetWidth)));
    const dy = Math.max(-top, Math.min(0, bottom - (top + element.offsetHeight)));
    element.style.left = (left + dx) + 'px';
    element.style.top = (top + dy) + 'px';
  }

  function removeBox(box) {
    box.element.remove();
    boxes.splice(boxes.indexOf(box), 1);
    if (boxes.length > 0) {
      boxes[boxes.length - 1].element.inert = false;
    } else if (!ended) {
      mainWindow.inert = false;
    }
  }

  function press(box, id) {
    if (box.press !== null) {
      const resolve = box.press;
      box.press = null;
      resolve(id);
    }
  }

  function makeButton(box, id, text, isDefault) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = isDefault ? 'control default' : 'control';
    button.textContent = text;
    button.addEventListener('click', () => press(box, id));
    if (isDefault) {
      box.defaultButton = button;
    }
    return button;
  }

  function makeControl(box, kind, id, text) {
    switch (kind) {
      case 'default-button':
      case 'button':
        return makeButton(box, id, text, kind === 'default-button');
      case 'field':
      case 'readout': {
        const field = document.createElement('input');
        field.type = 'text';
        field.className = 'control';
        field.value = text;
        field.spellcheck = false;
        field.autocomplete = 'off';
        // A field is named by the text before it in the template, as a
        // dialog's static text names the edit control after it.
        if (box.lastLabel !== null) {
          field.setAttribute('aria-labelledby', box.lastLabel.id);
        }
        return field;
      }
      default: {
        const label = document.createElement('div');
        label.className = kind === 'centred-label' ? 'control label centred-label' : 'control label';
        label.id = 'label-' + nextId++;
        label.textContent = text;
        box.lastLabel = label;
        return label;
      }
    }
  }

  // The text to the right of a field on its row (its unit: "km/s", "years",
  // "iterations.") is said with it, as a sighted user reads it.
  function describeFieldsBeside(box, label, x, y, height) {
    const middle = y + height / 2;
    for (const field of box.controls) {
      if (field.tagName !== 'INPUT' || field.hasAttribute('aria-describedby')) {
        continue;
      }
      const top = parseFloat(field.style.top);
      const right = parseFloat(field.style.left) + parseFloat(field.style.width);
      if (x >= right && middle >= top && middle <= top + parseFloat(field.style.height)) {
        field.setAttribute('aria-describedby', label.id);
      }
    }
  }

  // Tab and Shift+Tab go round the box's tab stops; Enter presses the
  // focused button, or the default button; Escape does nothing.
  function onBoxKey(box, event) {
    if (event.key === 'Tab') {
      const stops = box.controls.filter((control) => control.tabIndex >= 0);
      if (stops.length > 0) {
        const all = box.controls;
        const step = event.shiftKey ? -1 : 1;
        let index = all.indexOf(document.activeElement);
        if (index < 0) {
          index = step > 0 ? all.length - 1 : 0;
        }
        do {
          index = (index + step + all.length) % all.length;
        } while (all[index].tabIndex < 0);
        all[index].focus();
        if (all[index].tagName === 'INPUT') {
          all[index].select();
        }
      }
      event.preventDefault();
      return;
    }
    if (event.key === 'Enter') {
      const focused = document.activeElement;
      const target = focused && focused.tagName === 'BUTTON' && box.controls.includes(focused) ?
          focused : box.defaultButton;
      if (target !== null && !event.repeat) {
        target.click();
      }
      event.preventDefault();
      return;
    }
    if (event.key === 'Escape' || event.altKey) {
      event.preventDefault();
    }
  }

  function onKeyDown(event) {
    if (boxes.length > 0) {
      onBoxKey(boxes[boxes.length - 1], event);
      return;
    }
    if (ended) {
      return;  // the keys are the page's again, to reach "Start it again"
    }
    if (runWait !== null) {
      // A focused run button takes Space and Enter as a press of its own.
      const ownPress = runControls.contains(event.target) && (event.key === ' ' || event.key === 'Enter');
      if (!ownPress) {
        event.preventDefault();
        if (event.key in kRunKeys && !event.repeat) {
          tellRun(kRunKeys[event.key]);
        }
      }
      return;
    }
    if (event.altKey && !event.ctrlKey && !event.metaKey && mnemonics.has(event.code)) {
      event.preventDefault();
      runCommand(mnemonics.get(event.code));
    }
  }

  // The menu bar as a desktop's, with one tab stop: Left and Right (and Home
  // and End) go between its items, Enter or Space runs the focused one: Enter
  // as it goes down, Space as it comes up, as a button takes them, so that
  // neither reaches the dialog the command opens.
  function onMenuKey(event) {
    const items = [...menuBar.children];
    const index = items.indexOf(event.target);
    if (index < 0 || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    let next = -1;
    switch (event.key) {
      case 'ArrowRight':
        next = (index + 1) % items.length;
        break;
      case 'ArrowLeft':
        next = (index + items.length - 1) % items.length;
        break;
      case 'Home':
        next = 0;
        break;
      case 'End':
        next = items.length - 1;
        break;
      case 'Enter':
        event.preventDefault();
        if (!event.repeat) {
          event.target.click();
        }
        return;
      case ' ':
        event.preventDefault();
        return;
      default:
        return;
    }
    event.preventDefault();
    items[index].tabIndex = -1;
    items[next].tabIndex = 0;
    items[next].focus();
  }

  // The window at whole multiples of its size where they fit the page, with
  // hard pixel edges; where even the window's own size does not, smoothly
  // scaled down to the width and height there are (phones). Scaling in CSS
  // pixels, it grows with the browser's zoom like the rest of the page.
  function fitWindow() {
    const style = getComputedStyle(document.body);
    const width = document.documentElement.clientWidth -
        parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = window.innerHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const naturalWidth = screenBox.offsetWidth;
    const naturalHeight = screenBox.offsetHeight;
    const fitWidth = width / naturalWidth;
    const fitHeight = height / naturalHeight;
    // CSS pixels per pixel of the window.
    let scale = Math.floor(Math.min(fitWidth, fitHeight));
    if (scale < 1) {
      scale = Math.min(1, fitWidth, Math.max(fitHeight, kSmallestScale));
    }
    screenBox.style.transform = scale === 1 ? '' : `scale(${scale})`;
    screenBox.classList.toggle('smooth', scale < 1);
    const stageWidth = Math.floor(naturalWidth * scale);
    stage.style.width = stageWidth + 'px';
    stage.style.height = Math.ceil(naturalHeight * scale) + 'px';
    // Centred on whole pixels, so that the picture's pixels stay whole too.
    stage.style.marginLeft = Math.max(0, Math.floor((width - stageWidth) / 2)) + 'px';
  }

  function loadFailed(reason) {
    if (ended || document.body.dataset.state === 'failed') {
      return;
    }
    ended = true;
    mainWindow.inert = true;
    // The one-file page carries its program; the site's page from a disk
    // cannot fetch its own.
    let advice = 'Reload the page to try again.';
    if (Module.packedProgram) {
      advice = 'A newer browser may run it.';
    } else if (location.protocol === 'file:') {
      advice = 'A browser loads this page\'s program only from a web server. Open ' +
          'orbit-simulator.html instead, which runs from a disk, or serve this folder.';
    }
    failedLine.textContent = 'Orbit Simulator could not start: ' + reason + ' ' + advice;
    failedLine.hidden = false;
    setState('failed');
  }

  // What the module asks of the page (see web_platform.cpp).

  const page = {
    addMenuItem(text, command) {
      const item = document.createElement('span');
      item.className = 'menu-item';
      item.setAttribute('role', 'menuitem');
      const letter = appendWithMnemonic(item, text);
      if (letter !== null) {
        mnemonics.set('Key' + letter, command);
      }
      item.tabIndex = menuBar.children.length === 0 ? 0 : -1;
      item.addEventListener('click', () => runCommand(command, item));
      menuBar.append(item);
    },

    present(bytes, width, height) {
      context.putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
    },

    // The dialog face's size, for dialog units.
    alphabetWidth() {
      const measure = document.createElement('canvas').getContext('2d');
      measure.font = getComputedStyle(dialogLayer).font;
      return Math.round(
          measure.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz').width);
    },
    charHeight() {
      const measure = document.createElement('canvas').getContext('2d');
      measure.font = getComputedStyle(dialogLayer).font;
      const metrics = measure.measureText('Ag');
      return Math.ceil(metrics.fontBoundingBoxAscent) + Math.ceil(metrics.fontBoundingBoxDescent);
    },

    openDialog(handle, title, x, y, width, height) {
      dialogs.set(handle, makeBox(title, x, y, width, height));
    },
    addControl(handle, kind, id, text, x, y, width, height, tabStop) {
      const box = dialogs.get(handle);
      const control = makeControl(box, kind, id, text);
      control.style.left = x + 'px';
      control.style.top = y + 'px';
      control.style.width = width + 'px';
      control.style.height = height + 'px';
      if (control.tagName !== 'DIV') {
        // Out of the tab order, but a click still focuses it.
        control.tabIndex = tabStop ? 0 : -1;
      }
      box.controls.push(control);
      box.items.set(id, control);
      box.client.append(control);
      if (control.tagName === 'DIV') {
        describeFieldsBeside(box, control, x, y, height);
      }
    },
    focusControl(handle, index) {
      dialogs.get(handle).controls[index].focus();
    },
    setItemText(handle, id, text) {
      const control = dialogs.get(handle).items.get(id);
      if (control.tagName === 'INPUT') {
        control.value = text;
      } else {
        control.textContent = text;
      }
    },
    itemText(handle, id) {
      const control = dialogs.get(handle).items.get(id);
      return control.tagName === 'INPUT' ? control.value : control.textContent;
    },
    waitForPress(handle) {
      const box = dialogs.get(handle);
      return new Promise((resolve) => {
        box.press = resolve;
      });
    },
    closeDialog(handle) {
      removeBox(dialogs.get(handle));
      dialogs.delete(handle);
    },

    // A message in front of everything, with its OK button; resolves when it
    // is pressed.
    showMessage(title, text) {
      const lines = document.createElement('div');
      lines.className = 'label message-text';
      lines.textContent = text;
      lines.style.position = 'absolute';
      lines.style.left = '12px';
      lines.style.top = '12px';
      lines.style.width = '330px';
      dialogLayer.append(lines);
      const textHeight = lines.offsetHeight;
      lines.remove();
      const width = 354;
      const height = textHeight + 60;
      const x = Math.max(0, Math.round((canvas.width - width) / 2));
      const y = Math.max(0, Math.round((canvas.height - height) / 2));
      const box = makeBox(title, x, y, width, height);
      // Its text is said as it opens, not only its title and button.
      lines.id = 'label-' + nextId++;
      box.element.setAttribute('role', 'alertdialog');
      box.element.setAttribute('aria-describedby', lines.id);
      box.client.append(lines);
      const ok = makeButton(box, 1, 'OK', true);
      ok.style.left = Math.round((width - 75) / 2) + 'px';
      ok.style.top = (textHeight + 24) + 'px';
      ok.style.width = '75px';
      ok.style.height = '23px';
      box.controls.push(ok);
      box.client.append(ok);
      ok.focus();
      return new Promise((resolve) => {
        box.press = () => {
          removeBox(box);
          resolve();
        };
      });
    },

    // Resolves after `ms` milliseconds (never when < 0) with 0, or earlier
    // with the control the user asks for. A hidden tab (another tab in
    // front, the window minimised, a phone's screen off) holds the run until
    // it shows again.
    waitForRun(ms) {
      if (leaving) {
        return Promise.resolve(kStop);
      }
      return new Promise((resolve) => {
        const timer = ms >= 0 ? setTimeout(() => whenShown(() => tellRun(0)), ms) : null;
        runWait = (control) => {
          clearTimeout(timer);
          runWait = null;
          resolve(control);
        };
      });
    },

    // 0: no run, 1: a run, 2: a paused run.
    runState(state, title) {
      document.title = title;
      for (const button of runButtons) {
        button.disabled = state === 0;
      }
      runButtons[0].textContent = state === 2 ? 'Resume' : 'Pause';
    },

    // After a run, what its read-outs show, for a screen reader to say. New
    // nodes each time, so that a run ending as the last did is told too.
    showReadouts(time, acceleration, speed) {
      const lines = [time, 'Acceleration ' + acceleration, 'Velocity ' + speed].map((text) => {
        const line = document.createElement('span');
        line.textContent = text + '. ';
        return line;
      });
      readouts.replaceChildren(...lines);
    },
    clearReadouts() {
      readouts.replaceChildren();
    },

    programEnded() {
      ended = true;
      mainWindow.inert = true;
      endedLine.hidden = false;
      restartLink.focus();
      setState('ended');
    },
  };

  document.addEventListener('keydown', onKeyDown, true);
  for (const button of runButtons) {
    button.addEventListener('click', () => tellRun(Number(button.dataset.control)));
  }
  // The run stops at once; the page's own ending stops the rest.
  window.addEventListener('pagehide', () => {
    leaving = true;
    tellRun(kStop);
  });
  // Back from the browser's page cache, the page is as it was left.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) {
      leaving = false;
    }
  });
  window.addEventListener('resize', fitWindow);
  menuBar.addEventListener('keydown', onMenuKey);
  menuBar.addEventListener('keyup', (event) => {
    if (event.key === ' ' && event.target.parentNode === menuBar) {
      event.target.click();
    }
  });
  restartLink.addEventListener('click', (event) => {
    event.preventDefault();
    location.reload();
  });
  fitWindow();
  if (typeof WebAssembly !== 'object') {
    loadFailed('this browser does not run WebAssembly.');
  }
  // Served, the site keeps working without a network. The one-file page
  // (which has no manifest) needs nothing beside itself.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol) &&
      document.querySelector('link[rel="manifest"]') !== null) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  return {
    page,
    canvas,
    loadFailed,
    onAbort: (what) => loadFailed(`its program stopped (${what}).`),
    // The program's code: from orbit.wasm beside the page, or, in the
    // one-file page, from the page itself (packedProgram: gzip, in base64).
    // Whatever keeps it from running is said on the page.
    instantiateWasm(imports, receiveInstance) {
      // In a promise from the start, so that a browser without what it takes
      // (DecompressionStream came in 2023) is told on the page too.
      const binary = Promise.resolve().then(() => {
        if (Module.packedProgram) {
          const packed = Uint8Array.from(atob(Module.packedProgram), (c) => c.charCodeAt(0));
          const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
          return new Response(unpacked).arrayBuffer();
        }
        return fetch('orbit.wasm').then((response) => {
          if (!response.ok) {
            throw new Error(`${response.status} ${response.statusText}`);
          }
          return response.arrayBuffer();
        });
      });
      binary.then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then(({instance, module}) => receiveInstance(instance, module))
          .catch((error) => loadFailed(`the browser did not load its program${
              Module.packedProgram ? '' : ', orbit.wasm'} (${error.message ?? error}).`));
      return {};
    },
    postRun: [() => setState('idle')],
    printErr: (text) => console.error(text),
  };
})();
