// The page around the program: the canvas and its blinking cursor, the keys,
// the tone, the text mirror, the controls and the offers after a run. The
// program itself (pundarvell.js and .wasm) calls the functions of
// PundarvellPage from its web device; the page calls the program's
// pundarvell_* entry points through Module.ccall.
"use strict";

const PundarvellPage = (() => {
  // The VGA's cursor blinks at a sixteenth of its 70 Hz frame rate: eight
  // frames on, eight off.
  const kBlinkMs = 8000 / 70;
  const kToneVolume = 0.15;
  const kBellHertz = 800;
  const kBellSeconds = 0.2;
  const kNoSplash = 1;
  const kNoIntro = 2;
  const kRunAbandoned = -1;
  // The answers of waitUntil: the time has come, a Ctrl-C came, the run is dropped.
  const kWaitDone = 0;
  const kWaitBroken = 1;
  // The answers of pundarvell_key.
  const kNoKey = 0;
  const kKeyTyped = 1;
  const kCtrlBreakTyped = 2;

  const $ = (id) => document.getElementById(id);
  let canvas, context, mirrorElement;

  // The program's picture of the screen, for restoring what the cursor covered.
  let image = null;
  let cursorState = null;
  let cursorDrawn = false;
  let blinkTimer = null;

  let keyWaiter = null;
  let waitWaiter = null;
  let abandoned = false;
  let running = null;
  let ownCatalogue = null;

  let audio = null;
  let tone = null;

  // Calls one of the program's plain (never waiting) entry points. Not
  // through ccall: while a run is suspended in a wait, ccall would take the
  // call for part of that run and hand back a promise.
  function call(name, returnsText, ...values) {
    const texts = [];
    const passed = values.map((value) => {
      if (typeof value !== "string") {
        return value;
      }
      const size = Module.lengthBytesUTF8(value) + 1;
      const pointer = Module._malloc(size);
      Module.stringToUTF8(value, pointer, size);
      texts.push(pointer);
      return pointer;
    });
    try {
      const result = Module["_" + name](...passed);
      return returnsText ? Module.UTF8ToString(result) : result;
    } finally {
      texts.forEach((pointer) => Module._free(pointer));
    }
  }

  // ---- the screen

  function putImage(x, y, w, h) {
    const pixels = new Uint8ClampedArray(
      Module.HEAPU8.buffer, image.pointer, image.width * image.height * 4);
    context.putImageData(new ImageData(pixels, image.width, image.height), 0, 0, x, y, w, h);
  }

  function paintCursor(on) {
    const c = cursorState;
    if (on) {
      context.fillStyle = c.colour;
      context.fillRect(c.x, c.y, c.w, c.h);
    } else {
      putImage(c.x, c.y, c.w, c.h);
    }
    cursorDrawn = on;
    canvas.dataset.cursor = on ? "on" : "off";
  }

  function blink() {
    paintCursor(!cursorDrawn);
  }

  function draw(pointer, width, height, x, y, w, h) {
    image = { pointer, width, height };
    putImage(x, y, w, h);
    if (cursorDrawn) {
      paintCursor(true);
    }
  }

  function cursor(x, y, w, h, colour, visible) {
    const next = { x, y, w, h, colour, visible };
    if (cursorState && JSON.stringify(cursorState) === JSON.stringify(next)) {
      return;
    }
    const wasBlinking = cursorState && cursorState.visible;
    if (cursorDrawn) {
      paintCursor(false);
    }
    cursorState = next;
    if (!visible) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      canvas.dataset.cursor = "hidden";
      return;
    }
    if (!wasBlinking) {
      blinkTimer = setInterval(blink, kBlinkMs);
    }
    paintCursor(true);
  }

  function mirror(text) {
    if (mirrorElement.textContent !== text) {
      mirrorElement.textContent = text;
    }
  }

  // Whole device pixels per screen pixel, as large as the window allows:
  // the picture stays crisp.
  function fitScreen() {
    const box = $("screen-box");
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(box.clientWidth * ratio / canvas.width,
      (window.innerHeight - 8) * ratio / canvas.height);
    const scale = Math.max(1, Math.floor(room));
    canvas.style.width = (canvas.width * scale / ratio) + "px";
    canvas.style.height = (canvas.height * scale / ratio) + "px";
  }

  // ---- keys and waits

  // Typed keys wait in the program's own 15-key buffer (as on the PC); the
  // page only wakes the program when one comes. Pasted text is typed in
  // character by character as the program takes them, so that the buffer's
  // bound does not cut it.
  const pasted = [];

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
    while (pasted.length > 0 && call("pundarvell_key_room", false) > 0) {
      type(pasted.shift(), "", false, false);
    }
  }

  function typeText(text) {
    pasted.push(...text);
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

  function isFormField(target) {
    return target !== $("typing") && target instanceof HTMLElement &&
      target.matches("input, textarea, select, button, a");
  }

  function onKeyDown(event) {
    startAudio();
    if (isFormField(event.target) || !running) {
      return;
    }
    // Ctrl-V stays the browser's paste, which arrives as typed characters.
    if ((event.ctrlKey || event.metaKey) && event.code === "KeyV") {
      return;
    }
    // F5 still reloads the page.
    if (type(event.key, event.code, event.ctrlKey, event.altKey) && event.key !== "F5") {
      event.preventDefault();
    }
  }

  function onPaste(event) {
    if (isFormField(event.target) || !running) {
      return;
    }
    event.preventDefault();
    typeText(event.clipboardData.getData("text"));
  }

  // The on-screen keyboard types into a hidden field; its text becomes keys.
  function onTypingInput(event) {
    typeText(event.target.value);
    event.target.value = "";
  }

  function onKeyBar(event) {
    const button = event.target.closest("button[data-key]");
    if (!button) {
      return;
    }
    startAudio();
    type(button.dataset.key, "", false, false);
  }

  // A tap on the screen brings up the on-screen keyboard: the hidden field
  // takes the focus once the tap's own focusing of the canvas is over.
  let lastPointer = "mouse";

  function onScreenPointer(event) {
    startAudio();
    lastPointer = event.pointerType;
  }

  function onScreenClick() {
    (lastPointer === "touch" ? $("typing") : canvas).focus();
  }

  // ---- the tone

  // Browsers let a page sound only after a key or a click.
  function startAudio() {
    if (!audio) {
      audio = new AudioContext();
    }
    if (audio.state === "suspended") {
      audio.resume();
    }
  }

  function square(hertz) {
    if (!audio) {
      audio = new AudioContext();
    }
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = hertz;
    gain.gain.value = kToneVolume;
    oscillator.connect(gain);
    gain.connect(audio.destination);
    oscillator.start();
    return oscillator;
  }

  function toneOn(hertz) {
    toneOff();
    tone = square(hertz);
  }

  function toneOff() {
    if (tone) {
      tone.stop();
      tone = null;
    }
  }

  function bell() {
    square(kBellHertz).stop(audio.currentTime + kBellSeconds);
  }

  // ---- runs

  function status(text) {
    $("status").textContent = text;
  }

  async function startRun() {
    if (running) {
      abandoned = true;
      if (keyWaiter) {
        keyWaiter(kRunAbandoned);
        keyWaiter = null;
      }
      if (waitWaiter) {
        waitWaiter(kRunAbandoned);
      }
      await running;
    }
    abandoned = false;
    pasted.length = 0;
    toneOff();
    $("offers").hidden = true;
    call("pundarvell_prepare", false, ownCatalogue ? 0 : 1);
    if (ownCatalogue) {
      Module.FS.writeFile("/run/geek_in.dat", ownCatalogue.bytes);
    }
    const args = $("args").value;
    status("Идёт опрос" + (ownCatalogue ? " по каталогу " + ownCatalogue.name : "") + ".");
    const run = Module.ccall("pundarvell_run", "number", ["string"], [args], { async: true });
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
    $("offers").hidden = false;
  }

  async function loadCatalogue(file) {
    ownCatalogue = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    $("catalogue-name").textContent = file.name;
    startRun();
  }

  function useSample() {
    ownCatalogue = null;
    $("catalogue-name").textContent = "из комплекта";
    $("catalogue-file").value = "";
    startRun();
  }

  // ---- the options

  function optionFlags(words) {
    return call("pundarvell_options", false, words);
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
    canvas = $("screen");
    context = canvas.getContext("2d");
    mirrorElement = $("mirror");
    canvas.dataset.cursor = "hidden";
    $("args").value = new URLSearchParams(location.search).get("args") || "";
    showOptions();
    $("args").addEventListener("input", showOptions);
    $("no-splash").addEventListener("change", (e) => toggleOption(kNoSplash, "-s", e.target.checked));
    $("no-intro").addEventListener("change", (e) => toggleOption(kNoIntro, "-h", e.target.checked));
    $("restart").addEventListener("click", () => { startRun(); canvas.focus(); });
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
    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("paste", onPaste);
    $("typing").addEventListener("input", onTypingInput);
    $("keybar").addEventListener("click", onKeyBar);
    canvas.addEventListener("pointerdown", onScreenPointer);
    canvas.addEventListener("click", onScreenClick);
    window.addEventListener("resize", fitScreen);
    fitScreen();
    canvas.focus();
    startRun();
  }

  return {
    draw, cursor, mirror, awaitKey, waitUntil, toneOn, toneOff, bell, ready,
    // For the browser tests: whether the program waits for a key that has
    // not come, and how many typed keys it has not read yet.
    idle: () => keyWaiter !== null,
    pendingKeys: () => call("pundarvell_keys_waiting", false) + pasted.length,
    running: () => running !== null,
  };
})();

var Module = {
  postRun: [PundarvellPage.ready],
};
