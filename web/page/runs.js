// The runs of the program, one at a time: starting one (a fresh one drops
// the run in progress), the status line, the guard against leaving a run
// with answers, and the end: what happened, in words, and the result.
import * as PageControls from "./controls.js";
import { $ } from "./dom.js";
import * as PageKeys from "./keys.js";
import { PageProgram } from "./program.js";
import * as PageReading from "./reading.js";
import * as PageTextMirror from "./mirror.js";
import * as PageTone from "./tone.js";

const kRunAbandoned = __PUNDARVELL_RUN_ABANDONED__;
const kNoCatchUp = __PUNDARVELL_NO_CATCH_UP__;
const kCtrlBreakExit = 255;
const kFolder = "/run";
const kCatalogueName = "geek_in.dat";
// The result file's closing line: 50 blanks, then the maker's mark.
const kClosingLineStart = " ".repeat(50);
const kAgain = "Enter на экране или «Начать заново» — новый опрос.";

const call = PageProgram.call;

let loaded = false;
let current = null;
let currentArgs = "";
let awaitedKey = false;
let wanted = false;
let loop = null;
let ended = false;
let guarding = false;
// The last run's result is downloaded or copied, or there is none.
let kept = true;
// The next run's keys to catch up with (a step back), or kNoCatchUp.
let catchUp = kNoCatchUp;

function status(text, failed = false) {
  const line = $("status");
  line.textContent = text;
  line.classList.toggle("failure", failed);
}

// Asks for a fresh run. However often it is asked within one task, one
// run follows, after the run in progress (dropped at once) has ended.
function start() {
  request(kNoCatchUp);
}

// Back to the question before: a fresh run with the same words and
// catalogue, given at once the keys up to where that question started.
// Nothing before the first answer. Pressed again before that run has
// started, it goes back from where that run will be.
function back() {
  if (!loaded) {
    return;
  }
  const keys = call("pundarvell_previous_question", false, catchUp);
  if (keys !== kNoCatchUp) {
    request(keys);
  }
}

function request(keys) {
  if (!loaded) {
    return;
  }
  catchUp = keys;
  wanted = true;
  if (current) {
    PageKeys.abandon();
  }
  if (!loop) {
    loop = runWhileWanted();
  }
}

// Answers nobody has kept are dropped only once the user agrees: those of
// a run in progress, or a result neither downloaded nor copied.
function mayDrop() {
  if (answered()) {
    return window.confirm("Начать опрос заново? Ответы этого опроса пропадут.");
  }
  if (ended && !kept) {
    return window.confirm("Начать новый опрос? Результат этого опроса не скачан и не " +
      "скопирован и пропадёт.");
  }
  return true;
}

function startAfresh() {
  if (mayDrop()) {
    start();
  }
}

// The program's Ctrl-C ends a run at once: one with answers only once the
// user agrees.
function mayEnd() {
  return !hasAnswers() ||
    window.confirm("Прервать опрос клавишами Ctrl-C? Код останется недописанным.");
}

async function runWhileWanted() {
  while (wanted) {
    wanted = false;
    await runOnce();
  }
  loop = null;
}

async function runOnce() {
  PageKeys.reset();
  PageTone.off();
  ended = false;
  kept = true;
  awaitedKey = false;
  $("offers").hidden = true;
  const catalogue = PageControls.catalogue();
  call("pundarvell_prepare", false, catalogue ? 0 : 1);
  if (catalogue) {
    Module.FS.writeFile(`${kFolder}/${kCatalogueName}`, catalogue.bytes);
  }
  const keys = catchUp;
  catchUp = kNoCatchUp;
  // A step back runs with the words of the run it steps back in.
  const args = keys !== kNoCatchUp ? currentArgs : $("args").value;
  currentArgs = args;
  status("Идёт опрос" + (catalogue ? " по файлу вопросов " + catalogue.name : "") + ".");
  let exitCode;
  try {
    current = PageProgram.run(args, keys);
    exitCode = await current;
  } catch (error) {
    status("Программа остановилась с ошибкой: " + error.message, true);
    return;
  } finally {
    current = null;
    guard(false);
  }
  if (exitCode !== kRunAbandoned) {
    finish(args, exitCode);
  }
}

// ---- leaving the page mid-run

function onBeforeUnload(event) {
  event.preventDefault();
  event.returnValue = "";
}

function guard(on) {
  if (on !== guarding) {
    guarding = on;
    if (on) {
      window.addEventListener("beforeunload", onBeforeUnload);
    } else {
      window.removeEventListener("beforeunload", onBeforeUnload);
    }
  }
}

// The result file has its header once the name is given: from then on
// the run has answers that leaving would lose. The file is the one the
// run's own words name, inside the run's folder or not.
function hasAnswers() {
  const path = call("pundarvell_result_name", true, currentArgs);
  return path !== "" && Module.FS.stat(path).size > 0;
}

// A run is in progress, and has answers.
function answered() {
  return current !== null && hasAnswers();
}

// The program waits for a key: a good moment to look.
function keyAwaited() {
  awaitedKey = true;
  if (!guarding && answered()) {
    guard(true);
  }
}

// ---- the end

function readResult(args) {
  const path = call("pundarvell_result_name", true, args);
  if (!path) {
    return null;
  }
  const text = call("pundarvell_result_text", true, args);
  const lines = text.split("\n").filter((line) => line !== "");
  return {
    // A run ended before its first token has no block to offer.
    hasCode: lines.some((line) => line.startsWith("GC:") && line.slice(3).trim() !== ""),
    path, text,
    name: path.slice(path.lastIndexOf("/") + 1),
    block: call("pundarvell_code_block", true, args),
    complete: lines.length > 0 && lines[lines.length - 1].startsWith(kClosingLineStart),
  };
}

function endText(exitCode, result) {
  const screen = PageTextMirror.text().split("\n").map((row) => row.trim()).filter((row) => row !== "");
  if (exitCode === kCtrlBreakExit) {
    return "Опрос прерван клавишами Ctrl-C.";
  }
  if (exitCode !== 0) {
    // The report ends with its own period.
    const report = screen.find((row) => row.startsWith("Runtime error"));
    return "Программа остановилась: " + (report || `ошибка ${exitCode}.`);
  }
  if (result && result.complete) {
    return `Код записан в ${result.name}.`;
  }
  if (result) {
    return `Опрос прерван клавишей ESC: в ${result.name} только начало кода.`;
  }
  // A run that asked for keys wrote to a name that keeps nothing
  // (-f/dev/null); a warning screen ends a run before any key.
  if (awaitedKey) {
    return `Код писался в ${call("pundarvell_result_named", true, currentArgs)}, а это не файл: он не сохранён.`;
  }
  return "Программа не начала опрос: " + screen.join(" ");
}

function finish(args, exitCode) {
  const result = readResult(args);
  status(endText(exitCode, result) + " " + kAgain, exitCode !== 0 && exitCode !== kCtrlBreakExit);
  ended = true;
  if (result) {
    offer(result);
  }
}

// The result: the file to download, its UTF-8 text, and the block when
// there is one; it comes into view and takes the focus.
function offer(result) {
  const link = $("download");
  const bytes = Module.FS.readFile(result.path);
  URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = result.name;
  link.textContent = "Скачать " + result.name;
  // An empty file (a run stopped before the name) holds nothing to lose.
  kept = bytes.length === 0;
  PageControls.resetCopies();
  $("code-text").value = result.text;
  $("code-block").textContent = result.block;
  $("block-offer").hidden = !result.hasCode;
  PageReading.showResult(result.path);
  const offers = $("offers");
  offers.hidden = false;
  offers.focus({ preventScroll: true });
  bringIntoView(offers);
}

// The result's start (its heading and the download link) shown with the
// status line above it when both fit in the window, else alone at the
// top. A result already starting in the window stays where it is: a long
// one brought to the top would push out what the status says.
function bringIntoView(offers) {
  const top = offers.getBoundingClientRect().top;
  const start = $("download").getBoundingClientRect().bottom - top;
  const fits = (from) => from >= 0 && from + start <= window.innerHeight;
  if (fits(top)) {
    return;
  }
  const line = $("status");
  (fits(top - line.getBoundingClientRect().top) ? line : offers).scrollIntoView({ block: "start" });
}

// The result is downloaded or copied: a new run may drop it.
const resultKept = () => { kept = true; };
const programLoaded = () => { loaded = true; };
const running = () => current !== null;
const hasEnded = () => ended;

export {
  start, startAfresh, back, mayDrop, mayEnd, status, keyAwaited,
  resultKept, programLoaded, running, answered, hasEnded as ended,
};

