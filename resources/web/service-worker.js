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

// Each file of the set by the address it is kept under, with its digest.
const DIGESTS = new Map(FILES.map(function ([file, digest]) { return [address(file), digest]; }));

async function digestOf(response) {
  return hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
}

// A file of this build from the server, or an error where the server has
// another, or none. The browser's HTTP cache answers first, once the server
// says it holds the same file: on a first visit the page has just fetched
// them all, and the module need not come twice. What the HTTP cache holds
// is checked like the rest, and fetched past it where it is not the
// build's.
async function fetchChecked(file, digest) {
  for (const cache of ["no-cache", "reload"]) {
    const response = await fetch(new Request(address(file), { cache: cache }));
    if (!response.ok)
      throw new Error(file + ": " + response.status);
    if ((await digestOf(response)) === digest)
      return response;
  }
  throw new Error(file + " is not the file of build " + BUILD);
}

// The files of the set that are missing or whose content is not the
// build's: lost to the browser, or damaged on the disk.
async function faults(cache) {
  const wrong = [];
  for (const [file, digest, size] of FILES) {
    const kept = await cache.match(address(file));
    if (!kept || (await digestOf(kept)) !== digest)
      wrong.push([file, digest, size]);
  }
  return wrong;
}

// Brings the set to the build's whole set: each missing or damaged file
// fetched and checked against its digest, and put in only once every one
// has come, so that a server updated meanwhile leaves the set as it was.
// Nothing is downloaded where the storage has no room for what is
// missing. A failure keeps what the set holds: the files it has may be all
// a student without a network has. Only a set that is not in use yet, and
// for which there is no room, is taken away again.
async function fill(inUse) {
  const cache = await caches.open(CACHE);
  const wanted = await faults(cache);
  if (!wanted.length)
    return;
  try {
    const needed = wanted.reduce(function (sum, entry) { return sum + entry[2]; }, 0);
    if (navigator.storage && navigator.storage.estimate) {
      const { usage, quota } = await navigator.storage.estimate();
      if (typeof quota === "number" && quota - (usage || 0) < needed)
        throw new NoRoom("the set needs " + needed + " bytes; " + (quota - (usage || 0)) + " are free");
    }
    const responses = await Promise.all(wanted.map(async function ([file, digest]) {
      return [address(file), await fetchChecked(file, digest)];
    }));
    try {
      for (const [key, response] of responses)
        await cache.put(key, response);
    } catch (error) {
      throw error && error.name === "QuotaExceededError" ? new NoRoom(String(error.message || error)) : error;
    }
  } catch (error) {
    if (error instanceof NoRoom && !inUse)
      await caches.delete(CACHE);
    throw error;
  }
}

// Makes the set whole again where the browser lost some of it or it was
// damaged; told of when storage is short. Answers with the set's state.
async function mend() {
  try {
    await fill(true);
  } catch (error) {
    if (error instanceof NoRoom)
      await tell("sailboat-no-room");
  }
  const missing = (await caches.has(CACHE)) ? (await faults(await caches.open(CACHE))).length : FILES.length;
  return { type: "sailboat-set", build: BUILD, files: FILES.length, missing: missing };
}

self.addEventListener("install", function (event) {
  event.waitUntil((async function () {
    try {
      await fill(false);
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
    // The old sets go only once this one is whole.
    const whole = (await caches.has(CACHE)) && (await faults(await caches.open(CACHE))).length === 0;
    for (const name of await caches.keys()) {
      if (whole && name.startsWith(PREFIX) && name !== CACHE)
        await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("message", function (event) {
  if (!event.data || event.data.type !== "sailboat-check")
    return;
  const reply = event.ports && event.ports[0];
  event.waitUntil(mend().then(function (state) {
    if (reply)
      reply.postMessage(state);
  }));
});

// The file kept for a request, checked against its digest. A damaged one is
// replaced from the network where it can be, and never answered with:
// the request then goes to the network as if nothing were kept.
async function kept(key, options) {
  if (!(await caches.has(CACHE)))
    return undefined;
  const cache = await caches.open(CACHE);
  const response = await cache.match(key, options);
  const digest = DIGESTS.get(key);
  if (!response || !digest || (await digestOf(response)) === digest)
    return response;
  try {
    const fresh = await fetchChecked(key, digest);
    await cache.put(key, fresh.clone());
    return fresh;
  } catch (error) {
    return undefined;
  }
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
    return (await kept(request.url)) || fetch(request);
  })());
});
