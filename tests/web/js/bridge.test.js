// The bridge between the web widget set's C++ and the page: both halves have
// exactly the messages of toolkit/web/BRIDGE.md, each under its one name,
// and the page's half answers each message, an unknown element and the
// dialog's keys as it should, on a small document of its own.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");

const root = path.join(__dirname, "..", "..", "..");
const read = (file) => fs.readFileSync(path.join(root, file), "utf8");
const { createFormPage } = require(path.join(root, "toolkit", "web", "form.js"));
const { createDialog } = require(path.join(root, "toolkit", "web", "dialog.js"));

// The messages of the bridge's two tables.
function bridge() {
  const text = read("toolkit/web/BRIDGE.md");
  const [toPage, toProgram] = text.split("## From the page to the program");
  const names = (part, pattern) => [...part.matchAll(pattern)].map((match) => match[1]);
  return {
    toPage: names(toPage, /^\| `([a-zA-Z]+)` \|/gm),
    toProgram: names(toProgram, /^\| `[a-zA-Z]+` \| `(sailboat_[a-z_]+)` \|/gm),
  };
}

// A document just big enough for the form module and the dialog: elements
// with children, attributes, classes, styles and listeners. It counts the
// layouts that a measurement makes after a change of a class or a style.
class Element {
  constructor(document, tag) {
    this.ownerDocument = document;
    this.tagName = tag.toUpperCase();
    this.children = [];
    this.parent = null;
    this.attributes = new Map();
    this.dataset = {};
    this.listeners = new Map();
    this.className = "";
    this.textContent = "";
    this.value = "";
    this.id = "";
    this.hidden = false;
    const properties = new Map();
    const changed = () => { document.dirty = true; };
    this.style = { setProperty: (name, value) => { changed(); properties.set(name, value); }, get: (name) => properties.get(name) };
    const classes = () => new Set(this.className.split(" ").filter(Boolean));
    const store = (set) => { changed(); this.className = [...set].join(" "); };
    this.classList = {
      contains: (name) => classes().has(name),
      add: (name) => store(classes().add(name)),
      remove: (name) => { const set = classes(); set.delete(name); store(set); },
      toggle: (name, on) => { const set = classes(); if (on) set.add(name); else set.delete(name); store(set); },
    };
    this.drawn = [];
  }

  append(...nodes) {
    for (const node of nodes) {
      node.remove();
      node.parent = this;
      this.children.push(node);
    }
  }

  remove() {
    if (this.parent)
      this.parent.children.splice(this.parent.children.indexOf(this), 1);
    this.parent = null;
  }

  get parentNode() { return this.parent; }

  get isConnected() {
    let node = this;
    while (node.parent)
      node = node.parent;
    return node === this.ownerDocument.body;
  }

  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
  removeAttribute(name) { this.attributes.delete(name); }
  addEventListener(type, listener) { this.listeners.set(type, [...(this.listeners.get(type) || []), listener]); }
  removeEventListener() {}
  focus() { this.ownerDocument.activeElement = this; }
  getBoundingClientRect() {
    if (this.ownerDocument.dirty)
      this.ownerDocument.layouts += 1;
    this.ownerDocument.dirty = false;
    return { width: 10 * this.textContent.length, height: 17 };
  }
  getContext() { return { putImageData: (image, ...place) => this.drawn.push([image.width, image.height, ...place]) }; }
  showModal() { this.open = true; }
  close() { this.open = false; }
  get offsetWidth() { return 300; }
  get offsetHeight() { return 150; }

  // Sends an event to the element's listeners; true where one prevented
  // the browser's own action.
  fire(type, fields = {}) {
    let prevented = false;
    const event = { ...fields, type, preventDefault: () => { prevented = true; } };
    for (const listener of this.listeners.get(type) || [])
      listener(event);
    return prevented;
  }
}

class Button extends Element {}

function page() {
  const document = {
    activeElement: null,
    dirty: false,
    layouts: 0,
    selection: "",
    documentElement: { clientWidth: 1500, dataset: {}, style: { setProperty() {} } },
    createElement: (tag) => (tag === "button" ? new Button(document, tag) : new Element(document, tag)),
    createElementNS: (_, tag) => new Element(document, tag),
    getSelection: () => document.selection,
  };
  document.body = new Element(document, "body");
  const window = {
    HTMLButtonElement: Button,
    ImageData: class {
      constructor(data, width, height) {
        if (typeof data !== "number" && data.length !== 4 * width * height)
          throw new RangeError("the data is not width times height pixels");
        Object.assign(this, typeof data === "number" ? { data: new Uint8ClampedArray(4 * data * width), width: data,
                                                          height: width } : { data, width, height });
      }
    },
    innerWidth: 1400,
    innerHeight: 1000,
    addEventListener() {},
    removeEventListener() {},
    matchMedia: () => ({ matches: false, addEventListener() {} }),
    // The colours an element shows are the ones the program gave it.
    getComputedStyle: (node) => ({ backgroundColor: node.style.get("--background") || "rgba(0, 0, 0, 0)",
                                   color: node.style.get("--text") || "rgb(0, 0, 0)" }),
  };
  const seen = { announced: [], quiet: 0, dialogs: [], ended: 0, clicks: [], answers: [], copies: [] };
  const container = new Element(document, "div");
  document.body.append(container);
  const form = createFormPage(document, window, {
    container,
    announcer: { announce: (text) => seen.announced.push(text), quiet: () => { seen.quiet += 1; } },
    dialog: { show: (...message) => seen.dialogs.push(message) },
    separators: () => ({ decimal: 0x2c, group: 0xa0 }),
    onEnd: () => { seen.ended += 1; },
  });
  form.attach({ _sailboat_click: (id) => seen.clicks.push(id) });
  const dialog = createDialog(document, window, {
    onAnswer: (ok) => seen.answers.push(ok),
    onCopy: (text) => seen.copies.push(text),
  });
  return { document, window, form, dialog, seen, container };
}

test("both halves have the bridge's messages, each under one name", async (t) => {
  const { toPage, toProgram } = bridge();
  const dom = read("toolkit/web/TDom.cpp"), header = read("toolkit/web/TDom.h");
  const application = read("toolkit/web/TApplication.cpp");
  const pascal = (name) => name[0].toUpperCase() + name.slice(1);
  await t.test("the page answers exactly the messages to it", () => {
    const methods = Object.keys(page().form).filter((name) => !["attach", "utf8", "warmUp"].includes(name));
    assert.deepEqual(methods.sort(), [...toPage].sort());
  });
  await t.test("the C++ glue sends each under its own name", () => {
    const glue = [...dom.matchAll(/EM_JS\([^,]+, sailboat_dom_([a-zA-Z]+),[^{]*\{([^}]*)\}/g)];
    assert.deepEqual(glue.map((match) => match[1]).sort(), [...toPage].sort());
    for (const [, name, body] of glue)
      assert.ok(body.includes("." + name + "("), name + " calls another message");
  });
  await t.test("TDom declares each message's function", () => {
    for (const name of toPage)
      assert.match(header, new RegExp("\\b" + pascal(name) + "\\("), name);
  });
  await t.test("the program defines exactly the calls back", () => {
    const defined = [...application.matchAll(/EMSCRIPTEN_KEEPALIVE void (sailboat_[a-z_]+)\(/g)].map((m) => m[1]);
    assert.deepEqual(defined.sort(), [...toProgram].sort());
  });
  await t.test("the page calls nothing back that is not in the table", () => {
    const called = new Set();
    for (const file of ["toolkit/web/form.js", "toolkit/web/dialog.js", "resources/web/js/loader.js"])
      for (const match of read(file).matchAll(/\._(sailboat_[a-z_]+)\(/g))
        called.add(match[1]);
    assert.deepEqual([...called].filter((name) => !toProgram.includes(name)), []);
  });
});

test("the form page answers each message", async (t) => {
  const rows = [
    ["create makes each kind's element", ({ form, container }) => {
      const kinds = ["form", "label", "edit", "button", "paintbox"].map((kind) => [kind, form.create(kind, 0)]);
      assert.deepEqual(container.children.map((node) => node.tagName), ["DIV", "LABEL", "INPUT", "BUTTON", "DIV"]);
      assert.equal(container.children[0].hidden, true, "a form starts hidden");
      assert.equal(container.children[2].maxLength, 32767);
      assert.equal(container.children[4].children[0].tagName, "CANVAS");
      assert.deepEqual(kinds.map(([, id]) => id), [1, 2, 3, 4, 5]);
    }],
    ["an unknown kind is a fault of the program's", ({ form }) => {
      assert.throws(() => form.create(3, 0), /no element of the kind 3/);
    }],
    ["a click on a button goes back as click", ({ form, seen, container }) => {
      const owner = form.create("form", 0);
      const id = form.create("button", owner);
      container.children[0].children[0].fire("click");
      assert.deepEqual(seen.clicks, [id]);
    }],
    ["a held Enter on a button presses it once", ({ form, container }) => {
      form.create("button", 0);
      const [button] = container.children;
      assert.equal(button.fire("keydown", { key: "Enter", repeat: false }), false, "the first press is the browser's");
      assert.equal(button.fire("keydown", { key: "Enter", repeat: true }), true, "a repeat is kept back");
    }],
    ["setName and setText", ({ form, container }) => {
      const owner = form.create("form", 0), label = form.create("label", owner), edit = form.create("edit", owner);
      form.setName(owner, "Form1");
      form.setText(owner, "Form1");
      form.setText(label, "Угол");
      form.setText(edit, "30");
      const [node] = container.children;
      assert.deepEqual([node.dataset.name, node.dataset.caption, node.children[0].textContent, node.children[1].value],
                       ["Form1", "Form1", "Угол", "30"]);
    }],
    ["text answers the box's UTF-8", ({ form, container }) => {
      const edit = form.create("edit", 0);
      container.children[0].value = "3\u00000 угол";
      assert.deepEqual(Array.from(form.text(edit)), Array.from(Buffer.from("3\u00000 угол")));
    }],
    ["setBounds places, and sizes a paint box's canvas", ({ form, container }) => {
      const box = form.create("paintbox", 0);
      form.setBounds(box, 48, 56, 800, 700);
      const [node] = container.children;
      assert.deepEqual(["--left", "--top", "--width", "--height"].map((name) => node.style.get(name)),
                       ["48px", "56px", "800px", "700px"]);
      assert.deepEqual([node.children[0].width, node.children[0].height], [800, 700]);
    }],
    ["setColors, then background and foreground as the toolkit stores them", ({ form }) => {
      const label = form.create("label", 0);
      form.setColors(label, "rgb(185,209,234)", "rgb(0,0,0)");
      assert.deepEqual([form.background(label), form.foreground(label)], [185 | (209 << 8) | (234 << 16), 0]);
      form.setColors(label, "transparent", "rgb(255,255,255)");
      assert.equal(form.foreground(label), 0xffffff, "new colours are resolved anew");
    }],
    ["setLabelled names a lone box by the label's caption", ({ form, container }) => {
      const label = form.create("label", 0), edit = form.create("edit", 0);
      form.setText(label, "Угол поворота");
      form.setAccessibleName(edit, "Угол поворота");
      form.setLabelled(label, [edit]);
      assert.equal(container.children[0].htmlFor, "sailboat-" + edit);
      assert.equal(container.children[1].getAttribute("aria-label"), null);
    }],
    ["setLabelled leaves each of two boxes its own name", ({ form, container }) => {
      const label = form.create("label", 0), x = form.create("edit", 0), y = form.create("edit", 0);
      form.setText(label, "Координаты смещения");
      form.setAccessibleName(x, "вправо");
      form.setLabelled(label, [x, y]);
      assert.equal(container.children[0].htmlFor, "");
      assert.equal(container.children[1].getAttribute("aria-label"), "вправо");
    }],
    ["arrangeTabOrder puts labels before their boxes and the paint area last", ({ form, container }) => {
      const owner = form.create("form", 0);
      const paint = form.create("paintbox", owner), button = form.create("button", owner);
      const label = form.create("label", owner), edit = form.create("edit", owner);
      const loose = form.create("label", owner);
      form.setLabelled(label, [edit]);
      form.arrangeTabOrder(owner, [edit, button]);
      const order = container.children[0].children.map((node) => node.sailboatTarget.id);
      assert.deepEqual(order, [label, edit, button, loose, paint].map((id) => "sailboat-" + id));
    }],
    ["neededSize measures the element at its content's size", ({ form }) => {
      const button = form.create("button", 0);
      form.setText(button, "Повернуть");
      assert.deepEqual(form.neededSize(button), [90, 17]);
    }],
    ["neededSize measures a form's controls in one layout as the toolkit fits them", ({ form, document }) => {
      const owner = form.create("form", 0);
      const controls = [["label", "Угол"], ["edit", ""], ["button", "Повернуть"]].map(([kind, text]) => {
        const id = form.create(kind, owner);
        form.setText(id, text);
        return id;
      });
      document.layouts = 0;
      const sizes = controls.map((id, index) => {
        const size = form.neededSize(id);
        form.setBounds(id, 10, 40 * index, ...size);
        return size;
      });
      assert.deepEqual(sizes, [[41, 17], [0, 17], [90, 17]]);
      assert.equal(document.layouts, 1);
    }],
    ["neededSize measures anew what changed its size", ({ form, window, container }) => {
      const owner = form.create("form", 0), paint = form.create("paintbox", owner), label = form.create("label", owner);
      form.setBounds(paint, 48, 56, 800, 800);
      form.setBounds(owner, 0, 0, 1341, 989);
      form.setText(label, "Угол");
      assert.deepEqual(form.neededSize(label), [41, 17]);
      form.setText(label, "Угол поворота");
      assert.deepEqual(form.neededSize(label), [131, 17], "a new caption");
      const node = container.children[0].children[1];
      // What the browser's font or the view changes reaches only the
      // element's own text here.
      node.textContent = "Угол";
      [window.innerWidth, window.innerHeight] = [390, 844];
      form.setBounds(owner, 0, 0, 1341, 989);
      assert.deepEqual(form.neededSize(label), [41, 17], "the narrow column");
      node.textContent = "Угол поворота";
      form.setVisible(owner, true);
      assert.deepEqual(form.neededSize(label), [131, 17], "a form shown");
    }],
    ["setVisible shows and hides", ({ form, container }) => {
      const owner = form.create("form", 0);
      form.setVisible(owner, true);
      assert.equal(container.children[0].hidden, false);
      form.setVisible(owner, false);
      assert.equal(container.children[0].hidden, true);
    }],
    ["the view's width and height choose the form's layout", ({ form, window, container }) => {
      const owner = form.create("form", 0);
      const paint = form.create("paintbox", owner);
      const edit = form.create("edit", owner);
      form.setBounds(paint, 48, 56, 800, 800);
      form.setBounds(edit, 992, 144, 88, 28);
      const layout = () => container.children[0].dataset.layout;
      for (const [width, height, kind] of [[1341, 864, "full"], [1340, 864, "compact"], [1341, 863, "compact"],
                                           [390, 844, "narrow"], [1912, 945, "full"]]) {
        [window.innerWidth, window.innerHeight] = [width, height];
        form.setBounds(owner, 201, 2, 1341, 989);
        assert.equal(layout(), kind, width + " x " + height);
        assert.equal(container.children[0].children[0].getAttribute("tabindex"), kind === "full" ? null : "0",
                     "the paint area's box takes the focus where it scrolls, at " + width + " x " + height);
      }
    }],
    ["the page's own elements are taken, under their names, with what was typed", ({ form, document, container, seen }) => {
      const prerendered = new Element(document, "div");
      prerendered.className = "form prerendered";
      prerendered.dataset.name = "Form1";
      const button = new Button(document, "button");
      button.className = "control button";
      button.dataset.name = "Button1";
      const edit = new Element(document, "input");
      edit.className = "control edit";
      edit.dataset.name = "Edit1";
      edit.value = "1";
      prerendered.append(edit, button);
      container.append(prerendered);
      const owner = form.create("form", 0);
      form.setName(owner, "Form1");
      const box = form.create("edit", owner);
      form.setName(box, "Edit1");
      const press = form.create("button", owner);
      form.setName(press, "Button1");
      form.arrangeTabOrder(owner, [box, press]);
      assert.deepEqual(container.children, [prerendered], "no second form");
      assert.deepEqual(prerendered.children, [edit, button], "no second control, none moved");
      assert.equal(new TextDecoder().decode(form.text(box)), "1");
      button.fire("click", {});
      assert.deepEqual(seen.clicks, [press]);
      assert.equal(button.id, "sailboat-" + press);
    }],
    ["an edit box asks for a phone's full keyboard, with Done", ({ form, container }) => {
      form.create("edit", 0);
      const [box] = container.children;
      assert.deepEqual([box.type, box.inputMode, box.getAttribute("enterkeyhint"), box.autocomplete, box.spellcheck],
                       ["text", "text", "done", "off", false]);
    }],
    ["focus gives a box the keyboard", ({ form, document, container }) => {
      const edit = form.create("edit", 0);
      form.focus(edit);
      assert.equal(document.activeElement, container.children[0]);
    }],
    ["putPixels puts the rectangle out of its whole rows", ({ form, container }) => {
      const box = form.create("paintbox", 0);
      // Two rows of five pixels from row 2; the rectangle is 3 wide from x 1.
      form.putPixels(box, new Uint8ClampedArray(4 * 5 * 2), 5, 1, 2, 3, 2);
      assert.deepEqual(container.children[0].children[0].drawn, [[5, 2, 0, 2, 1, 0, 3, 2]]);
    }],
    ["warmUp puts a transparent pixel only where nothing is drawn and the form shows", ({ form, container }) => {
      const shown = form.create("form", 0), hidden = form.create("form", 0);
      form.setVisible(shown, true);
      const boxes = [shown, shown, hidden].map((parent) => form.create("paintbox", parent));
      for (const box of boxes)
        form.setBounds(box, 0, 0, 4, 3);
      form.putPixels(boxes[0], new Uint8ClampedArray(4 * 4 * 2), 4, 1, 1, 3, 2);
      form.warmUp();
      form.warmUp();
      const canvas = (form, index) => container.children[form].children[index].children[0];
      assert.deepEqual(canvas(0, 0).drawn, [[4, 2, 0, 1, 1, 0, 3, 2]], "a drawn picture is left as it is");
      assert.deepEqual(canvas(0, 1).drawn, [[1, 1, 0, 0], [1, 1, 0, 0]]);
      assert.deepEqual(canvas(1, 0).drawn, [], "a hidden form's canvas waits");
    }],
    ["describe names the picture and announces it", ({ form, seen, container }) => {
      const box = form.create("paintbox", 0);
      form.describe(box, "Рисунок", "Рамка и кораблик.", true);
      form.describe(box, "Рисунок", "Рамка и кораблик.", true);
      form.describe(box, "Рисунок", "Рамка.", false);
      const canvas = container.children[0].children[0];
      assert.equal(canvas.getAttribute("aria-label"), "Рисунок");
      assert.equal(canvas.getAttribute("aria-describedby"), canvas.id + "-description");
      assert.equal(container.children[0].sailboatDescription.textContent, "Рамка.");
      assert.deepEqual(seen.announced, ["Рамка и кораблик.", "Рамка и кораблик."], "a description that repeats is read again");
    }],
    ["showDialog quiets the live region and opens the dialog", ({ form, seen }) => {
      form.showDialog("sailboat", "\"x\" is an invalid float.", "copy");
      assert.deepEqual([seen.quiet, seen.dialogs], [1, [["sailboat", "\"x\" is an invalid float.", "copy"]]]);
    }],
    ["endProgram and the separators", ({ form, seen }) => {
      form.endProgram();
      assert.deepEqual([seen.ended, form.decimalSeparator(), form.thousandSeparator()], [1, 0x2c, 0xa0]);
    }],
    ["an unknown element changes nothing and answers nothing", ({ form, container }) => {
      const edit = form.create("edit", 0);
      form.remove(edit);
      for (const [name, ...rest] of [["setText", "x"], ["setName", "x"], ["setBounds", 1, 2, 3, 4], ["setVisible", true],
                                     ["setColors", "red", "blue"], ["focus"], ["describe", "a", "b", true],
                                     ["setLabelled", [edit]], ["arrangeTabOrder", [edit]], ["remove"]])
        assert.doesNotThrow(() => form[name](edit, ...rest), name);
      assert.deepEqual([Array.from(form.text(edit)), form.neededSize(edit), form.background(edit)], [[], [0, 0], 0]);
      assert.equal(form.create("label", 99), 0, "no element inside one that is not there");
      const label = form.create("label", 0);
      form.setLabelled(label, [99]);
      form.arrangeTabOrder(0, [99]);
      assert.equal(container.children.length, 1);
    }],
  ];
  for (const [name, check] of rows)
    await t.test(name, () => check(page()));
});

test("the dialog's keys and buttons", async (t) => {
  const open = (state) => {
    state.document.activeElement = state.document.createElement("input");
    state.dialog.show("sailboat", "\"x\" is an invalid float.", "the whole text");
    return state.document.body.children.find((node) => node.tagName === "DIALOG");
  };
  const rows = [
    ["it opens modal, named and described, with OK focused", (state) => {
      const element = open(state);
      assert.equal(element.open, true);
      assert.equal(element.getAttribute("role"), "alertdialog");
      assert.equal(state.document.activeElement.textContent, "OK");
      assert.equal(state.dialog.isOpen(), true);
    }, []],
    ["Enter where no button has the focus is OK", (state) => {
      const element = open(state);
      state.document.activeElement = element;
      assert.equal(element.fire("keydown", { key: "Enter" }), true);
    }, [true]],
    ["Enter on a button is left to the button", (state) => {
      const element = open(state);
      assert.equal(element.fire("keydown", { key: "Enter" }), false);
    }, []],
    ["Escape is Cancel", (state) => {
      assert.equal(open(state).fire("cancel"), true, "the browser's own closing is prevented");
    }, [false]],
    ["OK and Cancel by a click", (state) => {
      const buttons = open(state).children[2].children;
      buttons[0].fire("click");
      state.dialog.show("sailboat", "again", "copy");
      state.document.body.children.find((node) => node.tagName === "DIALOG").children[2].children[1].fire("click");
    }, [true, false]],
    ["it opens inside the part of a phone's page the student sees", (state) => {
      state.window.visualViewport = { offsetLeft: 300, offsetTop: 900, width: 130, height: 280,
                                      addEventListener() {}, removeEventListener() {} };
      const element = open(state);
      const left = parseFloat(element.style.left), top = parseFloat(element.style.top);
      assert.ok(left >= 300 && top >= 900, "at " + left + ", " + top);
      const width = Math.min(element.offsetWidth, parseFloat(element.style.maxWidth));
      const height = Math.min(element.offsetHeight, parseFloat(element.style.maxHeight));
      assert.ok(left + width <= 430 && top + height <= 1180, "past the view's edge");
    }, []],
    ["a held key's repeats answer nothing", (state) => {
      const element = open(state);
      state.document.activeElement = element;
      assert.equal(element.fire("keydown", { key: "Enter", repeat: true }), true, "the browser's own press is kept back");
      element.fire("keydown", { key: "c", ctrlKey: true, repeat: true });
      assert.equal(state.seen.copies.length, 0);
      assert.equal(state.dialog.isOpen(), true);
    }, []],
    ["a second dialog while one is open is not shown", (state) => {
      open(state);
      state.dialog.show("sailboat", "another", "copy");
      assert.equal(state.document.body.children.filter((node) => node.tagName === "DIALOG").length, 1);
    }, []],
  ];
  for (const [name, check, answers] of rows)
    await t.test(name, () => {
      const state = page();
      check(state);
      assert.deepEqual(state.seen.answers, answers);
      if (answers.length)
        assert.equal(state.document.body.children.some((node) => node.tagName === "DIALOG"), false, "closed");
    });
  const copies = [
    ["Ctrl+C copies the whole text", { key: "c", ctrlKey: true }, "", ["the whole text"]],
    ["Cmd+C too", { key: "C", metaKey: true }, "", ["the whole text"]],
    ["a selection is left to the browser", { key: "c", ctrlKey: true }, "invalid", []],
    ["Ctrl+Alt+C is no copy", { key: "c", ctrlKey: true, altKey: true }, "", []],
  ];
  for (const [name, keys, selection, expected] of copies)
    await t.test(name, () => {
      const state = page();
      const element = open(state);
      state.document.selection = selection;
      assert.equal(element.fire("keydown", keys), expected.length > 0);
      assert.deepEqual(state.seen.copies, expected);
    });
});

// Form1's own layout in the views of the common screens: the layout each
// takes, and in the compact one every control inside the view, none over
// another, the paint area large enough for the boat's first place.
test("the common screens' layouts of Form1", async (t) => {
  const { formLayout } = require(path.join(root, "toolkit", "web", "form.js"));
  const layout = JSON.parse(read("resources/layouts/Form1.json"));
  const controls = layout.Controls.map((c) => ({ kind: c.Class === "TPaintBox" ? "paintbox" : "control",
                                                 bounds: [c.Left, c.Top, c.Width, c.Height] }));
  const form = [layout.Left, layout.Top, layout.ClientWidth, layout.ClientHeight];
  const screens = [
    ["1366 x 768", 1358, 621, "compact"], ["1280 x 800", 1280, 689, "compact"], ["1440 x 900", 1432, 761, "compact"],
    ["1536 x 864 at 125 %", 1528, 725, "compact"], ["1920 x 1080", 1912, 945, "full"],
    ["tablet 1024 x 703", 1024, 703, "compact"], ["tablet 768 x 955", 768, 955, "compact"],
    ["phone 412 x 915", 412, 915, "narrow"], ["phone 390 x 844", 390, 844, "narrow"], ["phone 360 x 640", 360, 640, "narrow"],
    ["a phone turned, 915 x 412", 915, 412, "narrow"], ["just too short for the column", 1358, 483, "narrow"],
  ];
  for (const [name, width, height, kind] of screens)
    await t.test(name, () => {
      const result = formLayout(form, controls, { width, height });
      assert.equal(result.kind, kind);
      if (kind !== "compact")
        return;
      const places = result.places;
      for (const [left, top, w, h] of places)
        assert.ok(left >= 0 && top >= 0 && left + w <= width && top + h <= height, "inside the view: " + places);
      for (let i = 0; i < places.length; i++)
        for (let j = i + 1; j < places.length; j++) {
          const [a, b] = [places[i], places[j]];
          assert.ok(a[0] + a[2] <= b[0] || b[0] + b[2] <= a[0] || a[1] + a[3] <= b[1] || b[1] + b[3] <= a[1],
                    "controls " + i + " and " + j + " overlap");
        }
      const paint = places[0];
      assert.ok(paint[2] >= 300 && paint[3] >= 300, "the paint area's box " + paint);
      for (let i = 1; i < places.length; i++)
        assert.equal(places[i][2], controls[i].bounds[2], "each control keeps its width");
      const [freeLeft, freeTop, freeWidth] = result.free;
      for (const [left, top, w, h] of places.slice(1))
        assert.ok(top + h <= freeTop || left + w <= freeLeft || left >= freeLeft + freeWidth, "the notes' place is free");
    });
});
