// The hosted page keeps an offline copy of itself through its service
// worker (sw.js beside it). Browsers run workers only for pages from a
// host: the one-file page opened from a disk needs none.

function ready() {
  if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol)) {
    return;
  }
  navigator.serviceWorker.register("sw.js").catch((error) => {
    console.warn("no offline copy: " + error.message);
  });
}

export { ready };

