// The live region that reads the picture's description after a command.
// Crosses to C++: nothing; the form module calls it.
"use strict";
(function (exports) {
  // The region is emptied first, so that the same text after the next
  // command is read again. The descriptions are Russian, as the form's
  // captions are; a screen reader picks its voice by the region's language.
  function createAnnouncer(region, timers) {
    let pending = 0;
    function quiet() {
      timers.clearTimeout(pending);
      region.textContent = "";
    }
    function announce(message) {
      quiet();
      pending = timers.setTimeout(function () {
        region.lang = /[\u0400-\u04ff]/.test(message) ? "ru" : "en";
        region.textContent = message;
      }, 50);
    }
    return { announce, quiet };
  }

  exports.createAnnouncer = createAnnouncer;
})(typeof module === "object" ? module.exports : (globalThis.Sailboat = globalThis.Sailboat || {}));
