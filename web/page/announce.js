// What a screen reader hears: the program's web device works out what
// changed when the program waits for the user (web/screen_announcer.*) and
// hands it here for the page's small live region, also while it types text
// out, a finished sentence or row at a time. F2 or the "Прочитать код"
// button reads out the Geek Code so far.
import { $ } from "./dom.js";
import { PageProgram } from "./program.js";
import * as PageScreen from "./screen.js";

const kCodeKey = "F2";
let region = null;
let shown = null;

// The same words twice in a row (two ticks) are still a change of the
// region's text, so that they are heard again.
function announce(text) {
  shown.textContent = "";
  if (text === "") {
    return;
  }
  region.textContent = region.textContent === text ? text + "\u00A0" : text;
}

// Heard, and shown beside the button too, so that a click without a
// screen reader is not a click on nothing; gone at the program's next change.
function readCode() {
  const code = PageProgram.call("pundarvell_code_so_far", true);
  announce(code);
  shown.textContent = code;
}

function onKeyDown(event) {
  if (event.key === kCodeKey && !event.ctrlKey && !event.altKey) {
    event.preventDefault();
    event.stopImmediatePropagation();
    readCode();
  }
}

function ready() {
  region = $("announcer");
  shown = $("code-so-far");
  window.addEventListener("keydown", onKeyDown, true);
  $("read-code-so-far").addEventListener("click", () => {
    readCode();
    PageScreen.element().focus();
  });
}

export { announce, ready };

