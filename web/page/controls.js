// The page's controls: the command line and its two boxes, the catalogue
// to run with, "Начать заново" and the copy buttons.
"use strict";

const PageControls = (() => {
  const kNoSplash = 1;
  const kNoIntro = 2;

  const $ = (id) => document.getElementById(id);

  let ownCatalogue = null;

  async function loadCatalogue(file) {
    ownCatalogue = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    $("catalogue-name").textContent = file.name;
    PageRuns.start();
  }

  function useSample() {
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

  async function copy(text, button) {
    await navigator.clipboard.writeText(text);
    button.textContent = "Скопировано";
  }

  function ready() {
    $("args").value = new URLSearchParams(location.search).get("args") || "";
    showOptions();
    $("args").addEventListener("input", showOptions);
    $("no-splash").addEventListener("change", (e) => toggleOption(kNoSplash, "-s", e.target.checked));
    $("no-intro").addEventListener("change", (e) => toggleOption(kNoIntro, "-h", e.target.checked));
    $("restart").addEventListener("click", () => { PageRuns.start(); PageScreen.element().focus(); });
    $("sample").addEventListener("click", useSample);
    $("catalogue-file").addEventListener("change", (e) => {
      if (e.target.files.length > 0) {
        loadCatalogue(e.target.files[0]);
      }
    });
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      if (e.dataTransfer.files.length > 0) {
        loadCatalogue(e.dataTransfer.files[0]);
      }
    });
    $("copy-code").addEventListener("click", (e) => copy($("code-text").value, e.target));
    $("copy-block").addEventListener("click", (e) => copy($("code-block").textContent, e.target));
  }

  return { ready, catalogue: () => ownCatalogue };
})();
