// glintara offline support: keeps a copy of the game so it starts without a connection.
const CACHE = "glintara-v1";

self.addEventListener("install", () => {
  self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// Stored in the background; a failed write only means one file less offline.
function keep(request, response) {
  caches
    .open(CACHE)
    .then((cache) => cache.put(request, response))
    .catch(() => {});
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  // Requests to the game service, other sites and every POST pass straight through, and so do
  // those that ask for no stored answer (the season file), or a cached copy would stand forever.
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === "no-store") return;
  if (request.mode === "navigate") {
    // The entry page comes from the network while there is one: it names this release's files.
    event.respondWith(
      fetch(request).then(
        (response) => {
          keep(request, response.clone());
          return response;
        },
        () => caches.match(request).then((cached) => cached || Response.error()),
      ),
    );
    return;
  }
  // Everything else carries its content hash in its name, or changes with the release anyway.
  event.respondWith(
    caches.match(request).then(
      (cached) =>
        cached ||
        fetch(request).then((response) => {
          if (response.ok) keep(request, response.clone());
          return response;
        }),
    ),
  );
});
