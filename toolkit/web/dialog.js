// The error dialog: a modal <dialog> with the role alertdialog, its title,
// the error icon, the message with its line breaks, and OK and Cancel.
// Crosses to C++: the title and the text come in through the form module;
// the answer goes back as sailboat_dialog_answer.
"use strict";
(function (exports) {
  const SVG = "http://www.w3.org/2000/svg";

  // Where the dialog goes: centred in the part of the page the user sees,
  // which on a phone that is zoomed or scrolled is not the layout's
  // viewport; never larger than that part.
  function placement(viewport, width, height) {
    const margin = 8;
    const maxWidth = Math.max(0, viewport.width - 2 * margin);
    const maxHeight = Math.max(0, viewport.height - 2 * margin);
    const w = Math.min(width, maxWidth), h = Math.min(height, maxHeight);
    return {
      left: viewport.offsetLeft + (viewport.width - w) / 2,
      top: viewport.offsetTop + (viewport.height - h) / 2,
      maxWidth, maxHeight,
    };
  }

  function createDialog(document, window, handlers) {
    let open = null;

    function icon() {
      const svg = document.createElementNS(SVG, "svg");
      svg.setAttribute("viewBox", "0 0 32 32");
      svg.setAttribute("class", "dialog-icon");
      svg.setAttribute("role", "img");
      svg.setAttribute("aria-label", "Error");
      const circle = document.createElementNS(SVG, "circle");
      circle.setAttribute("cx", "16");
      circle.setAttribute("cy", "16");
      circle.setAttribute("r", "15");
      const cross = document.createElementNS(SVG, "path");
      cross.setAttribute("d", "M10 10 L22 22 M22 10 L10 22");
      svg.append(circle, cross);
      return svg;
    }

    function viewport() {
      const v = window.visualViewport;
      if (v)
        return { offsetLeft: v.offsetLeft, offsetTop: v.offsetTop, width: v.width, height: v.height };
      return { offsetLeft: 0, offsetTop: 0, width: window.innerWidth, height: window.innerHeight };
    }

    function place() {
      if (open === null)
        return;
      const box = open.element;
      box.style.maxWidth = "";
      box.style.maxHeight = "";
      const first = placement(viewport(), box.offsetWidth, box.offsetHeight);
      box.style.maxWidth = first.maxWidth + "px";
      box.style.maxHeight = first.maxHeight + "px";
      // A narrower box wraps its text and grows taller.
      const at = placement(viewport(), box.offsetWidth, box.offsetHeight);
      box.style.left = at.left + "px";
      box.style.top = at.top + "px";
      // Too small a view for the whole dialog: it scrolls inside, with OK
      // in view, the answer the student most needs.
      const ok = open.ok;
      if (box.scrollHeight > box.clientHeight && ok.offsetParent === box) {
        const bottom = ok.offsetTop + ok.offsetHeight;
        if (bottom > box.scrollTop + box.clientHeight || ok.offsetTop < box.scrollTop)
          box.scrollTop = Math.max(0, bottom - box.clientHeight + 4);
      }
    }

    function close(ok) {
      if (open === null)
        return;
      const { element, returnTo } = open;
      open = null;
      for (const event of ["resize", "scroll"])
        if (window.visualViewport)
          window.visualViewport.removeEventListener(event, place);
      window.removeEventListener("resize", place);
      if (element.open)
        element.close();
      element.remove();
      if (returnTo && returnTo.isConnected && typeof returnTo.focus === "function")
        returnTo.focus();
      handlers.onAnswer(ok);
    }

    // copy: what Ctrl+C copies, as the program made it.
    function show(title, message, copy) {
      if (open !== null)
        return;
      const returnTo = document.activeElement;
      const element = document.createElement("dialog");
      element.className = "dialog";
      element.setAttribute("role", "alertdialog");
      element.setAttribute("aria-modal", "true");
      element.lang = "en";
      const heading = document.createElement("h2");
      heading.id = "dialog-title";
      heading.textContent = title;
      const text = document.createElement("p");
      text.id = "dialog-message";
      text.className = "dialog-message";
      text.textContent = message;
      element.setAttribute("aria-labelledby", heading.id);
      element.setAttribute("aria-describedby", text.id);
      const body = document.createElement("div");
      body.className = "dialog-body";
      body.append(icon(), text);
      const buttons = document.createElement("div");
      buttons.className = "dialog-buttons";
      const ok = document.createElement("button");
      ok.type = "button";
      ok.textContent = "OK";
      const cancel = document.createElement("button");
      cancel.type = "button";
      cancel.textContent = "Cancel";
      buttons.append(ok, cancel);
      element.append(heading, body, buttons);
      ok.addEventListener("click", () => close(true));
      cancel.addEventListener("click", () => close(false));
      // Escape, and whatever else the browser takes for dismissing the dialog.
      element.addEventListener("cancel", (event) => {
        event.preventDefault();
        close(false);
      });
      element.addEventListener("keydown", (event) => {
        // A key held down answers the dialog at most once; its repeats
        // neither answer it nor reach what lies behind it.
        if (event.repeat) {
          event.preventDefault();
          return;
        }
        const key = String(event.key || "").toLowerCase();
        if ((event.ctrlKey || event.metaKey) && !event.altKey && key === "c") {
          const selection = document.getSelection ? String(document.getSelection()) : "";
          if (!selection) {
            event.preventDefault();
            handlers.onCopy(copy);
          }
        } else if (key === "enter" && !(document.activeElement instanceof window.HTMLButtonElement)) {
          // Enter is OK, the default button, wherever else the focus is.
          event.preventDefault();
          close(true);
        }
      });
      document.body.append(element);
      open = { element, returnTo, ok };
      element.showModal();
      place();
      window.addEventListener("resize", place);
      if (window.visualViewport)
        for (const event of ["resize", "scroll"])
          window.visualViewport.addEventListener(event, place);
      ok.focus({ preventScroll: true });
    }

    return { show, isOpen: () => open !== null };
  }

  exports.placement = placement;
  exports.createDialog = createDialog;
})(typeof module === "object" ? module.exports : (globalThis.Sailboat = globalThis.Sailboat || {}));
