// The page's script modules under node's own test runner, each without a
// browser: what they compute from their inputs.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");

const root = path.join(__dirname, "..", "..", "..");
// The widget set's modules live with its C++, the page's shell with the
// page's resources.
const sourcePath = (name) => path.join(root, ["form", "dialog"].includes(name) ? "toolkit/web" : "resources/web/js",
                                      name + ".js");
const source = (name) => require(sourcePath(name));
const { keptSeparators, pickLanguage, separators, texts } = source("texts");
const { desktopText, colorValue, pastedLine } = source("form");
const { placement } = source("dialog");
const { createAnnouncer } = source("announce");
const { describeFailure, DamagedModule, LoadFailure, styleSheetsApplied } = source("loader");

test("the page's language", async (t) => {
  const rows = [
    ["Russian first", ["ru-RU", "en-US"], "ru"],
    ["English first", ["en-GB", "ru"], "en"],
    ["an unknown one before Russian", ["de-DE", "ru"], "ru"],
    ["none known", ["de-DE", "fr"], "en"],
    ["none at all", [], "en"],
    ["upper case", ["RU"], "ru"],
  ];
  for (const [name, languages, expected] of rows)
    await t.test(name, () => assert.equal(pickLanguage(languages), expected));
});

test("every text in both languages", async (t) => {
  assert.deepEqual(Object.keys(texts.ru).sort(), Object.keys(texts.en).sort());
  // A text given as a function is read with sample values.
  const said = (text) => (typeof text === "function" ? text("sailboat.wasm", "404") : text);
  for (const name of Object.keys(texts.en))
    await t.test(name, () => {
      const russian = said(texts.ru[name]), english = said(texts.en[name]);
      assert.match(russian, /[а-яё]{3}/i, "the Russian text is Russian");
      assert.match(english, /[a-z]{3}/i, "the English text is English");
      assert.notEqual(russian, english);
    });
});

test("the locale's separators", async (t) => {
  const rows = [
    ["English", "en-US", ".", ","],
    ["German", "de-DE", ",", "."],
    ["Russian: a no-break space groups", "ru-RU", ",", "\u00a0"],
    ["a locale that is no locale", "not a locale!", ".", ","],
  ];
  for (const [name, locale, decimal, group] of rows)
    await t.test(name, () => {
      assert.deepEqual(separators(locale), { decimal: decimal.codePointAt(0), group: group.codePointAt(0) });
    });
});

test("the separators kept from an earlier visit", async (t) => {
  const key = "sailboat-separators:de-DE:Browser/2";
  const storage = (entries) => ({
    entries: new Map(Object.entries(entries)),
    getItem(name) { return this.entries.has(name) ? this.entries.get(name) : null; },
    setItem(name, value) { this.entries.set(name, value); },
  });
  const refusing = { getItem() { throw new Error("SecurityError"); }, setItem() { throw new Error("SecurityError"); } };
  const german = { decimal: 0x2c, group: 0x2e };
  // Each row: what the storage holds, whether the locale's data is looked
  // into, what the page takes and what the storage holds after.
  const rows = [
    ["a first visit looks up and keeps", storage({}), true, german, "44,46"],
    ["a later visit takes the kept ones", storage({ [key]: "44,8239" }), false, { decimal: 0x2c, group: 0x202f }, "44,8239"],
    ["another browser version looks up", storage({ "sailboat-separators:de-DE:Browser/1": "46,44" }), true, german, "44,46"],
    ["a damaged record looks up", storage({ [key]: "44" }), true, german, "44,46"],
    ["a record beyond Unicode looks up", storage({ [key]: "44,1114112" }), true, german, "44,46"],
    ["no storage looks up", null, true, german, undefined],
    ["a storage that refuses looks up", refusing, true, german, undefined],
  ];
  for (const [name, kept, looksUp, expected, after] of rows)
    await t.test(name, () => {
      let looked = false;
      const lookUp = (locale) => { looked = true; assert.equal(locale, "de-DE"); return german; };
      assert.deepEqual(keptSeparators("de-DE", kept, "Browser/2", lookUp), expected);
      assert.equal(looked, looksUp);
      if (after !== undefined)
        assert.equal(kept.getItem(key), after);
    });
});

test("an edit box's text as the desktop hands it over", async (t) => {
  const bytes = (text) => Array.from(Buffer.from(text, "utf8"));
  const rows = [
    ["plain", "30", bytes("30")],
    ["a NUL stays", "3\u00000", [0x33, 0x00, 0x30]],
    ["a lone high surrogate is a question mark", "3\ud8000", bytes("3?0")],
    ["a lone low surrogate is a question mark", "\udc003", bytes("?3")],
    ["two high surrogates, then a pair", "\ud800\ud83d\udea4", [0x3f, 0xf0, 0x9f, 0x9a, 0xa4]],
    ["a pair stays one character", "\ud83d\udea4", bytes("\u{1f6a4}")],
    ["Cyrillic", "угол", bytes("угол")],
  ];
  for (const [name, text, expected] of rows)
    await t.test(name, () => assert.deepEqual(Array.from(desktopText(text)), expected));
});

test("a computed colour as the toolkit stores it", async (t) => {
  const rows = [
    ["rgb", "rgb(185, 209, 234)", 185 | (209 << 8) | (234 << 16)],
    ["rgba keeps the colour", "rgba(1, 2, 3, 0.5)", 1 | (2 << 8) | (3 << 16)],
    ["nothing readable is black", "none", 0],
  ];
  for (const [name, text, expected] of rows)
    await t.test(name, () => assert.equal(colorValue(text), expected));
});

test("the dialog's place in the part of the page the user sees", async (t) => {
  const rows = [
    ["centred in a desktop's window", { offsetLeft: 0, offsetTop: 0, width: 1400, height: 1000 }, [400, 200],
     { left: 500, top: 400, maxWidth: 1384, maxHeight: 984 }],
    ["inside a phone scrolled and zoomed", { offsetLeft: 300, offsetTop: 900, width: 130, height: 280 }, [350, 200],
     { left: 308, top: 940, maxWidth: 114, maxHeight: 264 }],
    ["taller than the view", { offsetLeft: 0, offsetTop: 50, width: 390, height: 300 }, [300, 900],
     { left: 45, top: 58, maxWidth: 374, maxHeight: 284 }],
  ];
  for (const [name, view, [width, height], expected] of rows)
    await t.test(name, () => assert.deepEqual(placement(view, width, height), expected));
});

test("the live region reads each description anew", () => {
  const pending = [];
  const timers = { setTimeout: (f) => pending.push(f) && pending.length, clearTimeout: () => pending.splice(0) };
  const region = { textContent: "old", lang: "" };
  const { announce, quiet } = createAnnouncer(region, timers);
  announce("Рамка и кораблик.");
  assert.equal(region.textContent, "", "emptied first, so that the same text is read again");
  pending.splice(0).forEach((f) => f());
  assert.deepEqual([region.textContent, region.lang], ["Рамка и кораблик.", "ru"]);
  announce("Invalid");
  quiet();
  assert.equal(pending.length, 0, "a quiet region reads nothing that was pending");
  assert.equal(region.textContent, "");
});

test("what a failed start tells the student", async (t) => {
  const text = texts.en;
  const rows = [
    ["a download that failed names itself", new LoadFailure("no sailboat.wasm"), "no sailboat.wasm"],
    ["a damaged module", new WebAssembly.CompileError("invalid opcode 0xdf"), text.damaged],
    ["a module that came whole and does not compile, however the engine says it", new DamagedModule(text.damaged),
     text.damaged],
    ["a policy that forbids WebAssembly",
     new WebAssembly.CompileError("Refused to compile: 'wasm-unsafe-eval' is not an allowed source"), text.blocked],
    ["anything else", new Error("out of memory"), text.startFailed("out of memory")],
  ];
  for (const [name, error, expected] of rows)
    await t.test(name, () => assert.equal(describeFailure(error, text), expected));
});

test("no pattern of the page's looks behind, which Safari parses only from 16.4 on", async () => {
  const acorn = require("acorn");
  const files = ["texts", "announce", "dialog", "form", "offline", "loader"].map(sourcePath);
  files.push(path.join(root, "resources/web/service-worker.js"));
  const found = [];
  for (const file of files)
    for (const token of acorn.tokenizer(fs.readFileSync(file, "utf8"), { ecmaVersion: "latest" }))
      if (token.type === acorn.tokTypes.regexp && /\(\?<[=!]/.test(token.value.pattern))
        found.push(path.basename(file) + ": /" + token.value.pattern + "/");
  assert.deepEqual(found, []);
});

test("the program starts only once the style sheet applies or cannot", async (t) => {
  // A page whose sheet is still on its way, or not; events as the browser
  // sends them.
  function page({ applied = false, readyState = "interactive" } = {}) {
    const listeners = { link: {}, window: {} };
    const on = (where) => (type, listener) => { listeners[where][type] = listener; };
    const link = { addEventListener: on("link") };
    const document = {
      readyState,
      getElementById: (id) => (id === "font-probe" ? { applied } : null),
      querySelectorAll: () => [link],
    };
    const window = {
      getComputedStyle: (element) => ({ position: element.applied ? "absolute" : "static" }),
      addEventListener: on("window"),
    };
    const fire = (where, type) => listeners[where][type] && listeners[where][type]();
    return { document, window, fire };
  }
  const settled = async (promise) => {
    let done = false;
    promise.then(() => { done = true; });
    for (let i = 0; i < 5; ++i)
      await Promise.resolve();
    return done;
  };
  const rows = [
    ["applied already", { applied: true }, null, true],
    ["the page loaded whole", { readyState: "complete" }, null, true],
    ["the sheet on its way", {}, null, false],
    ["the sheet arrives", {}, ["link", "load"], true],
    ["the sheet cannot come", {}, ["link", "error"], true],
    ["the page loads after a sheet that failed before", {}, ["window", "load"], true],
  ];
  for (const [name, state, event, starts] of rows)
    await t.test(name, async () => {
      const { document, window, fire } = page(state);
      const waiting = styleSheetsApplied(document, window);
      if (event)
        fire(...event);
      assert.equal(await settled(waiting), starts);
    });
});

test("the offline copy's record of its build and its notes", async (t) => {
  const { keepOffline } = source("offline");
  const text = texts.en;
  // One browser: its storage and its worker's registration, shared by visits.
  function browser() {
    const stored = new Map();
    const localStorage = { getItem: (key) => (stored.has(key) ? stored.get(key) : null),
                           setItem: (key, value) => stored.set(key, String(value)) };
    return { stored, localStorage, workers: [] };
  }
  async function visit(state, build, { href = "http://127.0.0.1:8000/sailboat/", controller = null } = {}) {
    const notes = [], listeners = {}, posted = [];
    const registration = { active: { postMessage: (message) => posted.push(message) },
                           addEventListener: (type, listener) => { listeners[type] = listener; } };
    const navigator = { serviceWorker: {
      controller,
      addEventListener: (type, listener) => { listeners["page-" + type] = listener; },
      register: async (script, options) => { state.workers.push([script, options.scope]); return registration; },
    } };
    keepOffline(build, text, (note) => notes.push(note),
                { location: new URL(href), navigator, localStorage: state.localStorage });
    await new Promise((resolve) => setImmediate(resolve));
    return { notes, listeners, posted, registration };
  }
  await t.test("a first visit records its build and says nothing", async () => {
    const state = browser();
    const { notes, posted } = await visit(state, "aaaa");
    assert.deepEqual(notes, []);
    assert.equal(state.stored.get("sailboat-build:/sailboat/"), "aaaa");
    assert.deepEqual(state.workers, [["service-worker.js", "./"]]);
    assert.deepEqual(posted, [{ type: "sailboat-check" }], "the set is checked at every visit");
  });
  await t.test("the same build again says nothing; a new one says it was updated", async () => {
    const state = browser();
    await visit(state, "aaaa");
    assert.deepEqual((await visit(state, "aaaa")).notes, []);
    assert.deepEqual((await visit(state, "bbbb")).notes, [text.updated]);
    assert.equal(state.stored.get("sailboat-build:/sailboat/"), "bbbb");
  });
  await t.test("another copy on the host keeps a record of its own", async () => {
    const state = browser();
    await visit(state, "aaaa", { href: "http://127.0.0.1:8000/math/sailboat/" });
    assert.deepEqual((await visit(state, "bbbb", { href: "http://127.0.0.1:8000/physics/sailboat/" })).notes, []);
  });
  await t.test("short of room: said once for a build", async () => {
    const state = browser();
    for (const expected of [[text.noRoom], []]) {
      const { notes, listeners } = await visit(state, "aaaa");
      listeners["page-message"]({ data: { type: "sailboat-no-room" } });
      listeners["page-message"]({ data: { type: "something else" } });
      assert.deepEqual(notes, expected);
    }
  });
  await t.test("ready offline at the first install, ready to update at a later one", async () => {
    for (const [controller, note] of [[null, text.offlineReady], [{}, text.updateReady]]) {
      const { notes, listeners, registration } = await visit(browser(), "aaaa", { controller });
      const worker = { state: "installing", addEventListener: (type, listener) => { worker[type] = listener; } };
      registration.installing = worker;
      listeners.updatefound();
      worker.state = "activated";
      worker.statechange();
      assert.deepEqual(notes, [note]);
    }
  });
  await t.test("from a disk, or without a build, nothing is kept", async () => {
    for (const [build, href] of [["aaaa", "file:///media/stick/sailboat/index.html"], ["", undefined]]) {
      const state = browser();
      await visit(state, build, href ? { href } : {});
      assert.deepEqual([state.workers, [...state.stored.keys()]], [[], []]);
    }
  });
});

test("the module handed over to the offline copy on a first visit", async (t) => {
  const { handOver, keepOffline } = source("offline");
  const page = "http://127.0.0.1:8000/sailboat/index.html?lesson=3";
  const kept = [["sailboat:http://127.0.0.1:8000/sailboat/:aaaa", "http://127.0.0.1:8000/sailboat/sailboat.wasm?build=aaaa"]];
  // Each row: the page's address, whether a worker controls it, whether the
  // browser has caches and whether they refuse, the free storage, and what
  // is opened and put where.
  const rows = [
    ["a first visit puts it in the build's set", page, null, true, false, 1e9, kept],
    ["a page the worker serves has its set already", page, {}, true, false, 1e9, []],
    ["a browser without caches keeps nothing", page, null, false, false, 1e9, []],
    ["caches that refuse leave the page going", page, null, true, true, 1e9, []],
    ["from a disk nothing is kept", "file:///media/stick/index.html", null, true, false, 1e9, []],
    ["storage without room for it opens no set", page, null, true, false, 108224, []],
    ["storage with just room for it", page, null, true, false, 108225, kept],
    ["a put refused leaves no empty set", page, null, true, "put", 1e9, []],
  ];
  for (const [name, href, controller, hasCaches, refusing, free, expected] of rows)
    await t.test(name, async () => {
      const put = [], sets = new Map();
      let opened = 0;
      const caches = {
        open: async (set) => {
          opened += 1;
          if (refusing === true)
            throw new Error("SecurityError");
          if (!sets.has(set))
            sets.set(set, []);
          return {
            put: async (address, response) => {
              if (refusing === "put")
                throw new Error("QuotaExceededError");
              put.push([set, address]);
              sets.get(set).push(address);
              assert.equal(response, "body");
            },
            keys: async () => sets.get(set),
          };
        },
        delete: async (set) => sets.delete(set),
      };
      const storage = { estimate: async () => ({ usage: 1000, quota: 1000 + free }) };
      const environment = { location: new URL(href), navigator: { serviceWorker: { controller }, storage },
                            caches: hasCaches ? caches : undefined };
      await handOver("aaaa", "sailboat.wasm?build=aaaa", "body", environment, 108225);
      assert.deepEqual(put, expected);
      if (!refusing)
        assert.equal(opened, expected.length, "a set opened in vain");
      assert.deepEqual([...sets.keys()], expected.map(([set]) => set), "a set left empty");
    });
  await t.test("a worker refused takes the module handed over for it away", async () => {
    for (const [existing, deleted] of [[null, ["sailboat:http://127.0.0.1:8000/sailboat/:aaaa"]], [{}, []]]) {
      const removed = [];
      const navigator = { serviceWorker: { controller: null, addEventListener() {},
        register: async () => { throw new Error("SecurityError"); }, getRegistration: async () => existing } };
      const caches = { delete: async (name) => { removed.push(name); return true; } };
      const info = console.info;
      console.info = () => {};
      try {
        keepOffline("aaaa", texts.en, () => {}, { location: new URL(page), navigator, caches,
                                                 localStorage: { getItem: () => null, setItem() {} } },
                    Promise.resolve());
        for (let i = 0; i < 5; ++i)
          await new Promise((resolve) => setImmediate(resolve));
      } finally {
        console.info = info;
      }
      assert.deepEqual(removed, deleted, existing ? "another registration keeps its set" : "");
    }
  });
  await t.test("the worker is registered only once the module is in", async () => {
    let putDone, registered = false;
    const navigator = { serviceWorker: { controller: null, addEventListener() {},
      register: async () => { registered = true; return { addEventListener() {} }; } } };
    const storage = { getItem: () => null, setItem() {} };
    keepOffline("aaaa", texts.en, () => {}, { location: new URL(page), navigator, localStorage: storage },
                new Promise((resolve) => { putDone = resolve; }));
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(registered, false);
    putDone();
    await new Promise((resolve) => setImmediate(resolve));
    assert.equal(registered, true);
  });
});

test("a worker refused where storage is short: the page says so once a build", async (t) => {
  const { keepOffline } = source("offline");
  const page = "http://127.0.0.1:8000/sailboat/index.html";
  const module = 108225;
  // Each row: the storage's estimate (null: the browser has none), and the
  // notes of two visits.
  const rows = [
    ["less room than the module", async () => ({ usage: 33125, quota: 51200 }), [[texts.en.noRoom], []]],
    ["just too little room", async () => ({ usage: 1001, quota: 1000 + module }), [[texts.en.noRoom], []]],
    ["just room for the module, refused for another cause", async () => ({ usage: 1000, quota: 1000 + module }),
     [[], []]],
    ["no estimate", null, [[], []]],
    ["the estimate refused", async () => { throw new Error("SecurityError"); }, [[], []]],
  ];
  for (const [name, estimate, expected] of rows)
    await t.test(name, async () => {
      const stored = new Map();
      const localStorage = { getItem: (key) => (stored.has(key) ? stored.get(key) : null),
                             setItem: (key, value) => stored.set(key, String(value)) };
      const seen = [];
      for (let visit = 0; visit < 2; ++visit) {
        const notes = [];
        const navigator = { storage: estimate ? { estimate } : undefined, serviceWorker: { controller: null,
          addEventListener() {}, register: async () => { throw new TypeError("an error during installation"); },
          getRegistration: async () => null } };
        const info = console.info;
        console.info = () => {};
        try {
          keepOffline("aaaa", texts.en, (note) => notes.push(note), { location: new URL(page), navigator, localStorage },
                      Promise.resolve(), module);
          for (let i = 0; i < 5; ++i)
            await new Promise((resolve) => setImmediate(resolve));
        } finally {
          console.info = info;
        }
        seen.push(notes);
      }
      assert.deepEqual(seen, expected);
    });
});

test("a pasted text as the desktop's box takes it", async (t) => {
  const rows = [
    ["a line break after a number goes", "30\n", "30"],
    ["CRLF after a number goes", "30\r\n", "30"],
    ["a line break before goes", "\n30", "30"],
    ["an inner line break is a blank", "3\n0", "3 0"],
    ["an inner CRLF is one blank", "3\r\n0", "3 0"],
    ["an inner CR is a blank", "3\r0", "3 0"],
    ["breaks at both ends go, inner ones stay blanks", "\r\n3\n\n0\r\n\r\n", "3  0"],
    ["nothing but line breaks is nothing", "\n\r\n", ""],
    ["blanks at the ends stay", " 30 \n", " 30 "],
  ];
  for (const [name, pasted, expected] of rows)
    await t.test(name, () => assert.equal(pastedLine(pasted), expected));
});
