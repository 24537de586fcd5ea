// Loading the program: pundarvell.wasm fetched at once, while
// pundarvell.js loads, with its progress shown; every way the loading can
// fail ends in a sentence of the status line saying what failed. The
// one-file page carries the wasm inside (Module.wasmBinary) and fetches
// nothing.
"use strict";

const PageLoader = (() => {
  // build_page.js writes in the size of the built pundarvell.wasm, for the
  // progress bar (a compressed transfer's own length says nothing of it).
  const kWasmBytes = __PUNDARVELL_WASM_BYTES__;

  const $ = (id) => document.getElementById(id);
  let failed = false;

  function fail(text) {
    if (!failed) {
      failed = true;
      $("loading").classList.add("done");
      PageRuns.status(text, true);
    }
  }

  async function fetchWasm() {
    let response;
    try {
      response = await fetch("pundarvell.wasm");
    } catch (error) {
      throw new Error("Не удалось загрузить pundarvell.wasm: нет связи с сервером.");
    }
    if (!response.ok) {
      throw new Error(`Не удалось загрузить pundarvell.wasm: сервер ответил ${response.status} ` +
        `${response.statusText}.`.replace(" .", "."));
    }
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    try {
      for (let read = await reader.read(); !read.done; read = await reader.read()) {
        chunks.push(read.value);
        received += read.value.length;
        $("loading").value = Math.min(1, received / kWasmBytes);
      }
    } catch (error) {
      throw new Error("Загрузка pundarvell.wasm оборвалась: " + error.message);
    }
    const bytes = new Uint8Array(received);
    chunks.reduce((at, chunk) => { bytes.set(chunk, at); return at + chunk.length; }, 0);
    return bytes;
  }

  const kFileAddress = "Страница открыта как файл (адрес file:), и браузер не даёт ей " +
    "загрузить pundarvell.wasm. Откройте её через веб-сервер: make web-serve в исходниках или " +
    "python3 -m http.server в папке страницы, затем http://127.0.0.1:8000/";

  // Emscripten's hook for making the instance: from the bytes the page
  // carries, or else from those fetched at the start.
  function instantiate(module, wasm, imports, receive) {
    let bytes;
    if (module.wasmBinary) {
      bytes = Promise.resolve(module.wasmBinary);
    } else if (wasm) {
      bytes = wasm;
    } else {
      fail(kFileAddress);
      return {};
    }
    bytes.then((code) => WebAssembly.instantiate(code, imports).catch((error) => {
      throw new Error("Браузер отказался запустить WebAssembly: " + error.message);
    })).then((made) => receive(made.instance, made.module), (error) => fail(error.message));
    return {};
  }

  // The Module object pundarvell.js takes; `ready` runs once the program
  // has started.
  function load(ready) {
    if (typeof WebAssembly !== "object") {
      fail("Этот браузер не выполняет WebAssembly (он выключен или не поддерживается), " +
        "а без него программа не работает. Включите WebAssembly или откройте страницу в другом браузере.");
      return {};
    }
    // A file: address cannot fetch; the one-file page need not.
    const wasm = location.protocol === "file:" ? null : fetchWasm();
    if (wasm) {
      wasm.catch(() => {});
    }
    window.addEventListener("error", (event) => {
      if (event.target instanceof HTMLScriptElement && event.target.src.endsWith("/pundarvell.js")) {
        fail("Не удалось загрузить pundarvell.js: сервер его не отдал.");
      }
    }, true);
    const module = {
      onAbort: (what) => fail("Программа остановилась при запуске: " + what),
      postRun: [() => {
        $("loading").classList.add("done");
        ready();
      }],
    };
    module.instantiateWasm = (imports, receive) => instantiate(module, wasm, imports, receive);
    return module;
  }

  return { load };
})();
