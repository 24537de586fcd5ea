// The page's entry: what the program's web device calls (the screen, the
// waits, the tone), and the page's start: the screen's size and the
// controls at once, the program as soon as it has loaded.
import * as PageAnnouncer from "./announce.js";
import * as PageBack from "./back.js";
import * as PageControls from "./controls.js";
import * as PageKeys from "./keys.js";
import * as PageLoader from "./loader.js";
import * as PageTextMirror from "./mirror.js";
import * as PageOffline from "./offline.js";
import * as PagePicture from "./picture.js";
import { PageProgram } from "./program.js";
import * as PageReading from "./reading.js";
import * as PageRuns from "./runs.js";
import * as PageScreen from "./screen.js";
import * as PageShare from "./share.js";
import * as PageTone from "./tone.js";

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

// The page's only globals. PundarvellPage is what the program's web device
// calls (web_device.cpp) and Module what pundarvell.js takes. The browser
// tests and the bench call PundarvellPage.idle, pendingKeys and running,
// wrap its mirror, toneOn and bell, read Module.FS, call
// PageReading.readForeign and wrap PageProgram.run.
window.PundarvellPage = {
  draw: PageScreen.draw, cursor: PageScreen.cursor, mirror: PageTextMirror.show,
  awaitKey, waitUntil: PageKeys.waitUntil,
  toneOn: PageTone.on, toneOff: PageTone.off, bell: PageTone.bell, ready,
  announce: PageAnnouncer.announce,
  // Whether the program waits for a key that has not come, and how many
  // typed keys it has not read yet.
  idle: PageKeys.idle,
  pendingKeys: PageKeys.pending,
  running: PageRuns.running,
};
window.PageReading = { readForeign: PageReading.readForeign };
window.PageProgram = PageProgram;
// The hooks, which pundarvell.js makes into the whole Module.
window.Module = /** @type {ProgramModule} */ (PageLoader.load(ready));
