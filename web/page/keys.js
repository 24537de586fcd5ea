// Keys into the program: the keyboard, pasted text, the on-screen keyboard
// and the key bar; and the program's waits for a key or for a time.
import { $ } from "./dom.js";
import { PageProgram } from "./program.js";
import * as PageRuns from "./runs.js";
import * as PageScreen from "./screen.js";
import * as PageTone from "./tone.js";

const kRunAbandoned = __PUNDARVELL_RUN_ABANDONED__;
// The answers of waitUntil: the time has come, a Ctrl-C came, the run is dropped.
const kWaitDone = 0;
const kWaitBroken = 1;
// The answers of pundarvell_key.
const kNoKey = __PUNDARVELL_NO_KEY__;
const kKeyTyped = __PUNDARVELL_KEY_TYPED__;
const kCtrlBreakTyped = __PUNDARVELL_CTRL_BREAK_TYPED__;

const call = PageProgram.call;

let keyWaiter = null;
let waitWaiter = null;
let abandoned = false;

// Typed keys wait in the program's own 15-key buffer (as on the PC); the
// page only wakes the program when one comes. Pasted text is typed in
// character by character as the program takes them, so that the buffer's
// bound does not cut it: a queue read from its head, so that a long paste
// costs its length once. No answer holds more than the program's longest
// string, so a longer paste is cut there.
const kPasteLimit = 255;
let pasted = [];
let pastedHead = 0;

function type(key, code, ctrl, alt) {
  const typed = call("pundarvell_key", false, key, code, ctrl ? 1 : 0, alt ? 1 : 0);
  if (typed === kKeyTyped || typed === kCtrlBreakTyped) {
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake(0);
    } else if (waitWaiter && typed === kCtrlBreakTyped) {
      waitWaiter(kWaitBroken);
    }
  }
  return typed !== kNoKey;
}

function feedPasted() {
  while (pastedHead < pasted.length && call("pundarvell_key_room", false) > 0) {
    type(pasted[pastedHead++], "", false, false);
  }
  if (pastedHead === pasted.length) {
    pasted = [];
    pastedHead = 0;
  }
}

function typeText(text) {
  let taken = 0;
  for (const character of text) {
    if (taken === kPasteLimit) {
      PageRuns.status(`Вставлены первые ${kPasteLimit} знаков из ${text.length}: ` +
        "ответ длиннее не бывает.");
      break;
    }
    pasted.push(character);
    ++taken;
  }
  feedPasted();
}

// The program's buffer is empty: it waits for the next key.
function awaitKey() {
  if (abandoned) {
    return kRunAbandoned;
  }
  feedPasted();
  if (call("pundarvell_keys_waiting", false) > 0) {
    return 0;
  }
  return new Promise((resolve) => { keyWaiter = resolve; });
}

function waitUntil(deadline) {
  if (abandoned) {
    return kRunAbandoned;
  }
  return new Promise((resolve) => {
    let timer = null;
    const finish = (outcome) => {
      clearTimeout(timer);
      waitWaiter = null;
      resolve(outcome);
    };
    const arm = () => {
      const left = deadline - performance.now();
      if (left <= 0) {
        finish(kWaitDone);
      } else {
        timer = setTimeout(arm, left);
      }
    };
    waitWaiter = finish;
    arm();
  });
}

// The run in progress is dropped: its wait ends at once, and so does
// every wait it might still begin.
function abandon() {
  abandoned = true;
  if (keyWaiter) {
    keyWaiter(kRunAbandoned);
    keyWaiter = null;
  }
  if (waitWaiter) {
    waitWaiter(kRunAbandoned);
  }
}

// A fresh run: nothing typed ahead, nothing dropped.
function reset() {
  abandoned = false;
  pasted = [];
  pastedHead = 0;
}

// The keys are the program's only where the screen has the focus (or the
// hidden field of the on-screen keyboard): elsewhere on the page Space and
// PageDown scroll, and a form field keeps what is typed into it.
const toScreen = (target) => target === PageScreen.element() || target === $("typing");

const hasSelection = () => String(document.getSelection()) !== "";

// After the end, Enter on the screen or on the key bar starts again.
function endedKey(key) {
  if (PageRuns.ended() && key === "Enter") {
    PageRuns.startAfresh();
    return true;
  }
  return false;
}

function onKeyDown(event) {
  if (!toScreen(event.target)) {
    return;
  }
  if (!PageRuns.running()) {
    if (endedKey(event.key)) {
      event.preventDefault();
    }
    return;
  }
  const ctrl = event.ctrlKey || event.metaKey;
  // The browser keeps its own: Tab and Shift-Tab move between the page's
  // controls (the program never needed Tab), Ctrl-V pastes (the text
  // arrives as typed characters), Ctrl-C copies the text selected on the
  // page (without a selection it is the program's Ctrl-C, which ends the
  // run: asked first once it has answers), F5 reloads.
  if ((event.key === "Tab" && !ctrl && !event.altKey) ||
    (ctrl && event.code === "KeyV") || (ctrl && event.code === "KeyC" && hasSelection())) {
    return;
  }
  if (ctrl && event.code === "KeyC" && !PageRuns.mayEnd()) {
    event.preventDefault();
    return;
  }
  if (type(event.key, event.code, event.ctrlKey, event.altKey) && event.key !== "F5") {
    event.preventDefault();
  }
  PageTone.start();
}

function onPaste(event) {
  if (!toScreen(event.target) || !PageRuns.running()) {
    return;
  }
  event.preventDefault();
  typeText(event.clipboardData.getData("text"));
}

// The on-screen keyboard types into a hidden field. A keyboard that
// composes words (suggestions, autocorrect) changes its composition many
// times before it commits one: only committed text becomes keys, and a
// deletion outside a composition becomes Backspace.
function onTypingInput(event) {
  if (event.isComposing) {
    return;
  }
  if (!PageRuns.running()) {
    event.target.value = "";
    return;
  }
  if (event.inputType === "deleteContentBackward") {
    type("Backspace", "", false, false);
  } else if (event.data) {
    typeText(event.data);
  }
  event.target.value = "";
}

function onCompositionEnd(event) {
  if (PageRuns.running()) {
    typeText(event.data);
  }
  event.target.value = "";
}

function onKeyBar(event) {
  const button = event.target.closest("button[data-key]");
  if (!button) {
    return;
  }
  if (PageRuns.running()) {
    type(button.dataset.key, "", false, false);
  } else {
    endedKey(button.dataset.key);
  }
  PageTone.start();
}

// A tap on the screen brings up the on-screen keyboard: the hidden field
// takes the focus once the tap's own focusing of the canvas is over.
let lastPointer = "mouse";

function onScreenPointer(event) {
  PageTone.start();
  lastPointer = event.pointerType;
}

function onScreenClick() {
  (lastPointer === "touch" ? $("typing") : PageScreen.element()).focus();
}

function ready() {
  const canvas = PageScreen.element();
  // A key-bar button does not take the focus: the on-screen keyboard
  // stays open, and the keys reach the program.
  $("keybar").addEventListener("mousedown", (event) => event.preventDefault());
  document.addEventListener("keydown", onKeyDown);
  document.addEventListener("paste", onPaste);
  $("typing").addEventListener("input", onTypingInput);
  $("typing").addEventListener("compositionend", onCompositionEnd);
  $("keybar").addEventListener("click", onKeyBar);
  canvas.addEventListener("pointerdown", onScreenPointer);
  canvas.addEventListener("click", onScreenClick);
}

// Whether the program waits for a key that has not come, and how many
// typed keys it has not read yet.
const idle = () => keyWaiter !== null;
const pending = () => call("pundarvell_keys_waiting", false) + pasted.length - pastedHead;

export { awaitKey, waitUntil, abandon, reset, ready, idle, pending };

