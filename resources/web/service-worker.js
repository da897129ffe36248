"use strict";
// Keeps one build of the page for use without a network. The set of files
// is named by a digest of the build: a new build on the server is a new
// script, installed beside the old set and replacing it whole once it is
// complete. Both lines below are filled in when the page's folder is laid
// out.
const BUILD = "";
const FILES = [];

// Caches belong to the host, not to a path: a copy of the page under
// another path of the same host keeps its own.
const PREFIX = "sailboat:" + self.registration.scope + ":";
const CACHE = PREFIX + BUILD;
// The loader and the module are asked for with the build they belong to.
const VERSIONED = /\.(js|wasm)$/;

function address(file) {
  const url = new URL(file, self.registration.scope);
  if (VERSIONED.test(url.pathname) && !url.pathname.endsWith("/service-worker.js"))
    url.searchParams.set("build", BUILD);
  return url.href;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (byte) { return byte.toString(16).padStart(2, "0"); }).join("");
}

self.addEventListener("install", function (event) {
  event.waitUntil((async function () {
    // Each file past the browser's HTTP cache, and checked against the
    // digest the build gave it: a server updated while this runs fails the
    // install instead of leaving a set of two builds. The old set stays in
    // use, and the next visit tries again.
    const responses = await Promise.all(FILES.map(async function ([file, digest]) {
      const response = await fetch(new Request(address(file), { cache: "reload" }));
      if (!response.ok)
        throw new Error(file + ": " + response.status);
      const body = await response.clone().arrayBuffer();
      if (hex(await crypto.subtle.digest("SHA-256", body)) !== digest)
        throw new Error(file + " is not the file of build " + BUILD);
      return [address(file), response];
    }));
    const cache = await caches.open(CACHE);
    for (const [key, response] of responses)
      await cache.put(key, response);
    // A page of the old build that is open has all its files already: it
    // starts the program only once it has them.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", function (event) {
  event.waitUntil((async function () {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET")
    return;
  const url = new URL(request.url);
  if (!url.href.startsWith(self.registration.scope))
    return;
  const wanted = url.searchParams.get("build");
  event.respondWith((async function () {
    const cache = await caches.open(CACHE);
    if (request.mode === "navigate") {
      // The page itself, whatever query or fragment it was opened with.
      const page = await cache.match(new URL(url.pathname.endsWith("/") ? "./" : url.pathname, url).href,
                                     { ignoreSearch: true });
      if (page)
        return page;
      return fetch(request);
    }
    if (wanted !== null && wanted !== BUILD) {
      // A page of another build asks for its own files: never answer with
      // this build's, and never with whatever the server has now.
      return new Response("This page belongs to another build of the program: reload it.",
                          { status: 410, statusText: "Gone", headers: { "Content-Type": "text/plain" } });
    }
    const kept = await cache.match(request);
    return kept || fetch(request);
  })());
});
