// The list of user actions (tests/conformance/user_actions.txt) played in the browser: the
// conformance form's page driven by real keyboard and mouse events, each case on a fresh page,
// its state compared with the list's. The desktop plays the same list in-process
// (tests/conformance_window_test.cpp).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {open, frames} = require('./browser.js');

const LIST = path.join(__dirname, '../conformance/user_actions.txt');
const PAGES = process.env.TOYS_CONFORMANCE ||
              path.join(__dirname, '../../build-web/conformance');
// The names of conformance_where's controls, in its order.
const CONTROLS = ['edit', 'digits', 'button', 'check', 'box', 'ok'];
// X keysym names, as the list writes keys, to the browser's.
const KEYS = {BackSpace: 'Backspace', Return: 'Enter', Escape: 'Escape', F11: 'F11'};

// The list's lines as {name, desktopOnly, steps: [[verb, ...words]], expected: {key: value}}.
function readCases(text) {
  const cases = [];
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const fields = line.split('|').map((f) => f.trim());
    assert.ok(fields.length === 4 && ['both', 'desktop'].includes(fields[0]), line);
    const steps = fields[2].split(';').map((s) => s.trim().split(/\s+/)).filter((s) => s[0]);
    const expected = {};
    for (const pair of fields[3].split(/\s+/)) {
      const eq = pair.indexOf('=');
      assert.ok(eq > 0, pair);
      expected[pair.slice(0, eq)] = pair.slice(eq + 1);
    }
    cases.push({name: fields[1], desktopOnly: fields[0] === 'desktop', steps, expected});
  }
  return cases;
}

function stateOf(p) {
  return p.evaluate(() => {
    const out = {};
    for (const pair of Module.UTF8ToString(Module._conformance_state()).split(' ')) {
      const eq = pair.indexOf('=');
      out[pair.slice(0, eq)] = pair.slice(eq + 1);
    }
    return out;
  });
}

// Where `name`'s control is on the page: its middle, or inside a field at its right end.
async function placeOf(p, name, field) {
  const which = CONTROLS.indexOf(name);
  assert.ok(which >= 0, `no control ${name}`);
  return p.evaluate((which, field) => {
    const r = document.getElementById('drawing').getBoundingClientRect();
    const at = (axis) => Module._conformance_where(which, axis);
    return {x: r.left + (field ? at(0) + at(2) - 4 : at(0) + at(2) / 2),
            y: r.top + at(1) + at(3) / 2};
  }, which, field);
}

async function press(p, key) {
  const chord = key.split('+');
  const last = KEYS[chord[chord.length - 1]] || chord[chord.length - 1];
  const mods = chord.slice(0, -1).map((m) => ({ctrl: 'Control', alt: 'Alt', shift: 'Shift'}[m]));
  for (const m of mods) await p.keyboard.down(m);
  await p.keyboard.press(last);
  for (const m of mods.reverse()) await p.keyboard.up(m);
}

async function play(p, step) {
  const [verb, ...words] = step;
  if (verb === 'type' || (verb === 'key' && words[0] !== 'dialog')) {
    const at = await placeOf(p, words[0], true);
    await p.mouse.click(at.x, at.y);
    if (verb === 'type')
      await p.keyboard.type(words[1]);
    else
      await press(p, words[1]);
  } else if (verb === 'key') {
    await p.waitForFunction(() => Module._conformance_box_open() === 1);
    await press(p, words[1]);
  } else if (verb === 'click') {
    const at = await placeOf(p, words[0], false);
    await p.mouse.click(at.x, at.y);
  } else if (verb === 'paint') {
    await p.evaluate(() => Module._conformance_paint());
  } else if (verb === 'resize') {
    await p.setViewport({width: Number(words[0]), height: Number(words[1])});
  } else {
    assert.fail(`no way to play ${verb} in a page`);
  }
}


// Each case of the list a subtest of its own, on a fresh page.
test('user actions leave the listed state in the page', async (t) => {
  const cases = readCases(fs.readFileSync(LIST, 'utf8'));
  assert.ok(cases.length >= 10);
  const site = await open(PAGES);
  try {
    for (const c of cases.filter((c) => !c.desktopOnly)) {
      await t.test(c.name, async () => {
        const p = await site.page('conformance.html', {width: 640, height: 400});
        try {
          await p.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun &&
                                        document.getElementById('drawing'));
          for (const step of c.steps) await play(p, step);
          await frames(p, 3);
          const state = await stateOf(p);
          for (const [key, value] of Object.entries(c.expected))
            assert.strictEqual(state[key], value, `${key} in ${JSON.stringify(state)}`);
          assert.deepStrictEqual(p.problems, []);
        } finally {
          await p.close();
        }
      });
    }
  } finally {
    await site.close();
  }
});
