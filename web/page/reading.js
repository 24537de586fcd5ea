// Codes read back: under the block, each token of the code the run wrote
// (its result file, read by the run's catalogue first); in "Прочитать
// чужой код", each token of a pasted code, block or signature (read by
// Geek Code 3.12 first). Both readings are the program's own
// (pundarvell_read_code, pundarvell_read_result_file): the JSON that the
// catalogue tool's explain --json prints.
import { $ } from "./dom.js";
import { PageProgram } from "./program.js";

// A code is a few hundred characters and a whole mail a few thousand:
// past this the paste is cut, with a sentence that says so.
const kMaxPasted = 2 * 1024 * 1024;
// The tokens listed; the reader counts the rest without reading them.
const kMaxShown = 2000;

// A NUL would end the text on its way into the program, and a lone
// surrogate would take the character after it along: both stay in as the
// replacement character, so the token that holds it reads unknown.
function wellFormed(text) {
  return text.replace(/\0|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
    "\ufffd");
}

function readingOf(name, argument) {
  if (typeof Module === "undefined" || typeof Module["_" + name] !== "function") {
    return { failure: "Программа ещё не загрузилась: код прочитать нечем." };
  }
  try {
    return JSON.parse(PageProgram.call(name, true, argument, kMaxShown));
  } catch (error) {
    return { failure: "Код прочитать не удалось: " + error.message };
  }
}

function item(className, text) {
  const entry = document.createElement("li");
  entry.className = className;
  entry.textContent = text;
  return entry;
}

// A token with its reading lines; an unknown one is marked as such, in
// words and by its class.
function tokenItem(token) {
  const entry = document.createElement("li");
  entry.className = token.known ? "token" : "token unknown";
  const code = document.createElement("code");
  code.textContent = token.word;
  entry.append(code);
  for (const [level, line] of token.lines) {
    const reading = document.createElement("span");
    reading.className = "reading level-" + level;
    reading.textContent = line;
    entry.append(reading);
  }
  return entry;
}

// The tokens, then what the reader noticed and set aside, so that no word
// of the text goes without a word.
function show(list, reading, cut) {
  list.replaceChildren();
  if (reading.failure) {
    list.append(item("note", reading.failure));
    return;
  }
  if (cut) {
    list.append(item("note", `Текст длиннее ${kMaxPasted.toLocaleString("ru")} знаков: прочитано только его начало.`));
  }
  for (const token of reading.tokens) {
    list.append(tokenItem(token));
  }
  if (reading.unread > 0) {
    list.append(item("note", `Показаны первые ${reading.tokens.length} частей кода; ещё ${reading.unread.toLocaleString("ru")} не прочитаны.`));
  }
  for (const note of reading.notes) {
    list.append(item("note", note));
  }
  if (!reading.result_file && reading.skipped.length > 0) {
    list.append(item("note skipped", "Пропущено как рамка, подпись или метка: " + reading.skipped.join(" · ")));
  }
}

function showResult(resultPath) {
  show($("code-reading"), readingOf("pundarvell_read_result_file", resultPath), false);
}

function readForeign() {
  const text = $("foreign-code").value;
  const cut = text.length > kMaxPasted;
  show($("foreign-reading"), readingOf("pundarvell_read_code", wellFormed(cut ? text.slice(0, kMaxPasted) : text)), cut);
}

function ready() {
  $("read-code").addEventListener("click", readForeign);
}

export { ready, showResult, readForeign };

