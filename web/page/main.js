// PundarvellPage: what the program's web device calls (the screen, the
// waits, the tone), and the page's start once the program has loaded.
"use strict";

const PundarvellPage = (() => {
  function ready() {
    PageScreen.ready();
    PageTextMirror.ready();
    PageKeys.ready();
    PageControls.ready();
    PageReading.ready();
    PageAnnouncer.ready();
    PageScreen.element().focus();
    PageRuns.start();
    PageOffline.ready();
  }

  return {
    draw: PageScreen.draw, cursor: PageScreen.cursor, mirror: PageTextMirror.show,
    awaitKey: PageKeys.awaitKey, waitUntil: PageKeys.waitUntil,
    toneOn: PageTone.on, toneOff: PageTone.off, bell: PageTone.bell, ready,
    announce: PageAnnouncer.announce, announcementBusy: PageAnnouncer.busy,
    // For the browser tests: whether the program waits for a key that has
    // not come, and how many typed keys it has not read yet.
    idle: PageKeys.idle,
    pendingKeys: PageKeys.pending,
    running: PageRuns.running,
  };
})();

var Module = {
  postRun: [PundarvellPage.ready],
};
