// The page around the program in headless Chromium, one case per run:
//
//   node page_test.js loading|failures|keyboard|skip|copying|end|download|confirmations|body_keys|
//                     no_audio|on_screen_keyboard|sizes|axe|long_paste|big_catalogue|restarts
//
// What a person meets before, beside and after the program: the first text
// on a slow link, the failures in words, the keyboard that is never
// trapped, the end, the window sizes, the accessibility rules (axe-core),
// and the hostile inputs (a huge paste, a huge catalogue, restarts in a
// burst). The environment is browser_test.js's (tests/CMakeLists.txt).
"use strict";

const fs = require("fs");
const path = require("path");
const { serve, press, slowLinkPage } = require("../../tools/browser/page_host.js");
const {
  check, scratchFolder, openPage, typeKeys, settle, mirrorText, statusText, leavingAsks, runCase,
  kWebBuild,
} = require("./browser_session.js");

const kFailureMs = 5000;

const activeId = (page) => page.evaluate(() => document.activeElement.id);
const nameRow = async (session) => (await mirrorText(session)).split("\n")[1];

function noPageErrors(session) {
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

// Answers the page's confirmations in turn, true for OK; returns the
// questions asked, in order.
function answerDialogs(page, answers) {
  const asked = [];
  page.on("dialog", async (dialog) => {
    asked.push(dialog.message());
    await (answers.shift() ? dialog.accept() : dialog.dismiss());
  });
  return asked;
}

// Opens the page as a person does, without waiting for the program.
// With `policy`, index.html comes with that Content-Security-Policy header.
async function openRaw(browser, url, prepare, policy) {
  const page = await browser.newPage();
  if (prepare) {
    await page.evaluateOnNewDocument(prepare);
  }
  if (policy) {
    await page.setRequestInterception(true);
    page.on("request", (request) => {
      if (!request.url().includes("/index.html")) {
        request.continue();
        return;
      }
      request.respond({ status: 200, body: fs.readFileSync(path.join(kWebBuild, "index.html")),
        headers: { "Content-Type": "text/html; charset=utf-8", "Content-Security-Policy": policy } });
    });
  }
  await page.goto(url, { waitUntil: "domcontentloaded" });
  return { page };
}

const pageUrl = (server, args = "") =>
  `http://127.0.0.1:${server.address().port}/index.html${args ? "?args=" + encodeURIComponent(args) : ""}`;

// Keeps the moments the page paints first and the program's bytes end.
function recordLoading() {
  window.loading = { firstPaint: null, wasmEnd: null, progress: [] };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name === "first-contentful-paint") {
        window.loading.firstPaint = entry.startTime;
      }
    }
  }).observe({ type: "paint", buffered: true });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name.endsWith("/pundarvell.wasm")) {
        window.loading.wasmEnd = entry.responseEnd;
      }
    }
  }).observe({ type: "resource", buffered: true });
  document.addEventListener("DOMContentLoaded", () => {
    window.loading.statusAtStart = document.getElementById("status").textContent;
    const bar = document.getElementById("loading");
    const watch = () => {
      window.loading.progress.push(bar.value);
      if (!bar.classList.contains("done")) {
        setTimeout(watch, 50);
      }
    };
    watch();
  });
}

// On a slow link the heading, the keys and "Загрузка…" come first, long
// before the program's bytes have arrived; the bar shows their progress.
async function loading(browser, server) {
  const page = await slowLinkPage(browser, recordLoading);
  await page.goto(pageUrl(server, "-s -h"), { waitUntil: "domcontentloaded", timeout: 60000 });
  const text = await page.$eval("header", (element) => element.innerText);
  // What a Geek Code is, what the program does, which keys work: in words,
  // without the command line's options.
  for (const words of ["Pundarvell", "Geek Code", "подпись", "о себе", "↑", "↓", "Пробел", "Enter", "ESC", "Сразу к вопросам"]) {
    check(text.includes(words), `the first text does not hold "${words}":\n${text}`);
  }
  await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.running(),
    { timeout: 60000 });
  const { firstPaint, wasmEnd, progress, statusAtStart } = await page.evaluate(() => window.loading);
  console.log(`first text ${firstPaint.toFixed(0)} ms, pundarvell.wasm in ${wasmEnd.toFixed(0)} ms`);
  check(statusAtStart === "Загрузка…", `the status at the start reads "${statusAtStart}"`);
  check(firstPaint < wasmEnd, "the first text came no earlier than the program");
  check(progress.some((value) => value > 0 && value < 1), "the loading bar never showed a part loaded");
}

// Every way the loading fails ends in its sentence, within seconds.
async function failures(browser, server) {
  const without = (name) => {
    const folder = scratchFolder();
    for (const file of fs.readdirSync(kWebBuild).filter((f) => f !== name && !fs.statSync(path.join(kWebBuild, f)).isDirectory())) {
      fs.copyFileSync(path.join(kWebBuild, file), path.join(folder, file));
    }
    return folder;
  };
  const cases = [
    { name: "no pundarvell.wasm", folder: without("pundarvell.wasm"),
      says: "Не удалось загрузить pundarvell.wasm: сервер ответил 404" },
    { name: "no pundarvell.js", folder: without("pundarvell.js"), says: "Не удалось загрузить pundarvell.js" },
    { name: "no WebAssembly", folder: kWebBuild, prepare: () => { delete window.WebAssembly; },
      says: "не выполняет WebAssembly", alone: true },
    { name: "WebAssembly refused by the page's policy", folder: kWebBuild, policy: "script-src 'self'",
      says: "Браузер отказался запустить WebAssembly:" },
    { name: "a file: address", file: true,
      says: `открыта с диска (адрес file:), а так браузер не даёт ей загрузить саму программу. ` +
        `С диска работает страница одним файлом, ${path.basename(process.env.PUNDARVELL_ONE_FILE_PAGE)};` },
  ];
  for (const test of cases) {
    let url;
    let own = null;
    if (test.file) {
      url = "file://" + path.join(kWebBuild, "index.html");
    } else {
      own = await serve(test.folder);
      url = pageUrl(own);
    }
    const { page } = await openRaw(browser, url, test.prepare, test.policy);
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    try {
      await page.waitForFunction((words) => document.getElementById("status").textContent.includes(words),
        { timeout: kFailureMs }, test.says);
    } catch (error) {
      throw new Error(`${test.name}: the status reads "${await statusText(page)}", not "${test.says}…"`);
    }
    const line = await statusText(page);
    console.log(`${test.name}: ${line}`);
    const colour = await page.$eval("#status", (element) => getComputedStyle(element).color);
    check(colour === "rgb(255, 85, 85)", `${test.name}: the failure reads in ${colour}`);
    // Where the page has said why, nothing else is thrown beside it.
    check(!test.alone || errors.length === 0, `${test.name}: the page threw ${errors.join("; ")}`);
    await page.close();
    if (own) {
      own.close();
    }
  }
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(pageUrl(server));
  const text = await page.evaluate(() => document.body.innerText);
  check(text.includes("Программе нужен JavaScript") && !text.includes("Загрузка…"),
    `with JavaScript off the page reads:\n${text}`);
  // No control is left that would do nothing.
  const controls = await page.$$eval("button, input, textarea, canvas, a",
    (elements) => elements.filter((element) => element.getClientRects().length > 0).map((element) => element.id || element.textContent));
  check(controls.length === 0, `with JavaScript off the page shows ${controls.join(", ")}`);
}

// Tab leaves the running screen for the first control and Shift-Tab comes
// back, the run untouched; after a control is used, Enter and Space reach
// the program, not the control; the screen's focus can be seen.
async function keyboard(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  await settle(session, false);
  check(await activeId(page) === "screen", "the screen does not have the focus at the start");
  const ring = await page.$eval("#screen", (canvas) => getComputedStyle(canvas).outlineStyle);
  check(ring !== "none", "the focused screen shows no focus ring");
  // A screen reader leaves its browse mode for an application, so the
  // arrows reach the program. Its name is short, as a screen reader says it
  // again each time the focus comes back; its description says the keys.
  const node = await page.accessibility.snapshot({ root: await page.$("#screen") });
  check(node.role === "application" && node.name.length <= 20 &&
    ["Стрелки", "пробел", "Enter", "Escape", "F2", "Tab"].every((k) => (node.description || "").includes(k)),
  `the screen is a "${node.role}" named "${node.name}", described "${node.description}"`);
  const before = await mirrorText(session);
  await page.keyboard.press("Tab");
  const first = await page.evaluate(() => {
    const element = document.activeElement;
    return { id: element.id, control: element.matches("button, input, a, textarea") };
  });
  check(first.control && first.id !== "typing", `Tab from the screen went to "${first.id}"`);
  await page.keyboard.down("Shift");
  await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
  check(await activeId(page) === "screen", `Shift-Tab went to "${await activeId(page)}"`);
  await settle(session, false);
  check(await mirrorText(session) === before && await page.evaluate(() => PundarvellPage.pendingKeys()) === 0,
    "Tab and Shift-Tab reached the program");

  await typeKeys(session, ["A"]);
  await page.click("#no-splash");
  check(await page.$eval("#no-splash", (box) => !box.checked), "the click did not clear the box");
  await typeKeys(session, [" ", "B"]);
  await settle(session, false);
  check((await nameRow(session)).endsWith(": A B"), `the name row reads "${await nameRow(session)}"`);
  check(await page.$eval("#no-splash", (box) => !box.checked), "Space after the click toggled the box");
  await page.click("#no-splash");
  const greeting = await mirrorText(session);
  await typeKeys(session, ["Enter"]);
  await settle(session, false);
  check(await mirrorText(session) !== greeting, "Enter after a control did not reach the program");
  noPageErrors(session);
}

// "Сразу к вопросам" while the title types itself starts a run at the name
// prompt and ticks the two boxes; once the run has answers it leaves the
// run alone, the options kept for the next one.
async function skip(browser, server) {
  const session = await openPage(browser, server, []);
  const { page } = session;
  await page.click("#skip");
  await settle(session, false);
  check((await nameRow(session)).includes("едставьтесь, пожалуйста"),
    `after the click the screen reads:\n${await mirrorText(session)}`);
  const options = () => page.evaluate(() => [document.getElementById("args").value,
    document.getElementById("no-splash").checked, document.getElementById("no-intro").checked].join(" "));
  check(await options() === "-s -h true true", `the options read "${await options()}"`);
  check(await activeId(page) === "screen", `the focus is on "${await activeId(page)}"`);
  await typeKeys(session, ["Я", "Enter", "Enter"]);
  await settle(session, false);
  const list = await mirrorText(session);
  await page.click("#skip");
  await settle(session, false);
  check(await mirrorText(session) === list, `a click with answers given started again:\n${await mirrorText(session)}`);
  check(await options() === "-s -h true true", `the options read "${await options()}"`);
  noPageErrors(session);
}

// Ctrl-C with text selected on the page copies it and the run goes on;
// without a selection it is the program's, and ends the run.
async function copying(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page, cdp } = session;
  await settle(session, false);
  await page.evaluate(() => {
    window.copied = null;
    document.addEventListener("copy", () => { window.copied = String(document.getSelection()); });
    document.getSelection().selectAllChildren(document.querySelector("h1"));
    document.getElementById("screen").focus();
  });
  const ctrlC = async () => {
    await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Control", code: "ControlLeft",
      windowsVirtualKeyCode: 17, modifiers: 2 });
    await cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "c", code: "KeyC",
      windowsVirtualKeyCode: 67, modifiers: 2, commands: ["copy"] });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: "c", code: "KeyC", windowsVirtualKeyCode: 67, modifiers: 2 });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Control", code: "ControlLeft", windowsVirtualKeyCode: 17 });
  };
  await ctrlC();
  const heading = await page.$eval("h1", (element) => element.textContent);
  await page.waitForFunction(() => window.copied !== null, { timeout: 5000 });
  check(await page.evaluate(() => window.copied) === heading, "Ctrl-C did not copy the selected heading");
  await settle(session, false);
  check(await page.evaluate(() => PundarvellPage.running()) && !(await mirrorText(session)).includes("^C"),
    "Ctrl-C with a selection reached the program");
  await page.evaluate(() => document.getSelection().removeAllRanges());
  await ctrlC();
  await settle(session, true);
  const line = await statusText(page);
  check(line.startsWith("Опрос прерван клавишами Ctrl-C."), `after Ctrl-C the status reads "${line}"`);
  noPageErrors(session);
}

// A run ended with ESC in the professions list, on a full-HD screen: the
// guard against leaving is armed only once there are answers; at the end
// the status says what happened, the result (no empty block) is in view
// and has the focus, and Enter starts again. Where the browser gives no
// clipboard, copying selects the text and says so.
async function end(browser, server) {
  const noClipboard = () => Object.defineProperty(navigator, "clipboard", { value: undefined });
  const session = await openPage(browser, server, ["-s", "-h"], noClipboard, null, { width: 1920, height: 1080 });
  const { page } = session;
  const endWithEsc = async () => {
    await settle(session, false);
    check(!await leavingAsks(page), "leaving asks before the first answer");
    await typeKeys(session, ["T", "Enter", "Enter"]);
    await settle(session, false);
    check(await leavingAsks(page), "leaving mid-run with answers does not ask");
    await typeKeys(session, ["Escape"]);
    await settle(session, true);
  };
  await endWithEsc();
  check(!await leavingAsks(page), "leaving after the end asks");
  const line = await statusText(page);
  check(line === "Опрос прерван клавишей ESC: в geek.res только начало кода. " +
    "Enter на экране или «Начать заново» — новый опрос.", `the status reads "${line}"`);
  const shown = await page.evaluate(() => {
    const offers = document.getElementById("offers");
    const box = offers.getBoundingClientRect();
    return { focused: document.activeElement === offers, top: box.top, bottom: box.bottom, height: innerHeight,
      block: !document.getElementById("block-offer").hidden, text: document.getElementById("code-text").value };
  });
  check(shown.focused, "the result does not have the focus");
  check(shown.top >= 0 && shown.top < shown.height, `the result starts at y = ${shown.top}, outside the window`);
  check(!shown.block, "an empty Geek Code block is offered");
  check(shown.text.includes("Автоp кода: T"), `the code's text reads "${shown.text}"`);
  // Beside the screen, the file's lines wrap in their box, not scroll.
  const area = await page.$eval("#code-text", (text) => ({ scroll: text.scrollWidth, client: text.clientWidth }));
  check(area.scroll <= area.client, `the file's text is ${area.scroll} px wide in a box of ${area.client}`);

  // Enter on the result is no new run; on the screen it is, once the user
  // agrees to drop a result not yet downloaded nor copied.
  const asked = answerDialogs(page, [false, true]);
  await page.keyboard.press("Enter");
  await page.focus("#screen");
  await page.keyboard.press("Enter");
  check(!await page.evaluate(() => PundarvellPage.running()) && asked.length === 1,
    `Enter after the end started a run, or asked ${JSON.stringify(asked)}`);
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => PundarvellPage.running() && PundarvellPage.idle());
  check(asked.length === 2 && asked[1].includes("не скачан"), `the page asked ${JSON.stringify(asked)}`);
  check((await nameRow(session)).includes("едставьтесь, пожалуйста"), `Enter after the end did not start again: "${await nameRow(session)}"`);
  check(await activeId(page) === "screen", "the fresh run's screen does not have the focus");

  await endWithEsc();
  await page.click("#copy-code");
  const copied = await page.evaluate(() => {
    const area = document.getElementById("code-text");
    return { note: document.getElementById("copy-code-note").textContent,
      selected: area.value.slice(area.selectionStart, area.selectionEnd), whole: area.value };
  });
  check(copied.note.includes("текст выделен") && copied.selected === copied.whole,
    `without a clipboard the copy says "${copied.note}" and selects "${copied.selected}"`);
  noPageErrors(session);
}

// The files the browser has downloaded into the folder, once there are any.
async function downloaded(folder) {
  const started = Date.now();
  for (;;) {
    const files = fs.readdirSync(folder).filter((name) => !name.endsWith(".crdownload"));
    if (files.length > 0 || Date.now() - started > kFailureMs) {
      return files;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The result downloaded by the keyboard keeps the focus: the next Enter
// downloads it again and starts no run, so the result and geek.res stay as
// they were; once it is downloaded, Enter on the screen starts afresh
// without asking.
async function download(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page, cdp } = session;
  const folder = scratchFolder();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  const asked = answerDialogs(page, []);
  await settle(session, false);
  await typeKeys(session, ["T", "Enter", "Enter", "Escape"]);
  await settle(session, true);
  const result = () => page.evaluate(() => ({ file: Array.from(Module.FS.readFile("/run/geek.res")).join(),
    text: document.getElementById("code-text").value, shown: !document.getElementById("offers").hidden }));
  const before = await result();
  for (let tab = 0; tab < 3 && await activeId(page) !== "download"; ++tab) {
    await page.keyboard.press("Tab");
  }
  check(await activeId(page) === "download", `Tab from the result went to "${await activeId(page)}"`);
  await page.keyboard.press("Enter");
  await page.keyboard.press("Enter");
  await downloaded(folder);
  const after = await result();
  check(!await page.evaluate(() => PundarvellPage.running()) && JSON.stringify(after) === JSON.stringify(before),
    "Enter after the download started a run or changed the result");
  check(await activeId(page) === "download", `after the download the focus is on "${await activeId(page)}"`);
  const saved = await downloaded(folder);
  check(saved.length > 0 && Array.from(fs.readFileSync(path.join(folder, saved[0]))).join() === before.file,
    `the download gave ${JSON.stringify(saved)}, not the run's geek.res`);
  await page.focus("#screen");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => PundarvellPage.running() && PundarvellPage.idle());
  check(asked.length === 0, `a downloaded result was asked about: ${JSON.stringify(asked)}`);
  noPageErrors(session);
}

// A run with answers is dropped only once the user agrees: Enter in the
// command line's field and "Начать заново" ask first, and so does the
// program's Ctrl-C, which ends it.
async function confirmations(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  const asked = answerDialogs(page, [false, false, false, true]);
  await settle(session, false);
  await typeKeys(session, ["T", "Enter", "Enter"]);
  await settle(session, false);
  const list = await mirrorText(session);
  await page.focus("#args");
  await page.keyboard.press("Enter");
  await page.click("#restart");
  await page.focus("#screen");
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Control");
  await settle(session, false);
  check(await page.evaluate(() => PundarvellPage.running()) && await mirrorText(session) === list,
    `a run with answers was dropped without asking:\n${await mirrorText(session)}`);
  check(asked.length === 3 && asked.every((question) => question.includes("?")),
    `the page asked ${JSON.stringify(asked)}`);
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Control");
  await settle(session, true);
  check((await statusText(page)).startsWith("Опрос прерван клавишами Ctrl-C."), `the status reads "${await statusText(page)}"`);
  noPageErrors(session);
}

// Keys reach the program only where the screen has the focus: Space on the
// page's text types nothing and PageDown there is the browser's.
async function body_keys(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"], null, null, { width: 800, height: 500 });
  const { page } = session;
  await settle(session, false);
  await typeKeys(session, ["A"]);
  await settle(session, false);
  await page.evaluate(() => {
    window.kept = [];
    window.addEventListener("keydown", (event) => window.kept.push(`${event.key} ${event.defaultPrevented}`));
  });
  await page.click("header p");
  check(await activeId(page) !== "screen", "a click on the page's text left the focus on the screen");
  await page.keyboard.press("Space");
  await page.keyboard.press("B");
  await page.keyboard.press("PageDown");
  await settle(session, false);
  check((await nameRow(session)).endsWith(": A"), `keys on the page's text reached the program: "${await nameRow(session)}"`);
  const kept = await page.evaluate(() => window.kept);
  check(JSON.stringify(kept) === JSON.stringify(["  false", "B false", "PageDown false"]),
    `the page took keys from the browser: ${kept.join(", ")}`);
  noPageErrors(session);
}

// Without Web Audio (missing, or refused by a privacy setting) the keys are
// typed all the same and a refused tick is silent.
async function no_audio(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"],
    () => { delete window.AudioContext; delete window.webkitAudioContext; });
  const { page } = session;
  await settle(session, false);
  await typeKeys(session, ["Я"]);
  await settle(session, false);
  check((await nameRow(session)).endsWith(": Я"), `without Web Audio the name row reads "${await nameRow(session)}"`);
  // The professions as they are, the age, then a second value refused in
  // the first category list with the tone.
  await typeKeys(session, ["Enter", "Enter", "Enter", "3", "0", "Enter", " ", "ArrowDown", " ", "ArrowUp"]);
  await settle(session, false);
  check((await mirrorText(session)).split("\n").some((row) => row.startsWith(">")),
    `the list did not take its keys:\n${await mirrorText(session)}`);
  noPageErrors(session);
}

// The on-screen keyboard's field: keyboards that type letter by letter,
// that compose a word and commit it, that autocorrect the composition, and
// deletions; each gives the name row its own text.
async function on_screen_keyboard(browser, server) {
  const compose = (cdp, steps) => steps.reduce((done, text) => done.then(() =>
    cdp.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length })),
  Promise.resolve());
  const cases = [
    { what: "letters one by one", name: ": Вася",
      input: async ({ cdp }) => { for (const c of "Вася") await cdp.send("Input.insertText", { text: c }); } },
    { what: "a composition, then its commit", name: ": Вася",
      input: async ({ cdp }) => {
        await compose(cdp, ["В", "Ва", "Вас", "Вася"]);
        await cdp.send("Input.insertText", { text: "Вася" });
      } },
    { what: "a composition that autocorrect replaces", name: ": Вася Пупкин",
      input: async ({ cdp }) => {
        await compose(cdp, ["В", "Ва", "Вач", "Вачя"]);
        await cdp.send("Input.insertText", { text: "Вася " });
        await compose(cdp, ["П", "Пу", "Пуп"]);
        await cdp.send("Input.insertText", { text: "Пупкин" });
      } },
    { what: "deletions", name: ": Ва",
      input: async ({ cdp, page }) => {
        await cdp.send("Input.insertText", { text: "Вася" });
        await page.$eval("#typing", (field) => {
          for (let i = 0; i < 2; ++i) {
            field.dispatchEvent(new InputEvent("input", { inputType: "deleteContentBackward", bubbles: true }));
          }
        });
      } },
  ];
  for (const test of cases) {
    const session = await openPage(browser, server, ["-s", "-h"], null, null,
      { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await settle(session, false);
    await session.page.tap("#screen");
    await session.page.waitForFunction(() => document.activeElement.id === "typing", { timeout: 5000 });
    await test.input(session);
    await session.page.waitForFunction(() => PundarvellPage.pendingKeys() === 0 && PundarvellPage.idle());
    const row = await nameRow(session);
    check(row.endsWith(test.name) && row.indexOf(":") === row.length - test.name.length,
      `${test.what}: the name row reads "${row}", not "…${test.name}"`);
    noPageErrors(session);
    await session.page.close();
  }
}

// Every move of the page's layout since its start that no input caused
// (those count as its layout shift), and what moved.
const layoutShift = (page) => page.evaluate(() => new Promise((resolve) => {
  new PerformanceObserver((list) => resolve(list.getEntries().filter((e) => !e.hadRecentInput).map((e) => ({ value: e.value,
    moved: e.sources.map((s) => `${s.node && (s.node.id || s.node.nodeName)}`).join(" ") }))))
    .observe({ type: "layout-shift", buffered: true });
  setTimeout(() => resolve([]), 500);
}));

const boxOf = (page, selector) => page.$eval(selector, (element) => {
  const box = element.getBoundingClientRect();
  return { left: box.left, right: box.right, top: box.top, bottom: box.bottom, width: box.width };
});

// A phone fills its width with the screen and keeps the on-screen keyboard
// open under key-bar taps, zooms the screen to its own size when upright,
// and shows the screen with the key bar beside it in view on its side;
// a narrow window cuts no column off; a large screen keeps the controls in
// view; the page's layout never moves.
async function sizes(browser, server) {
  const phone = await openPage(browser, server, ["-s", "-h"], null, null,
    { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 2.625 });
  await settle(phone, false);
  const screen = await boxOf(phone.page, "#screen");
  check(screen.width >= 0.9 * 412, `on a phone the screen is ${screen.width} px of 412`);
  check(await phone.page.$eval("#touch-hint", (hint) => hint.offsetHeight > 0 && hint.innerText.includes("набок")),
    "no hint on a phone held upright");
  // Upright, "Экран крупнее" shows the screen at one CSS pixel a pixel,
  // the VGA's 16 px letters, in a view that follows the cursor sideways;
  // the page itself stays as wide as the phone.
  await phone.page.tap("#zoom");
  await phone.page.tap("#screen");
  await phone.page.waitForFunction(() => document.activeElement.id === "typing", { timeout: 5000 });
  await typeKeys(phone, [..."ВасилийАлибабаевичПупкин"]);
  await settle(phone, false);
  const zoom = await phone.page.evaluate(() => ({ width: document.getElementById("screen").getBoundingClientRect().width,
    view: document.getElementById("screen-view").scrollLeft, page: document.documentElement.scrollWidth,
    pressed: document.getElementById("zoom").getAttribute("aria-pressed") }));
  check(zoom.width === 720 && zoom.view > 0 && zoom.page <= 412 && zoom.pressed === "true",
    `zoomed, the screen is ${zoom.width} px wide, scrolled by ${zoom.view}, the page ${zoom.page} px wide`);
  await phone.page.tap("#zoom");
  check((await boxOf(phone.page, "#screen")).width === screen.width, "the zoom did not go back");
  for (let i = 0; i < 24; ++i) {
    await typeKeys(phone, ["Backspace"]);
  }
  // The click a tap makes may come after the tap's own events.
  const focusGoesTo = (id, failure) => phone.page.waitForFunction((want) => document.activeElement.id === want,
    { timeout: 5000 }, id).catch(async () => check(false, `${failure}: the focus is on "${await activeId(phone.page)}"`));
  await phone.page.tap("#screen");
  await focusGoesTo("typing", "a tap on the screen does not bring up the keyboard");
  await phone.page.tap('#keybar button[data-key="Enter"]');
  await focusGoesTo("typing", "a key-bar tap took the focus from the keyboard");
  await typeKeys(phone, ["Enter"]);
  await settle(phone, false);
  await typeKeys(phone, ["Escape"]);
  await settle(phone, true);
  const width = await phone.page.evaluate(() => document.documentElement.scrollWidth);
  check(width <= 412, `after the end the phone's page is ${width} px wide`);
  const moved = await layoutShift(phone.page);
  check(moved.length === 0, "the phone's page moved after load: " + JSON.stringify(moved));
  // What the end says works by touch: the key bar's Enter starts afresh.
  const asked = answerDialogs(phone.page, [true]);
  await phone.page.tap('#keybar button[data-key="Enter"]');
  await phone.page.waitForFunction(() => PundarvellPage.running() && PundarvellPage.idle());
  check(asked.length === 1 && (await nameRow(phone)).includes("едставьтесь"),
    `the key bar's Enter at the end asked ${JSON.stringify(asked)} and left "${await nameRow(phone)}"`);
  noPageErrors(phone);

  // On its side, the whole screen and the key bar beside it are in view
  // together, the screen larger than upright.
  for (const viewport of [{ width: 915, height: 412 }, { width: 844, height: 390 }]) {
    const name = `${viewport.width}x${viewport.height}`;
    const session = await openPage(browser, server, ["-s", "-h"], null, null,
      { ...viewport, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2.625 });
    await settle(session, false);
    const box = await boxOf(session.page, "#screen");
    const bar = await boxOf(session.page, "#keybar");
    // To a scroll's rounding.
    const inView = (b) => b.left >= 0 && b.top >= -1 && b.right <= viewport.width && b.bottom <= viewport.height + 1;
    check(inView(box) && inView(bar), `${name}: the screen spans ${JSON.stringify(box)}, the key bar ${JSON.stringify(bar)}`);
    check(bar.left >= box.right && box.width > screen.width, `${name}: the key bar is not beside a screen ${box.width} px wide`);
    const wide = await session.page.evaluate(() => document.documentElement.scrollWidth);
    check(wide <= viewport.width, `${name}: the page is ${wide} px wide`);
    const shift = await layoutShift(session.page);
    check(shift.length === 0, `${name}: the layout moved after load: ${JSON.stringify(shift)}`);
    noPageErrors(session);
    await session.page.close();
  }

  // The narrowest phones: nothing widens the page.
  const narrow = await openPage(browser, server, ["-s", "-h"], null, null,
    { width: 320, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await settle(narrow, false);
  const narrowWidth = await narrow.page.evaluate(() => document.documentElement.scrollWidth);
  check(narrowWidth <= 320, `at 320 px the page is ${narrowWidth} px wide`);
  await narrow.page.close();

  for (const [name, viewport, scale] of [["500 px", { width: 500, height: 700 }, null],
    ["1280x800", { width: 1280, height: 800 }, 1], ["1920x1080", { width: 1920, height: 1080 }, 2],
    ["4K", { width: 3840, height: 2160 }, 4]]) {
    const session = await openPage(browser, server, ["-s", "-h"], null, null, viewport);
    await settle(session, false);
    const box = await boxOf(session.page, "#screen");
    check(box.left >= 0 && box.right <= viewport.width, `${name}: the screen spans x ${box.left} to ${box.right}`);
    check(box.bottom <= viewport.height, `${name}: the screen ends at y ${box.bottom}, below the window`);
    if (scale) {
      check(box.width === 720 * scale, `${name}: the screen is ${box.width} px wide, not ${720 * scale}`);
    }
    const restart = await boxOf(session.page, "#restart");
    check(restart.bottom <= viewport.height, `${name}: "Начать заново" is below the fold`);
    const shift = await layoutShift(session.page);
    check(shift.length === 0, `${name}: the layout moved after load: ${JSON.stringify(shift)}`);
    noPageErrors(session);
    await session.page.close();
  }
}

// axe-core finds no violation at the name prompt, in a list and at the end.
async function axe(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  const violations = async (where) => {
    await settle(session, where === "the end");
    if (!await page.evaluate(() => typeof window.axe !== "undefined")) {
      await page.addScriptTag({ path: require.resolve("axe-core/axe.min.js") });
    }
    const found = await page.evaluate(async () => (await window.axe.run(document)).violations
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    check(found.length === 0, `${where}: ${found.join("; ")}`);
  };
  await violations("the name prompt");
  await typeKeys(session, ["T", "Enter", "Enter"]);
  await violations("the professions list");
  await typeKeys(session, ["Escape"]);
  await violations("the end");
  noPageErrors(session);
}

// A paste of 200,000 characters neither freezes the page nor overflows
// its stack: it is cut to what an answer can hold, the status says so,
// and the program takes the part it can.
async function long_paste(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  await settle(session, false);
  const took = await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData("text/plain", "Я".repeat(200000));
    const started = performance.now();
    document.getElementById("screen").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    return performance.now() - started;
  });
  console.log(`the paste took ${took.toFixed(1)} ms of the main thread`);
  check(took < 50, `the paste held the page for ${took.toFixed(1)} ms`);
  await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0 && PundarvellPage.idle());
  const line = await statusText(page);
  check(line.includes("Вставлены первые 255 знаков из 200000"), `the status reads "${line}"`);
  check((await nameRow(session)).includes(": ЯЯЯЯ"), `the name row reads "${await nameRow(session)}"`);
  noPageErrors(session);
}

// A 300 MB catalogue is read only as far as the program reads (80 records);
// a file that cannot be read gives a status message and the run goes on.
async function big_catalogue(browser, server) {
  const folder = scratchFolder();
  const big = path.join(folder, "geek_in.dat");
  fs.closeSync(fs.openSync(big, "w"));
  fs.truncateSync(big, 300 * 1024 * 1024);
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  await settle(session, false);
  await (await page.$("#catalogue-file")).uploadFile(big);
  await page.waitForFunction(() => document.getElementById("status").textContent === "Идёт опрос по файлу вопросов geek_in.dat.");
  await settle(session, false);
  const read = await page.evaluate(() => Module.FS.stat("/run/geek_in.dat").size);
  check(read === 80 * 609, `the page read ${read} bytes of the 300 MB catalogue`);
  check((await nameRow(session)).includes("едставьтесь, пожалуйста"), `the run with the big catalogue did not start:\n${await mirrorText(session)}`);

  // A file picked, then changed on the disk before it is read, cannot be read.
  const gone = path.join(folder, "gone.dat");
  fs.writeFileSync(gone, Buffer.alloc(609));
  await page.evaluate(() => {
    document.getElementById("catalogue-file").addEventListener("change", (event) => {
      window.held = event.target.files[0];
      event.stopImmediatePropagation();
    }, { capture: true, once: true });
  });
  await (await page.$("#catalogue-file")).uploadFile(gone);
  await page.waitForFunction(() => window.held);
  fs.writeFileSync(gone, Buffer.alloc(1218));
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(window.held);
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("Не удалось прочитать"));
  console.log(await statusText(page));
  check(await page.evaluate(() => PundarvellPage.running()) &&
    await page.$eval("#catalogue-name", (name) => name.textContent) === "geek_in.dat",
    "the unreadable file changed the run");
  noPageErrors(session);
}

// Two restarts in one task start one run; every run before it settles.
async function restarts(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  await settle(session, false);
  await page.evaluate(() => {
    window.runs = { started: 0, settled: 0 };
    const run = PageProgram.run;
    PageProgram.run = (...args) => {
      ++window.runs.started;
      return run(...args).finally(() => { ++window.runs.settled; });
    };
  });
  for (let round = 1; round <= 2; ++round) {
    await page.evaluate(() => {
      document.getElementById("restart").click();
      document.getElementById("restart").click();
    });
    await page.waitForFunction((n) => window.runs.started === n && PundarvellPage.idle(), {}, round);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const runs = await page.evaluate(() => window.runs);
    check(runs.started === round && runs.settled === round - 1,
      `after ${round} double restarts ${runs.started} runs started and ${runs.settled} settled`);
  }
  await press(session, "Я");
  await settle(session, false);
  check((await nameRow(session)).endsWith(": Я"), "the run after the restarts does not take keys");
  noPageErrors(session);
}

runCase({ loading, failures, keyboard, skip, copying, end, download, confirmations, body_keys, no_audio,
  on_screen_keyboard, sizes, axe, long_paste, big_catalogue, restarts });
