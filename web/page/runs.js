// The runs of the program: starting one (a fresh one drops the run in
// progress), the status line, and the offers of the result after a run.
"use strict";

const PageRuns = (() => {
  const kRunAbandoned = -1;

  const $ = (id) => document.getElementById(id);
  const call = PageProgram.call;

  let running = null;

  function status(text) {
    $("status").textContent = text;
  }

  async function start() {
    if (running) {
      PageKeys.abandon();
      await running;
    }
    PageKeys.reset();
    PageTone.off();
    $("offers").hidden = true;
    const catalogue = PageControls.catalogue();
    call("pundarvell_prepare", false, catalogue ? 0 : 1);
    if (catalogue) {
      Module.FS.writeFile("/run/geek_in.dat", catalogue.bytes);
    }
    const args = $("args").value;
    status("Идёт опрос" + (catalogue ? " по каталогу " + catalogue.name : "") + ".");
    const run = PageProgram.run(args);
    running = run;
    const exitCode = await run;
    running = null;
    if (exitCode !== kRunAbandoned) {
      status("Программа завершилась с кодом " + exitCode + ".");
      offer(args);
    }
  }

  function offer(args) {
    const path = call("pundarvell_result_name", true, args);
    if (!path) {
      return;
    }
    const name = path.slice(path.lastIndexOf("/") + 1);
    const link = $("download");
    URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([Module.FS.readFile(path)],
      { type: "application/octet-stream" }));
    link.download = name;
    link.textContent = "Скачать " + name;
    $("copy-code").textContent = "Копировать";
    $("copy-block").textContent = "Копировать";
    $("code-text").value = call("pundarvell_result_text", true, args);
    $("code-block").textContent = call("pundarvell_code_block", true, args);
    PageReading.showResult($("code-block").textContent);
    $("offers").hidden = false;
  }

  return { start, running: () => running !== null };
})();
