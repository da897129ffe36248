// The offline copy: registers the service worker once the program runs and
// tells the student what it did. Crosses to C++: nothing.
"use strict";
(function (exports) {
  // Registered once the program runs, so that an update it fetches never
  // competes with the page's own loading. The worker tells the page when
  // storage is too short to keep the build; the page says so once.
  // Where a page of this build will be kept: the worker's name for its set.
  function setName(build, location) {
    return "sailboat:" + new URL("./", location.href).href + ":" + build;
  }

  // A file the page has just downloaded on a first visit, put where the
  // worker will keep its set, so that the worker need not download it once
  // more: some engines give a worker no share of the page's HTTP cache. The
  // worker checks it against the build's digest as it checks every file it
  // keeps, and downloads it again where it is not whole. Settles once it
  // is put, or could not be. Where the storage has no room for its size,
  // nothing is put, and no set is left empty.
  async function handOver(build, address, response, environment, size) {
    const { location, navigator, caches } = environment;
    if (!build || !caches || !/^https?:$/.test(location.protocol) || !navigator.serviceWorker ||
        navigator.serviceWorker.controller)
      return;
    const name = setName(build, location);
    let cache = null;
    try {
      if (navigator.storage && navigator.storage.estimate) {
        const { usage, quota } = await navigator.storage.estimate();
        if (typeof quota === "number" && quota - (usage || 0) < size)
          return;
      }
      cache = await caches.open(name);
      await cache.put(new URL(address, location.href).href, response);
    } catch (error) {
      // The worker downloads it, then. A quota the estimate did not tell
      // of refuses the put after the set was opened.
      try {
        if (cache && (await cache.keys()).length === 0)
          await caches.delete(name);
      } catch (ignored) {
        // Nothing more to do.
      }
    }
  }

  // needed: the bytes the build's set takes at the least, its module's.
  function keepOffline(build, text, showNote, environment, handedOver, needed) {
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
    function tellNoRoom() {
      try {
        if (localStorage.getItem(told) === build)
          return;
        localStorage.setItem(told, build);
      } catch (error) {
        // Told every time, then.
      }
      showNote(text.noRoom);
    }
    navigator.serviceWorker.addEventListener("message", function (event) {
      if (event.data && event.data.type === "sailboat-no-room")
        tellNoRoom();
    });
    if (typeof navigator.serviceWorker.startMessages === "function")
      navigator.serviceWorker.startMessages();
    const hadWorker = Boolean(navigator.serviceWorker.controller);
    Promise.resolve(handedOver).then(function () {
      return navigator.serviceWorker.register("service-worker.js", { scope: "./" });
    }).then(function (registration) {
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
      // Firefox refuses the worker itself where the site's storage is too
      // short even for the worker's script, before the worker could tell of
      // it: the page tells, where there is less room than the module takes.
      if (needed && navigator.storage && navigator.storage.estimate)
        navigator.storage.estimate().then(function ({ usage, quota }) {
          if (typeof quota === "number" && quota - (usage || 0) < needed)
            tellNoRoom();
        }).catch(function () {});
      // Without a worker, no one keeps the module handed over for it.
      if (handedOver && environment.caches)
        navigator.serviceWorker.getRegistration().then(function (existing) {
          if (!existing)
            return environment.caches.delete(setName(build, location));
        }).catch(function () {});
    });
  }

  exports.keepOffline = keepOffline;
  exports.handOver = handOver;
  exports.setName = setName;
})(typeof module === "object" ? module.exports : (globalThis.Sailboat = globalThis.Sailboat || {}));
