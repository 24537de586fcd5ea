// Codes read back: under the block, each token of the code the run wrote;
// in "Прочитать чужой код", each token of a pasted code or block. Both come
// from the program's own reading (pundarvell_read_code), against the
// catalogue of the run folder, the one the run used.
"use strict";

const PageReading = (() => {
  const $ = (id) => document.getElementById(id);

  // A NUL would end the text on its way into the program: it stays in as
  // the replacement character, so the token that holds it reads unknown.
  function readingOf(text) {
    try {
      return JSON.parse(PageProgram.call("pundarvell_read_code", true, text.replace(/\0/g, "\ufffd")));
    } catch (error) {
      return null;
    }
  }

  // A list of the tokens, each with its reading lines; an unknown token is
  // marked as such, in words and by its class.
  function show(list, text) {
    const tokens = readingOf(text);
    list.replaceChildren();
    if (tokens === null) {
      const item = document.createElement("li");
      item.textContent = "Программа ещё не загрузилась: код прочитать нечем.";
      list.append(item);
      return;
    }
    for (const token of tokens) {
      const item = document.createElement("li");
      item.className = token.known ? "token" : "token unknown";
      const code = document.createElement("code");
      code.textContent = token.token;
      item.append(code);
      for (const [level, line] of token.lines) {
        const reading = document.createElement("span");
        reading.className = "reading level-" + level;
        reading.textContent = line;
        item.append(reading);
      }
      list.append(item);
    }
  }

  function showResult(blockText) {
    show($("code-reading"), blockText);
  }

  function readForeign() {
    show($("foreign-reading"), $("foreign-code").value);
  }

  function ready() {
    $("read-code").addEventListener("click", readForeign);
  }

  return { ready, showResult, readForeign };
})();
