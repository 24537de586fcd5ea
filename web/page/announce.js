// What a screen reader hears: the program's web device works out what
// changed when the program waits for the user (web/screen_announcer.*) and
// hands it here for the page's small live region. While the program types
// text out the region is busy, so that the text is heard once, complete.
// F2 or the "Прочитать код" button reads out the Geek Code so far.
"use strict";

const PageAnnouncer = (() => {
  const kCodeKey = "F2";
  let region = null;

  // The same words twice in a row (two ticks) are still a change of the
  // region's text, so that they are heard again.
  function announce(text) {
    region.setAttribute("aria-busy", "false");
    if (text === "") {
      return;
    }
    region.textContent = region.textContent === text ? text + "\u00A0" : text;
  }

  function busy() {
    region.setAttribute("aria-busy", "true");
  }

  function readCode() {
    announce(PageProgram.call("pundarvell_code_so_far", true));
  }

  function onKeyDown(event) {
    if (event.key === kCodeKey && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      event.stopImmediatePropagation();
      readCode();
    }
  }

  function ready() {
    region = document.getElementById("announcer");
    window.addEventListener("keydown", onKeyDown, true);
    document.getElementById("read-code-so-far").addEventListener("click", () => {
      readCode();
      PageScreen.element().focus();
    });
  }

  return { announce, busy, ready };
})();
