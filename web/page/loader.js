// Loading the program: pundarvell.wasm, which the page asks for in its
// head already, compiled as it streams in while pundarvell.js loads, its
// progress shown from a second branch of the same stream; every way the
// loading can fail ends in a sentence of the status line saying what
// failed. The one-file page carries the wasm inside (Module.wasmBinary)
// and fetches nothing.
import { $ } from "./dom.js";
import * as PageRuns from "./runs.js";

// build_page.js writes in the size of the built pundarvell.wasm, for the
// progress bar (a compressed transfer's own length says nothing of it).
const kWasmBytes = __PUNDARVELL_WASM_BYTES__;

let failed = false;

function fail(text) {
  if (!failed) {
    failed = true;
    $("loading").classList.add("done");
    PageRuns.status(text, true);
  }
}

// Reads one branch of the stream to its end for the progress bar.
async function showProgress(stream) {
  const reader = stream.getReader();
  let received = 0;
  try {
    for (let read = await reader.read(); !read.done; read = await reader.read()) {
      received += read.value.length;
      $("loading").value = Math.min(1, received / kWasmBytes);
    }
  } catch (error) {
    throw new Error("Загрузка pundarvell.wasm оборвалась: " + error.message);
  }
}

// The compiled module. Its type is given here, whatever the server says
// of the file: compiling from a stream takes application/wasm only.
async function compileWasm() {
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
  const [compiled, counted] = response.body.tee();
  const module = WebAssembly.compileStreaming(
    new Response(compiled, { headers: { "Content-Type": "application/wasm" } }));
  module.catch(() => {});  // a broken transfer is told by the progress's branch
  await showProgress(counted);
  return refused(module);
}

function refused(made) {
  return made.catch((error) => {
    throw new Error("Браузер отказался запустить WebAssembly: " + error.message);
  });
}

// index.html names the one-file page of its own version.
const fileAddress = () => "Эта страница открыта с диска (адрес file:), а так браузер не даёт " +
  "ей загрузить саму программу. С диска работает страница одним файлом, " +
  `${$("status").dataset.oneFile}; эту же откройте с веб-сайта.`;

// Emscripten's hook for making the instance: from the bytes the page
// carries, or else from the module compiled while it loaded.
function instantiate(module, wasm, imports, receive) {
  let made;
  if (module.wasmBinary) {
    made = refused(WebAssembly.instantiate(module.wasmBinary, imports));
  } else if (wasm) {
    made = wasm.then((compiled) => refused(WebAssembly.instantiate(compiled, imports))
      .then((instance) => ({ instance, module: compiled })));
  } else {
    fail(fileAddress());
    return {};
  }
  made.then((result) => receive(result.instance, result.module), (error) => fail(error.message));
  return {};
}

// The Module object pundarvell.js takes; `ready` runs once the program
// has started.
function load(ready) {
  if (typeof WebAssembly !== "object") {
    fail("Этот браузер не выполняет WebAssembly (он выключен или не поддерживается), " +
      "а без него программа не работает. Включите WebAssembly или откройте страницу в другом браузере.");
    // pundarvell.js stops at once, with an error of its own that the
    // status has already put in words.
    window.addEventListener("error", (event) => {
      if (event.filename && event.filename.endsWith("pundarvell.js")) {
        event.preventDefault();
      }
    });
    return {};
  }
  // A file: address cannot fetch; the one-file page need not.
  const wasm = location.protocol === "file:" ? null : compileWasm();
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

export { load };

