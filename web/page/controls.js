// The page's controls: "Сразу к вопросам", the command line and its two
// boxes, the catalogue to run with, "Начать заново" and the copy buttons.
// Each but the result's gives the focus back to the screen once used, so
// that Enter and Space reach the program, not the control.
import { $ } from "./dom.js";
import { PageProgram } from "./program.js";
import * as PageRuns from "./runs.js";
import * as PageScreen from "./screen.js";

const kNoSplash = __PUNDARVELL_NO_SPLASH__;
const kNoIntro = __PUNDARVELL_NO_INTRO__;
// The program reads at most 80 records of 609 bytes from a catalogue and
// never what stands behind them, so neither does the page.
const kCatalogueBytes = __PUNDARVELL_CATALOGUE_BYTES__;

let ownCatalogue = null;
let programReady = false;

async function loadCatalogue(file) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, kCatalogueBytes).arrayBuffer());
  } catch (error) {
    PageRuns.status(`Не удалось прочитать файл ${file.name}: ${error.message} ` +
      "Опрос идёт дальше с прежними вопросами.", true);
    return;
  }
  if (!PageRuns.mayDrop()) {
    $("catalogue-file").value = "";
    return;
  }
  ownCatalogue = { name: file.name, bytes };
  $("catalogue-name").textContent = file.name;
  PageRuns.start();
}

function useSample() {
  if (!PageRuns.mayDrop()) {
    return;
  }
  ownCatalogue = null;
  $("catalogue-name").textContent = "из комплекта";
  $("catalogue-file").value = "";
  PageRuns.start();
}

// The options the words give, by the program's own rules.
function optionFlags(words) {
  return PageProgram.call("pundarvell_options", false, words);
}

function showOptions() {
  const flags = optionFlags($("args").value);
  $("no-splash").checked = (flags & kNoSplash) !== 0;
  $("no-intro").checked = (flags & kNoIntro) !== 0;
}

// A box ticked adds its option; cleared, it removes every word that
// switches that screen off by the program's own rules.
function toggleOption(flag, word, on) {
  const words = $("args").value.split(" ").filter((w) => w !== "");
  const kept = words.filter((w) => (optionFlags(w) & flag) === 0);
  $("args").value = (on ? kept.concat([word]) : kept).join(" ");
  showOptions();
}

// Before the program has loaded, the words wait in the field for the
// first run. A run with answers has left the title and the introduction
// behind: it goes on, and the options wait for the next run.
function skipToQuestions() {
  if (!programReady) {
    $("args").value = ($("args").value + " -s -h").trim();
    return;
  }
  toggleOption(kNoSplash, "-s", true);
  toggleOption(kNoIntro, "-h", true);
  if (!PageRuns.answered()) {
    PageRuns.start();
  }
}

// Where the browser gives no clipboard (a page not served over https or
// from this machine), the text is selected for Ctrl-C instead.
async function copy(source, button, note) {
  const text = source.value !== undefined ? source.value : source.textContent;
  try {
    await navigator.clipboard.writeText(text);
    button.textContent = "Скопировано";
    PageRuns.resultKept();
  } catch {
    if (source.select) {
      source.select();
    } else {
      document.getSelection().selectAllChildren(source);
    }
    note.textContent = "Браузер не даёт странице копировать: текст выделен, нажмите Ctrl-C.";
  }
}

function resetCopies() {
  for (const [button, note] of [["copy-code", "copy-code-note"], ["copy-block", "copy-block-note"]]) {
    $(button).textContent = "Копировать";
    $(note).textContent = "";
  }
}

// Used and done with: the screen takes the keys again.
function then(action) {
  return (event) => {
    action(event);
    PageScreen.focus();
  };
}

// What works before the program has loaded.
function early() {
  $("args").value = new URLSearchParams(location.search).get("args") || "";
  $("skip").addEventListener("click", then(skipToQuestions));
}

function ready() {
  programReady = true;
  showOptions();
  $("args").addEventListener("input", showOptions);
  $("args").addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      then(PageRuns.startAfresh)(event);
    }
  });
  $("no-splash").addEventListener("change", then((e) => toggleOption(kNoSplash, "-s", e.target.checked)));
  $("no-intro").addEventListener("change", then((e) => toggleOption(kNoIntro, "-h", e.target.checked)));
  $("restart").addEventListener("click", then(PageRuns.startAfresh));
  $("sample").addEventListener("click", then(useSample));
  $("catalogue-file").addEventListener("change", then((e) => {
    if (e.target.files.length > 0) {
      loadCatalogue(e.target.files[0]);
    }
  }));
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length > 0) {
      loadCatalogue(e.dataTransfer.files[0]);
    }
  });
  // The result is done with once downloaded or copied (by the buttons, or
  // by Ctrl-C where the page could only select it); the focus stays with
  // it, so that a second Enter is no new run.
  $("download").addEventListener("click", PageRuns.resultKept);
  $("offers").addEventListener("copy", PageRuns.resultKept);
  $("copy-code").addEventListener("click", (e) => copy($("code-text"), e.target, $("copy-code-note")));
  $("copy-block").addEventListener("click", (e) => copy($("code-block"), e.target, $("copy-block-note")));
}

const catalogue = () => ownCatalogue;

export { early, ready, resetCopies, catalogue };

