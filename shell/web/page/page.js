// SPDX-License-Identifier: MIT
// The page's side of the browser edition. It turns DOM events into calls into
// the module and shows what the module asks for; which command a menu item
// means, what a dialog does with a press and what gets drawn are all decided
// in the module. While a command is in progress (a dialog open or a run
// drawing) the page takes no other input, and what is typed or clicked then
// is dropped; only Escape, during a run, asks the run to stop.
'use strict';

var Module = (() => {
  const mainWindow = document.getElementById('window');
  const menuBar = document.getElementById('menu');
  const canvas = document.getElementById('client');
  const context = canvas.getContext('2d');
  const dialogLayer = document.getElementById('dialogs');
  const endedLine = document.getElementById('ended');

  const mnemonics = new Map();  // key code -> command
  const boxes = [];             // open dialogs and messages, the topmost last
  const dialogs = new Map();    // handle -> box
  let busy = true;              // until main has run, and during every command
  let ended = false;
  let leaving = false;
  let stopAsked = false;        // Escape during the command in progress

  function setState(state) {
    document.body.dataset.state = state;
  }

  function runCommand(command) {
    if (busy || ended) {
      return;
    }
    busy = true;
    stopAsked = false;
    setState('busy');
    Module.ccall('web_menu_command', null, ['number'], [command], {async: true}).then(() => {
      busy = false;
      if (!ended) {
        setState('idle');
      }
    });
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
    const box = {element, client, controls: [], items: new Map(), defaultButton: null, press: null};
    for (const open of boxes) {
      open.element.inert = true;
    }
    mainWindow.inert = true;
    boxes.push(box);
    dialogLayer.append(element);
    keepInView(element);
    return box;
  }

  // Moves a box only as far as it takes to show the whole of it in the
  // window, as a desktop keeps dialogs on the screen.
  function keepInView(element) {
    const box = element.getBoundingClientRect();
    const right = document.documentElement.clientWidth;
    const bottom = document.documentElement.clientHeight;
    const dx = Math.max(-box.left, Math.min(0, right - box.right));
    const dy = Math.max(-box.top, Math.min(0, bottom - box.bottom));
    element.style.left = (element.offsetLeft + dx) + 'px';
    element.style.top = (element.offsetTop + dy) + 'px';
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
        return field;
      }
      default: {
        const label = document.createElement('div');
        label.className = kind === 'centred-label' ? 'control label centred-label' : 'control label';
        label.textContent = text;
        return label;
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
    if (busy || ended) {
      stopAsked ||= busy && event.key === 'Escape';
      event.preventDefault();
      return;
    }
    if (event.altKey && !event.ctrlKey && !event.metaKey && mnemonics.has(event.code)) {
      event.preventDefault();
      runCommand(mnemonics.get(event.code));
    }
  }

  // Keeps canvas pixels whole on dense screens: 1:1 up to a ratio of 2, then
  // by whole factors.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.floor(ratio));
    canvas.style.width = (canvas.width * factor / ratio) + 'px';
    canvas.style.height = (canvas.height * factor / ratio) + 'px';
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
      item.addEventListener('click', () => runCommand(command));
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

    nextFrame() {
      const goOn = () => (leaving || stopAsked ? 0 : 1);
      if (goOn() === 0) {
        return Promise.resolve(0);
      }
      return new Promise((resolve) => requestAnimationFrame(() => resolve(goOn())));
    },

    programEnded() {
      ended = true;
      mainWindow.inert = true;
      endedLine.hidden = false;
      setState('ended');
    },
  };

  document.addEventListener('keydown', onKeyDown, true);
  // The run stops at its next frame; the page's own ending stops the rest.
  window.addEventListener('pagehide', () => {
    leaving = true;
  });
  // Back from the browser's page cache, the page is as it was left.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) {
      leaving = false;
    }
  });
  window.addEventListener('resize', fitCanvas);
  document.getElementById('restart').addEventListener('click', (event) => {
    event.preventDefault();
    location.reload();
  });
  fitCanvas();

  return {
    page,
    canvas,
    postRun: [() => {
      busy = false;
      setState('idle');
    }],
    printErr: (text) => console.error(text),
  };
})();
