"use strict";
// Keeps one build of the page for use without a network. The set of files
// is named by a digest of the build: a new build on the server is a new
// script, installed beside the old set and replacing it whole once it is
// complete. Both lines below are filled in when the page's folder is laid
// out: each file with its SHA-256 and its size.
const BUILD = "";
const FILES = [];

// Caches belong to the host, not to a path: a copy of the page under
// another path of the same host keeps its own.
const PREFIX = "sailboat:" + self.registration.scope + ":";
const CACHE = PREFIX + BUILD;
// Every script and the module are asked for with the build they belong to.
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

// Tells the pages of this copy, also those the worker does not control yet.
async function tell(type) {
  for (const client of await self.clients.matchAll({ includeUncontrolled: true, type: "window" }))
    client.postMessage({ type: type, build: BUILD });
}

class NoRoom extends Error {}

// The build's whole set, or none of it: each file past the browser's HTTP
// cache and checked against its digest, so that a server updated meanwhile
// fails the filling instead of leaving a set of two builds. Nothing is
// downloaded where the storage has no room for the set, and a set that
// cannot be completed is deleted, not left half-filled.
async function fill() {
  const needed = FILES.reduce(function (sum, entry) { return sum + entry[2]; }, 0);
  if (navigator.storage && navigator.storage.estimate) {
    const { usage, quota } = await navigator.storage.estimate();
    if (typeof quota === "number" && quota - (usage || 0) < needed)
      throw new NoRoom("the set needs " + needed + " bytes; " + (quota - (usage || 0)) + " are free");
  }
  try {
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
  } catch (error) {
    await caches.delete(CACHE);
    if (error && error.name === "QuotaExceededError")
      throw new NoRoom(String(error.message || error));
    throw error;
  }
}

async function complete() {
  if (!(await caches.has(CACHE)))
    return false;
  const cache = await caches.open(CACHE);
  const kept = new Set((await cache.keys()).map(function (request) { return request.url; }));
  return FILES.every(function ([file]) { return kept.has(address(file)); });
}

// Fills the set again where the browser lost it or some of it; told of
// when storage is short.
async function mend() {
  if (await complete())
    return;
  try {
    await fill();
  } catch (error) {
    if (error instanceof NoRoom)
      await tell("sailboat-no-room");
  }
}

self.addEventListener("install", function (event) {
  event.waitUntil((async function () {
    try {
      await fill();
    } catch (error) {
      // The old set stays in use; the page says, once, that offline use
      // needs more room.
      if (error instanceof NoRoom)
        await tell("sailboat-no-room");
      throw error;
    }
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

self.addEventListener("message", function (event) {
  if (event.data && event.data.type === "sailboat-check")
    event.waitUntil(mend());
});

// The file kept for a request, without making the set anew where the
// browser lost it.
async function kept(request, options) {
  if (!(await caches.has(CACHE)))
    return undefined;
  return (await caches.open(CACHE)).match(request, options);
}

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET")
    return;
  const url = new URL(request.url);
  if (!url.href.startsWith(self.registration.scope))
    return;
  const wanted = url.searchParams.get("build");
  event.respondWith((async function () {
    if (request.mode === "navigate") {
      // The page itself, whatever query or fragment it was opened with.
      const page = await kept(new URL(url.pathname.endsWith("/") ? "./" : url.pathname, url).href,
                              { ignoreSearch: true });
      return page || fetch(request);
    }
    if (wanted !== null && wanted !== BUILD) {
      // A page of another build asks for its own files: never answer with
      // this build's, and never with whatever the server has now.
      return new Response("This page belongs to another build of the program: reload it.",
                          { status: 410, statusText: "Gone", headers: { "Content-Type": "text/plain" } });
    }
    return (await kept(request)) || fetch(request);
  })());
});
