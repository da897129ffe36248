// The offline copy: registers the service worker once the program runs and
// tells the student what it did. Crosses to C++: nothing.
"use strict";
(function (exports) {
  // Registered once the program runs, so that an update it fetches never
  // competes with the page's own loading. The worker tells the page when
  // storage is too short to keep the build; the page says so once.
  function keepOffline(build, text, showNote, environment) {
    const { location, navigator, localStorage } = environment;
    if (!build || !/^https?:$/.test(location.protocol) || !("serviceWorker" in navigator))
      return;
    const key = "sailboat-build:" + new URL(".", location.href).pathname;
    const told = "sailboat-no-room:" + new URL(".", location.href).pathname;
    try {
      const previous = localStorage.getItem(key);
      if (previous && previous !== build)
        showNote(text.updated);
      localStorage.setItem(key, build);
    } catch (error) {
      // Without storage the page only cannot say that it was updated.
    }
    navigator.serviceWorker.addEventListener("message", function (event) {
      if (!event.data || event.data.type !== "sailboat-no-room")
        return;
      try {
        if (localStorage.getItem(told) === build)
          return;
        localStorage.setItem(told, build);
      } catch (error) {
        // Told every time, then.
      }
      showNote(text.noRoom);
    });
    if (typeof navigator.serviceWorker.startMessages === "function")
      navigator.serviceWorker.startMessages();
    const hadWorker = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.register("service-worker.js", { scope: "./" }).then(function (registration) {
      registration.addEventListener("updatefound", function () {
        const worker = registration.installing;
        if (!worker)
          return;
        worker.addEventListener("statechange", function () {
          if (worker.state === "activated")
            showNote(hadWorker ? text.updateReady : text.offlineReady);
        });
      });
      // A visit that finds the build's set incomplete, after the browser
      // lost its caches, has the worker fill it again.
      if (registration.active)
        registration.active.postMessage({ type: "sailboat-check" });
    }).catch(function (error) {
      // A private window or a locked-down browser: the page works online.
      console.info("Working online only: " + error);
    });
  }

  exports.keepOffline = keepOffline;
})(typeof module === "object" ? module.exports : (globalThis.Sailboat = globalThis.Sailboat || {}));
