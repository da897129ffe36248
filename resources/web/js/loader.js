// The page's start: checks what the browser can do, downloads and compiles
// the module while it arrives, builds the form page and starts the program.
// Crosses to C++: the module's factory createSailboat gets the form page as
// sailboatPage; main() runs once the module is ready.
"use strict";
(function (exports) {
  class LoadFailure extends Error {}
  // A module that came whole and does not compile, whatever the engine's
  // compiler calls it: Firefox, for one, reports some as out of memory.
  class DamagedModule extends LoadFailure {}

  // A module that does not compile came damaged: the page says so in plain
  // words instead of the compiler's.
  function describeFailure(error, text) {
    if (error instanceof LoadFailure)
      return error.message;
    if (typeof WebAssembly === "object" && error instanceof WebAssembly.CompileError)
      return /Content.Security.Policy|unsafe-eval|wasm-unsafe-eval|CSP/i.test(String(error.message)) ? text.blocked : text.damaged;
    return text.startFailed(String((error && error.message) || error));
  }

  function start(window, document, S) {
    const html = document.documentElement;
    const build = html.dataset.build || "";
    const moduleBytes = Number(html.dataset.moduleBytes) || 0;
    const onePage = html.dataset.onePage || "sailboat.html";
    const language = S.pickLanguage(window.navigator.languages || [window.navigator.language || "en"]);
    const text = S.texts[language];
    const byId = (id) => document.getElementById(id);
    const loading = byId("loading"), loadingText = byId("loading-text"), progress = byId("progress");
    const ended = byId("ended"), note = byId("note"), about = byId("about"), screen = byId("screen");
    let over = false;

    html.classList.add("scripted");
    about.textContent = text.alternative;
    for (const element of [loading, ended, note, about])
      element.lang = language;
    loadingText.textContent = text.loading;
    byId("restart").textContent = text.restart;
    // The program's end gives "Start it again" the focus while a key may
    // still be on its way: Enter pressed just after the Escape that ended
    // it would start it again at once. A key presses the button only once
    // a key has been let go on it; a click or a tap always does.
    let restartArmed = false;
    byId("restart").addEventListener("keyup", (event) => {
      if (event.key === "Enter" || event.key === " ")
        restartArmed = true;
    });
    byId("restart").addEventListener("click", (event) => {
      if (event.detail === 0 && !restartArmed)
        return;
      window.location.reload();
    });

    function showNote(message) {
      note.textContent = message;
      note.hidden = false;
      window.setTimeout(() => { note.hidden = true; }, 15000);
    }

    // The program is over: its form goes, so that nothing on the page
    // reacts any more, and the page offers a new start.
    function end(message) {
      if (over)
        return;
      over = true;
      screen.remove();
      loading.hidden = true;
      byId("ended-text").textContent = message;
      ended.hidden = false;
      byId("restart").focus();
    }

    // A policy that blocks the page's own files or its module says so.
    document.addEventListener("securitypolicyviolation", (event) => {
      if (/^(script|style)-src/.test(String(event.effectiveDirective || event.violatedDirective)))
        end(text.blocked);
    });

    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      end(text.noWasm);
      return;
    }
    const inlineModule = byId("sailboat-module");
    if (!inlineModule && !/^https?:$/.test(window.location.protocol)) {
      end(text.fromFile(onePage));
      return;
    }
    const versioned = (file) => (build ? file + "?build=" + build : file);

    // A download that broke off, which the compiler reports as its own
    // failure, and the count of the last download, which learns of it.
    let brokenOff = null;
    let counting = Promise.resolve();

    // A page that came from the offline copy and cannot fetch a file lacks
    // it in the copy: one visit online fills the copy again.
    const fromOfflineCopy = () => Boolean(window.navigator.serviceWorker && window.navigator.serviceWorker.controller);

    async function download(file, cache) {
      let response;
      try {
        response = await window.fetch(versioned(file), { credentials: "same-origin", cache: cache || "default" });
      } catch (error) {
        throw new LoadFailure(fromOfflineCopy() ? text.needsOnline
          : text.networkFailed(file, String(error.message || error)));
      }
      if (response.status === 410)
        throw new LoadFailure(text.updatedMeanwhile);
      if (!response.ok)
        throw new LoadFailure(text.httpFailed(file, (response.status + " " + response.statusText).trim()));
      const total = moduleBytes || Number(response.headers.get("Content-Length")) || 0;
      if (!response.body || !total)
        return response;
      // The compiler reads the response itself, off this thread; a copy of
      // it is counted here for the bar, and tells what broke off.
      const reader = response.clone().body.getReader();
      let received = 0;
      progress.max = total;
      progress.value = 0;
      progress.hidden = false;
      // Plain digits: the locale's own formatting would load its data on the
      // way of the module.
      const kilobytes = (bytes) => String(Math.round(bytes / 1000));
      // Some engines end a body that broke off as if it were whole: an
      // uncompressed one that is shorter than the server said broke off.
      const promised = response.headers.get("Content-Encoding") ? 0 : Number(response.headers.get("Content-Length"));
      counting = (async function count() {
        try {
          for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
            received += chunk.value.byteLength;
            progress.value = Math.min(received, total);
            loadingText.textContent = text.downloading(kilobytes(received), kilobytes(total));
          }
          if (promised && received < promised)
            brokenOff = new LoadFailure(text.networkFailed(file, ""));
        } catch (error) {
          brokenOff = new LoadFailure(text.networkFailed(file, String(error.message || error)));
        }
      })();
      return response;
    }

    function base64Bytes(data) {
      const binary = window.atob(data);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i)
        bytes[i] = binary.charCodeAt(i);
      return bytes;
    }

    // The one-file page carries the module inside itself, compressed.
    async function inlineBytes() {
      const bytes = base64Bytes(inlineModule.textContent.trim());
      if (inlineModule.dataset.encoding !== "gzip")
        return bytes;
      const stream = new Blob([bytes]).stream().pipeThrough(new window.DecompressionStream("gzip"));
      return new Uint8Array(await new Response(stream).arrayBuffer());
    }

    // What runs once the browser has shown a frame, after the tasks before it.
    const idle = (then) => window.requestAnimationFrame(() => window.setTimeout(then, 0));
    // The locale's separators: kept from an earlier visit, or looked up
    // once Form1 has shown where the module has not arrived by then, else
    // once the program has started. A first look into the locale's data
    // holds the page up to 15 ms, and the module's compilation, which ends
    // on this thread, would wait for it. The program asks for them before
    // its first command; a command that comes sooner has them looked up
    // then.
    let separators = null;
    const lookUpSeparators = () => {
      if (!separators) {
        let storage = null;
        try {
          storage = window.localStorage;
        } catch (error) {
          // A page without storage looks them up.
        }
        separators = S.keptSeparators(window.navigator.language || "en", storage, window.navigator.userAgent || "");
        window.performance.mark("sailboat-separators");
      }
      return separators;
    };
    const moduleArrived = () => Boolean(inlineModule) || (window.performance.getEntriesByName &&
      window.performance.getEntriesByName(new URL(versioned("sailboat.wasm"), document.baseURI).href).length > 0);
    idle(() => { if (!moduleArrived()) lookUpSeparators(); });
    // The module is downloaded and compiled while it arrives, from here on,
    // while the page builds the rest of what the program needs.
    const compile = (response) => (typeof WebAssembly.compileStreaming === "function"
      ? WebAssembly.compileStreaming(response) : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
    const blocked = (error) => describeFailure(error, text) === text.blocked;
    // One download and its compilation. A failure of the compiler is told
    // once the download's count has ended: a connection that broke off is
    // named as such, a module that came whole and does not compile is
    // damaged, and a policy that forbids compiling is the policy.
    let handedOver = Promise.resolve();
    async function downloadAndCompile(cache) {
      const response = await download("sailboat.wasm", cache);
      if (response.body)
        handedOver = S.handOver(build, versioned("sailboat.wasm"), response.clone(), window,
                                moduleBytes || Number(response.headers.get("Content-Length")) || 0);
      const compiling = compile(response);
      try {
        return await compiling;
      } catch (error) {
        await counting;
        if (brokenOff)
          throw brokenOff;
        throw blocked(error) ? error : new DamagedModule(text.damaged);
      }
    }
    const compiled = (async function () {
      if (inlineModule) {
        return WebAssembly.compile(await inlineBytes());
      }
      try {
        return await downloadAndCompile();
      } catch (error) {
        if (!(error instanceof DamagedModule))
          throw error;
        // A damaged copy in the browser's cache is fetched once more past
        // the cache; the offline worker checks what it keeps against the
        // build's digest and sends it only whole.
        return downloadAndCompile("reload");
      }
    })();
    // Nothing is lost while no one waits for it yet: the failure is told
    // where the module is instantiated.
    compiled.catch(() => {});

    async function instantiate(imports) {
      const compiledModule = await compiled;
      return { instance: await WebAssembly.instantiate(compiledModule, imports), module: compiledModule };
    }

    const announcer = S.createAnnouncer(byId("announcement"), window);
    // Form1 is on the page before the program runs: a press of one of its
    // buttons meanwhile is kept, said to be, and made once the program has
    // built its form.
    const kept = [];
    let running = false;
    screen.addEventListener("click", (event) => {
      const button = !running && event.target.closest ? event.target.closest(".prerendered button[data-name]") : null;
      if (!button)
        return;
      kept.push(button.dataset.name);
      if (kept.length === 1)
        announcer.announce(text.starting);
    }, true);
    function runKept() {
      running = true;
      for (const name of kept.splice(0)) {
        const button = screen.querySelector('.form [data-name="' + name + '"]');
        if (button)
          button.click();
      }
    }
    // The paint area made ready for pixels while no one waits for it; the
    // mark tells a measurement when it is.
    const warmUp = () => idle(() => {
      formPage.warmUp();
      idle(() => {
        formPage.warmUp();
        window.performance.mark("sailboat-canvas-ready");
      });
    });
    let module = null;
    const dialog = S.createDialog(document, window, {
      onAnswer: (ok) => { if (module) module._sailboat_dialog_answer(ok ? 1 : 0); },
      onCopy: (whole) => {
        if (window.navigator.clipboard && window.navigator.clipboard.writeText)
          window.navigator.clipboard.writeText(whole).catch(() => {});
      },
    });
    const formPage = S.createFormPage(document, window, {
      container: screen,
      announcer,
      dialog,
      fontProbe: byId("font-probe"),
      separators: lookUpSeparators,
      onEnd: () => end(text.ended),
    });

    // The runtime ends the program by throwing its exit status out of the
    // event that ended it; that is the program's normal end, not an error.
    const isExit = (error) => error !== null && typeof error === "object" && error.name === "ExitStatus";
    window.addEventListener("error", (event) => { if (isExit(event.error)) event.preventDefault(); });
    window.addEventListener("unhandledrejection", (event) => { if (isExit(event.reason)) event.preventDefault(); });

    if (typeof window.createSailboat !== "function") {
      end(fromOfflineCopy() ? text.needsOnline : text.startFailed("sailboat.js"));
      return;
    }
    // The object handed to the factory becomes the module: the program's
    // exported functions appear on it.
    module = {
      sailboatPage: formPage,
      instantiateWasm(imports, receive) {
        instantiate(imports).then((result) => receive(result.instance, result.module),
                                  (error) => end(describeFailure(error, text)));
        return {};
      },
      onRuntimeInitialized() {
        loading.hidden = true;
        progress.hidden = true;
        window.performance.mark("sailboat-ready");
        // The frame that first shows Form1.
        window.requestAnimationFrame(() => window.performance.mark("sailboat-first-frame"));
        S.keepOffline(build, text, showNote, window, handedOver, moduleBytes);
      },
      // After main(), which has adopted Form1's elements.
      postRun: [() => window.performance.mark("sailboat-main-done"), runKept, warmUp, () => idle(lookUpSeparators)],
      onAbort: (what) => end(text.startFailed(String(what))),
      print: (message) => console.log(message),
      printErr: (message) => console.warn(message),
    };
    formPage.attach(module);
    // The program measures its captions and takes its colours as it starts:
    // never before the style sheet applies, which a fast server may bring
    // after the scripts. A style sheet that cannot come leaves the page
    // unstyled, not stopped.
    styleSheetsApplied(document, window)
      .then(() => window.createSailboat(module))
      .catch((error) => { if (!over) end(describeFailure(error, text)); });
  }

  // The style sheet applies once the font probe stands apart from the
  // text; until then, the page waits for the sheet to load or fail, or for
  // the page's load, which comes after both.
  function styleSheetsApplied(document, window) {
    const probe = document.getElementById("font-probe");
    if (!probe || window.getComputedStyle(probe).position === "absolute" || document.readyState === "complete")
      return Promise.resolve();
    return new Promise((resolve) => {
      for (const link of document.querySelectorAll('link[rel="stylesheet"]')) {
        link.addEventListener("load", resolve, { once: true });
        link.addEventListener("error", resolve, { once: true });
      }
      window.addEventListener("load", resolve, { once: true });
    });
  }

  exports.describeFailure = describeFailure;
  exports.styleSheetsApplied = styleSheetsApplied;
  exports.LoadFailure = LoadFailure;
  exports.DamagedModule = DamagedModule;
  exports.start = start;
  if (typeof module !== "object")
    globalThis.addEventListener("DOMContentLoaded", () => start(globalThis, globalThis.document, exports));
})(typeof module === "object" ? module.exports : (globalThis.Sailboat = globalThis.Sailboat || {}));
