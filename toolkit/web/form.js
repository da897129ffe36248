// The forms' elements on the page: real <label>, <input>, <button> and
// <canvas> elements that the toolkit's web widget set creates and places.
// Crosses to C++: every message of BRIDGE.md from the program arrives here
// as the method of its name on the object createFormPage returns
// (Module.sailboatPage); click and styleChanged go back.
"use strict";
(function (exports) {

  // The text of an edit box as the desktop's toolkit hands it over: UTF-8,
  // with each lone surrogate, which UTF-8 cannot hold, made a "?".
  function desktopText(value) {
    // A pair is matched whole before a lone half: no look-behind, which
    // Safari reads only from 16.4 on.
    const repaired = String(value).replace(/[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF]/g,
                                           (match) => (match.length === 2 ? match : "?"));
    return new TextEncoder().encode(repaired);
  }

  // A pasted text as a one-line box takes it, as on the desktop: the line
  // breaks at its ends go, as a cell copied from a spreadsheet brings one
  // along, and each inner one, CRLF or a lone CR or LF, is a blank, so that
  // 3, a line break and 0 stay as invalid as "3 0".
  function pastedLine(text) {
    return String(text).replace(/^[\r\n]+|[\r\n]+$/g, "").replace(/\r\n|\r|\n/g, " ");
  }

  // Puts text in place of the box's selection as the user's own input,
  // cut where the box is full.
  function insertText(box, text) {
    const start = box.selectionStart === null ? box.value.length : box.selectionStart;
    const end = box.selectionEnd === null ? start : box.selectionEnd;
    const room = box.maxLength >= 0 ? box.maxLength - (box.value.length - (end - start)) : text.length;
    const piece = text.slice(0, Math.max(0, room));
    const document = box.ownerDocument;
    if (document.execCommand && document.execCommand("insertText", false, piece))
      return;
    box.setRangeText(piece, start, end, "end");
  }

  // A computed CSS colour as the toolkit stores one, red in the low byte.
  function colorValue(text) {
    const parts = (String(text).match(/[0-9.]+/g) || [0, 0, 0]).map(Number);
    return (parts[0] & 255) | ((parts[1] & 255) << 8) | ((parts[2] & 255) << 16);
  }

  // BAR: the room the paint area's box keeps for a scroll bar where it
  // scrolls, the widest that browsers draw, so that the page's own Form1
  // can be laid out by its style sheet alone (scripts/form_markup.py).
  const MARGIN = 8, BESIDE = 16, SMALLEST_VIEW = 320, GAPS = [4, 24], BAR = 17;

  // The layout a form takes in a view of the given size. "full": the form's
  // own, to the pixel, where the view holds every control and the paint
  // area. "compact": where the view is too short or too narrow for that, yet
  // has room for the paint area's top left beside the other controls: the
  // paint area at the view's top left in a box that scrolls on its own, as
  // large as the view leaves it, and the other controls beside it, each
  // row of them as on the form but closer to the one above, at most GAPS
  // apart. "narrow": the rest, a column (see the style sheet). places: each
  // control's [left, top, width, height] in the form, for "compact"; free:
  // [left, top, width] of the room below the controls beside the paint
  // area, where no control stands.
  function formLayout(form, controls, view) {
    const right = (b) => b[0] + b[2], bottom = (b) => b[1] + b[3];
    const paint = controls.filter((control) => control.kind === "paintbox");
    const rest = controls.filter((control) => control.kind !== "paintbox");
    if (!rest.length || paint.length !== 1)
      return { kind: view.width >= form[2] ? "full" : "narrow" };
    const columnLeft = Math.min(...rest.map((control) => control.bounds[0]));
    const columnWidth = Math.max(...rest.map((control) => right(control.bounds))) - columnLeft;
    const lowest = Math.max(...controls.map((control) => bottom(control.bounds)));
    if (view.width >= form[2] && view.height >= lowest + MARGIN) {
      const controlsBottom = Math.max(...rest.map((control) => bottom(control.bounds)));
      return { kind: "full", free: [columnLeft, controlsBottom + BESIDE, Math.max(columnWidth, view.width - columnLeft - MARGIN)] };
    }
    // The rows: controls that share a part of their height stand in one.
    const sorted = rest.map((control, index) => ({ index, bounds: control.bounds }))
      .sort((a, b) => a.bounds[1] - b.bounds[1] || a.bounds[0] - b.bounds[0]);
    const rows = [];
    for (const control of sorted) {
      const row = rows[rows.length - 1];
      if (row && control.bounds[1] < row.bottom) {
        row.members.push(control);
        row.bottom = Math.max(row.bottom, bottom(control.bounds));
      } else {
        rows.push({ top: control.bounds[1], bottom: bottom(control.bounds), members: [control] });
      }
    }
    // The paint area's box holds its scroll bars beside the picture, not
    // over it: BAR more across where it scrolls down, and BAR more down
    // where it then scrolls across.
    const paintBounds = paint[0].bounds;
    const down = paintBounds[3] > view.height - 2 * MARGIN;
    const wanted = paintBounds[2] + (down ? BAR : 0);
    const paintWidth = Math.min(wanted, view.width - 2 * MARGIN - BESIDE - columnWidth);
    const paintHeight = Math.min(paintBounds[3] + (paintWidth < wanted ? BAR : 0), view.height - 2 * MARGIN);
    const places = controls.map(() => null);
    const columnX = MARGIN + paintWidth + BESIDE;
    let y = MARGIN;
    rows.forEach((row, index) => {
      if (index > 0)
        y += Math.min(GAPS[1], Math.max(GAPS[0], row.top - rows[index - 1].bottom));
      for (const { index: at, bounds } of row.members)
        places[controls.indexOf(rest[at])] = [columnX + bounds[0] - columnLeft, y + bounds[1] - row.top, bounds[2], bounds[3]];
      y += row.bottom - row.top;
    });
    if (paintWidth < SMALLEST_VIEW || paintHeight < SMALLEST_VIEW || y + MARGIN > view.height)
      return { kind: "narrow" };
    places[controls.indexOf(paint[0])] = [MARGIN, MARGIN, paintWidth, paintHeight];
    return { kind: "compact", places, free: [columnX, y + BESIDE, view.width - columnX - MARGIN] };
  }

  function createFormPage(document, window, options) {
    const container = options.container;
    const announcer = options.announcer;
    const decoder = new TextDecoder("utf-8");
    const elements = new Map();
    let next = 1;
    let program = null;
    // The colours the browser resolved, kept until the element's colours or
    // the page's style change: asking for them lays the page out anew.
    const resolved = new Map();

    const element = (id) => elements.get(id);
    // Whether the browser forces its colours, which the program asks at
    // every colour: one query, which follows the browser's setting.
    const forced = window.matchMedia ? window.matchMedia("(forced-colors: active)") : null;

    // Each control's size at its content's own, as the browser lays it out,
    // kept until something changes it. The toolkit asks for one control's
    // size after another, a move between each, and each answer would lay
    // the page out anew; so the first question measures every control of
    // its form that has no answer yet, in one layout.
    const measured = new Map();
    function measure(parent) {
      const nodes = [...elements].filter(([id, node]) => node.parentNode === parent && !measured.has(id) &&
                                                       ["label", "edit", "button"].some((kind) => node.classList.contains(kind)));
      for (const [, node] of nodes)
        node.classList.add("measuring");
      for (const [id, node] of nodes) {
        const rect = node.getBoundingClientRect();
        measured.set(id, [Math.ceil(rect.width - 1e-3) + (node.classList.contains("label") ? 1 : 0),
                          Math.ceil(rect.height - 1e-3)]);
      }
      for (const [, node] of nodes)
        node.classList.remove("measuring");
    }

    // The program computes every pixel and only puts them into the canvas,
    // so the canvas keeps them in the page's memory, not on the graphics
    // card. WebKit then holds 12 MiB less at the start, and a command typed
    // at once has its picture 50 ms sooner; the other engines do not change.
    const context = (canvas) => canvas.getContext("2d", { willReadFrequently: true });

    function resolvedColors(id) {
      if (!resolved.has(id)) {
        const style = window.getComputedStyle(element(id));
        resolved.set(id, { background: colorValue(style.backgroundColor), text: colorValue(style.color) });
      }
      return resolved.get(id);
    }

    function make(kind) {
      let node, control;
      switch (kind) {
      case "form":
        node = document.createElement("div");
        node.className = "form";
        node.hidden = true;
        break;
      case "label":
        node = document.createElement("label");
        node.className = "control label";
        break;
      case "edit":
        node = document.createElement("input");
        node.className = "control edit";
        node.type = "text";
        node.autocomplete = "off";
        node.spellcheck = false;
        node.setAttribute("autocapitalize", "off");
        node.setAttribute("autocorrect", "off");
        // The boxes take minus signs, exponents, the locale's separator and
        // hexadecimal prefixes: only a phone's full keyboard has them all.
        node.inputMode = "text";
        node.setAttribute("enterkeyhint", "done");
        // As long a text as the desktop's boxes take; a longer paste is cut
        // there, as it is on the desktop.
        node.maxLength = 32767;
        break;
      case "button":
        node = document.createElement("button");
        node.className = "control button";
        node.type = "button";
        break;
      case "paintbox": {
        // The paint area scrolls in a box of its own where the page is
        // narrower than its picture.
        node = document.createElement("div");
        node.className = "control paintbox";
        control = document.createElement("canvas");
        control.setAttribute("role", "img");
        const description = document.createElement("p");
        description.className = "hidden-text";
        node.append(control, description);
        node.sailboatDescription = description;
        break;
      }
      default:
        throw new Error("no element of the kind " + kind);
      }
      node.sailboatTarget = control || node;
      return node;
    }

    // What an element of the kind answers, made here or found in the page.
    function wire(node, kind, id) {
      node.sailboatTarget.id = "sailboat-" + id;
      if (kind === "edit")
        // A paste with line breaks follows the desktop's rule in every
        // engine, which each have their own.
        node.addEventListener("paste", (event) => {
          const pasted = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
          if (!/[\r\n]/.test(pasted))
            return;
          event.preventDefault();
          insertText(node, pastedLine(pasted));
        });
      if (kind === "button") {
        node.addEventListener("click", () => { if (program) program._sailboat_click(id); });
        // A key held down presses the button once: the browser would take
        // each repeat of Enter for a press.
        node.addEventListener("keydown", (event) => { if (event.repeat) event.preventDefault(); });
      }
    }

    // The page may hold a form's elements already, written from its layout
    // so that the browser shows them before the program runs: the program
    // takes each one in place of the element it made, under its name, with
    // whatever the student typed meanwhile.
    function adopt(id, name) {
      const made = element(id);
      const parent = made.parentNode;
      if (!parent || made.sailboatAdopted)
        return;
      const kind = made.sailboatKind;
      const found = [...parent.children].find((child) => child !== made && !child.sailboatAdopted && child.dataset &&
                                                         child.dataset.name === name && child.classList.contains(kind));
      if (!found)
        return;
      found.sailboatTarget = kind === "paintbox" ? found.querySelector("canvas") : found;
      if (kind === "paintbox")
        found.sailboatDescription = found.querySelector("p");
      if (kind === "form")
        found.hidden = made.hidden;
      found.sailboatAdopted = true;
      made.remove();
      elements.set(id, found);
      wire(found, kind, id);
    }

    const page = {
      attach(module) { program = module; },
      utf8(heap, pointer, length) { return decoder.decode(heap.subarray(pointer, pointer + length)); },

      create(kind, parent) {
        if (parent && !elements.has(parent))
          return 0;
        const id = next++;
        const node = make(kind);
        node.sailboatKind = kind;
        wire(node, kind, id);
        (parent ? element(parent) : container).append(node);
        elements.set(id, node);
        return id;
      },
      remove(id) {
        const node = element(id);
        if (node) {
          node.remove();
          elements.delete(id);
          measured.delete(id);
        }
      },
      setName(id, name) {
        adopt(id, name);
        measured.delete(id);
        element(id).dataset.name = name;
      },
      setBounds(id, left, top, width, height) {
        const node = element(id);
        for (const [property, value] of [["left", left], ["top", top], ["width", width], ["height", height]])
          node.style.setProperty("--" + property, value + "px");
        node.sailboatBounds = [left, top, width, height];
        // A narrow column's label is at least as high as its bounds.
        measured.delete(id);
        if (node.classList.contains("form"))
          layOut(node);
        else if (node.parentNode && node.parentNode.sailboatBounds)
          layOut(node.parentNode);
        // A paint box's canvas has as many pixels as the box.
        if (node.classList.contains("paintbox")) {
          const canvas = node.sailboatTarget;
          if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
          }
        }
      },
      setText(id, text) {
        const node = element(id);
        measured.delete(id);
        if (node.classList.contains("edit"))
          node.value = text;
        else if (node.classList.contains("form"))
          node.dataset.caption = text;
        else if (node.textContent !== text)
          // The page's own Form1 has its captions already.
          node.textContent = text;
      },
      text(id) { return desktopText(element(id).value); },
      setColors(id, background, text) {
        const node = element(id);
        resolved.delete(id);
        node.style.setProperty("--background", background);
        node.style.setProperty("--text", text);
      },
      setAccessibleName(id, name) {
        element(id).sailboatName = name;
        element(id).setAttribute("aria-label", name);
      },
      setLabelled(label, targets) {
        const node = element(label);
        // A box that one label names alone is named by that label's caption;
        // where one caption labels several boxes, each keeps a name of its
        // own, which tells them apart.
        targets = targets.filter((target) => elements.has(target));
        node.sailboatTargets = targets;
        node.htmlFor = "";
        if (targets.length === 1) {
          const box = element(targets[0]);
          node.htmlFor = box.sailboatTarget.id;
          if (!box.sailboatName || box.sailboatName === node.textContent)
            box.removeAttribute("aria-label");
        }
      },
      arrangeTabOrder(form, controls) {
        // The page's own order is the tab order: every control in it, each
        // label just before the first box it names, and what takes no focus
        // after them all, the paint area last.
        const node = element(form);
        const order = [];
        const children = [...node.children];
        for (const id of controls.filter((control) => elements.has(control))) {
          for (const child of children)
            if (!order.includes(child) && child.sailboatTargets && child.sailboatTargets[0] === id)
              order.push(child);
          order.push(element(id));
        }
        const rest = children.filter((child) => !order.includes(child));
        const paintBox = (child) => child.classList.contains("paintbox");
        order.push(...rest.filter((child) => !paintBox(child)), ...rest.filter(paintBox));
        // Moving an element takes the focus from it: a form already in
        // order, as the page's own Form1 is, stays as it stands.
        if (order.some((child, index) => children[index] !== child))
          node.append(...order);
      },
      neededSize(id) {
        if (!measured.has(id))
          measure(element(id).parentNode);
        return measured.get(id) || [0, 0];
      },
      setVisible(id, visible) {
        element(id).hidden = !visible;
        measured.clear();
        if (visible)
          layOut(element(id));
      },
      focus(id) {
        // A student who reached a control of the form before the program
        // ran keeps the focus there.
        const form = element(id).closest ? element(id).closest(".form") : null;
        if (form && form.sailboatAdopted && form.contains(document.activeElement))
          return;
        element(id).sailboatTarget.focus({ preventScroll: true });
      },
      background(id) { return resolvedColors(id).background; },
      foreground(id) { return resolvedColors(id).text; },
      putPixels(id, rows, stride, x, y, width, height) {
        const canvas = element(id).sailboatTarget;
        canvas.sailboatDrawn = true;
        context(canvas).putImageData(new window.ImageData(rows, stride, height), 0, y, x, 0, width, height);
      },
      describe(id, name, description, announce) {
        const node = element(id);
        node.sailboatTarget.setAttribute("aria-label", name);
        node.sailboatDescription.id = node.sailboatTarget.id + "-description";
        node.sailboatTarget.setAttribute("aria-describedby", node.sailboatDescription.id);
        node.sailboatDescription.textContent = description;
        if (announce)
          announcer.announce(description);
      },
      showDialog(title, text, copy) {
        announcer.quiet();
        options.dialog.show(title, text, copy);
      },
      endProgram() { options.onEnd(); },
      decimalSeparator() { return options.separators().decimal; },
      thousandSeparator() { return options.separators().group; },
      forcedColors() { return Boolean(forced && forced.matches); },
      systemColor(keyword) {
        const probe = document.createElement("span");
        probe.style.color = keyword;
        probe.hidden = true;
        document.body.append(probe);
        const value = colorValue(window.getComputedStyle(probe).color);
        probe.remove();
        return value;
      },
    };

    // The layout the view gives a form (see formLayout): its places go on
    // the controls as --place-*, and where the page's own notes may stand
    // goes on the page as --free-*.
    function layOut(form) {
      if (!form.classList.contains("form") || !form.sailboatBounds)
        return;
      const children = [...form.children].filter((child) => child.sailboatBounds);
      const view = { width: window.innerWidth || document.documentElement.clientWidth,
                     height: window.innerHeight || document.documentElement.clientHeight };
      const layout = formLayout(form.sailboatBounds, children.map((child) => ({
        kind: child.classList.contains("paintbox") ? "paintbox" : "control", bounds: child.sailboatBounds,
      })), view);
      // The narrow column's rules bound what the controls measure.
      if (form.dataset.layout !== layout.kind)
        measured.clear();
      form.classList.toggle("narrow", layout.kind === "narrow");
      form.classList.toggle("compact", layout.kind === "compact");
      form.dataset.layout = layout.kind;
      if (layout.kind === "compact") {
        setPlace(form, [0, 0, view.width, view.height]);
        children.forEach((child, index) => setPlace(child, layout.places[index]));
      }
      // The paint area's box scrolls wherever it is smaller than its
      // picture, and then takes the focus, so that a keyboard scrolls it.
      for (const child of children)
        if (child.classList.contains("paintbox")) {
          if (layout.kind === "full")
            child.removeAttribute("tabindex");
          else
            child.setAttribute("tabindex", "0");
        }
      if (!form.hidden) {
        const root = document.documentElement;
        root.dataset.layout = layout.kind;
        if (layout.free)
          ["left", "top", "width"].forEach((side, index) => root.style.setProperty("--free-" + side,
                                                                                  layout.free[index] + "px"));
      }
    }
    function setPlace(node, place) {
      ["left", "top", "width", "height"].forEach((side, index) => node.style.setProperty("--place-" + side,
                                                                                        place[index] + "px"));
    }
    function layOutAll() {
      measured.clear();
      for (const node of elements.values())
        layOut(node);
      markZoom();
    }
    window.addEventListener("resize", layOutAll);
    // WebKit's zoom leaves devicePixelRatio, and with it the resolution the
    // style sheet asks for, at 1: a view wider and taller than the window
    // itself, in CSS pixels, is zoomed out all the same, and its picture is
    // shrunk with the browser's filter too.
    function markZoom() {
      const out = window.outerWidth > 0 && window.outerHeight > 0 && window.outerWidth < window.innerWidth &&
        window.outerHeight < window.innerHeight;
      const root = document.documentElement;
      if (out)
        root.dataset.zoomedOut = "";
      else
        delete root.dataset.zoomedOut;
    }
    markZoom();

    // A new font size (a text zoom) or colour scheme: the controls fit
    // themselves again and take the page's colours anew.
    const styleChanged = () => {
      resolved.clear();
      measured.clear();
      if (program)
        program._sailboat_style_changed();
    };
    if (window.ResizeObserver && options.fontProbe) {
      let size = null;
      new window.ResizeObserver(() => {
        const now = options.fontProbe.getBoundingClientRect().height;
        if (size !== null && now !== size)
          styleChanged();
        size = now;
      }).observe(options.fontProbe);
    }
    if (window.matchMedia)
      for (const list of [window.matchMedia("(prefers-color-scheme: dark)"), forced]) {
        if (typeof list.addEventListener === "function")
          list.addEventListener("change", styleChanged);
      }

    // WebKit makes a canvas ready for pixels at its first put, and again at
    // a later one: 70 ms and 35 ms that the first command would wait for.
    // Each call puts one transparent pixel into every canvas of a shown
    // form that nothing has been drawn in yet, where it changes nothing;
    // the page calls it twice, a frame apart, once the program has started.
    page.warmUp = () => {
      for (const node of elements.values()) {
        const canvas = node.classList.contains("paintbox") ? node.sailboatTarget : null;
        const shown = node.parentNode && !node.parentNode.hidden;
        if (canvas && shown && !canvas.sailboatDrawn && canvas.width && canvas.height)
          context(canvas).putImageData(new window.ImageData(1, 1), 0, 0);
      }
    };

    // A message about an element that is not there changes nothing, and a
    // question about one answers nothing, as the desktop's toolkit does for
    // a window that is gone.
    const nothing = { text: () => new Uint8Array(0), neededSize: () => [0, 0], background: () => 0, foreground: () => 0 };
    for (const name of ["remove", "setName", "setBounds", "setText", "text", "setColors", "setAccessibleName",
                        "setLabelled", "arrangeTabOrder", "neededSize", "setVisible", "focus", "background",
                        "foreground", "putPixels", "describe"]) {
      const message = page[name];
      page[name] = (id, ...rest) => (elements.has(id) ? message(id, ...rest) : nothing[name] && nothing[name]());
    }

    return page;
  }

  exports.desktopText = desktopText;
  exports.pastedLine = pastedLine;
  exports.colorValue = colorValue;
  exports.formLayout = formLayout;
  exports.layoutConstants = { MARGIN, BESIDE, SMALLEST_VIEW, BAR };
  exports.createFormPage = createFormPage;
})(typeof module === "object" ? module.exports : (globalThis.Sailboat = globalThis.Sailboat || {}));
