// PundarvellPage: what the program's web device calls (the screen, the
// waits, the tone), and the page's start: the screen's size and the
// controls at once, the program as soon as it has loaded.
"use strict";

const PundarvellPage = (() => {
  function ready() {
    PageTextMirror.ready();
    PageKeys.ready();
    PageControls.ready();
    PageReading.ready();
    PageAnnouncer.ready();
    PageRuns.programLoaded();
    PageScreen.focus();
    PageRuns.start();
    PageOffline.ready();
    PageBack.ready();
    PagePicture.ready();
    PageShare.ready();
  }

  function awaitKey() {
    PageRuns.keyAwaited();
    return PageKeys.awaitKey();
  }

  PageScreen.ready();
  PageControls.early();

  return {
    draw: PageScreen.draw, cursor: PageScreen.cursor, mirror: PageTextMirror.show,
    awaitKey, waitUntil: PageKeys.waitUntil,
    toneOn: PageTone.on, toneOff: PageTone.off, bell: PageTone.bell, ready,
    announce: PageAnnouncer.announce,
    // For the browser tests: whether the program waits for a key that has
    // not come, and how many typed keys it has not read yet.
    idle: PageKeys.idle,
    pendingKeys: PageKeys.pending,
    running: PageRuns.running,
  };
})();

var Module = PageLoader.load(PundarvellPage.ready);
