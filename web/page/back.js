// "← Предыдущий вопрос": the button beside the screen and its key,
// Alt+Backspace, which gives the program nothing (Alt with Backspace is no
// PC key); in a text box of the page it stays the box's own.
import { $ } from "./dom.js";
import * as PageRuns from "./runs.js";
import * as PageScreen from "./screen.js";

const isTextBox = (target) => target instanceof HTMLElement &&
  target.matches("input:not(#typing), textarea");

function onKeyDown(event) {
  if (event.key === "Backspace" && event.altKey && !event.ctrlKey && !event.metaKey &&
    !isTextBox(event.target)) {
    event.preventDefault();
    event.stopImmediatePropagation();
    PageRuns.back();
  }
}

function ready() {
  window.addEventListener("keydown", onKeyDown, true);
  $("back").addEventListener("click", () => {
    PageRuns.back();
    PageScreen.focus();
  });
}

export { ready };

