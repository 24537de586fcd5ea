// The web edition in headless Chromium (the one-file page in headless
// Firefox too, through WebDriver BiDi), one case per run:
//
//   node browser_test.js interview|title|touch|paste|catalogue|one_file|offline|reading|firefox_one_file
//
// The page is served from the make web build on 127.0.0.1 (one_file opens
// the build's one-file page from a file: address instead, and
// firefox_one_file does the same in headless Firefox); what it must show
// and write is computed here and now by the terminal edition's program on
// the scripted device (pundarvell-web-reference) and by the screenshot tool,
// never taken from stored copies. The environment names the programs and
// folders (tests/CMakeLists.txt sets it).
"use strict";

const fs = require("fs");
const path = require("path");
const url = require("url");
const { serve, press } = require("../../tools/browser/page_host.js");
const {
  env, check, scratchFolder, run, reference, openPage, typeKeys, settle, mirrorText, runCase,
  kSampleCatalogue, kTestData, kWebBuild,
} = require("./browser_session.js");
const codeReading = require("./code_reading_case.js");
const { pictures, canvasPixels, comparePixels, compareText } = require("./screen_pictures.js");

// Logs every text the live region is given.
function recordHeard() {
  window.heard = [];
  new MutationObserver(() => {
    const region = document.getElementById("announcer");
    if (region && region.textContent !== window.heard.at(-1)) {
      window.heard.push(region.textContent);
    }
  }).observe(document, { childList: true, characterData: true, subtree: true });
}

// At the final screen the code is heard token for token as the file has
// it, single-letter tokens apart ("M L P E w"): in the screen's
// announcements, and on F2 aloud and beside its button.
async function codeHeardAsWritten({ page }, shot) {
  const rows = shot.mirror.split("\n").filter((row) => row.startsWith("GC:"));
  const tokens = rows.map((row) => row.slice(3).trim()).filter((code) => code !== "").join(" ");
  check(/(^| )[A-Za-z] [A-Za-z] [A-Za-z]( |$)/.test(tokens), `the code "${tokens}" has no single-letter tokens in a row`);
  const announced = (await page.evaluate(() => window.heard)).join("\n");
  const missing = rows.filter((row) => !announced.split("\n").includes(row));
  check(missing.length === 0, `the final screen was heard as "${announced}", without ${missing.join(" | ")}`);
  const region = () => page.$eval("#announcer", (element) => element.textContent.trim());
  await page.keyboard.press("F2");
  const read = await region();
  const shown = await page.$eval("#code-so-far", (element) => element.textContent);
  check(read === "Ваш Geek-код: " + tokens && shown === read, `F2 read "${read}" and showed "${shown}", not the code "${tokens}"`);
}

// ---- the cases

// The whole interview typed as key events: at every shot the page's mirror
// and canvas equal the scripted run's screen and the screenshot tool's
// picture; at the end its offers hold the same result file, its UTF-8 text
// and the catalogue tool's Geek Code block.
async function interview(browser, where) {
  const shotsFile = path.join(kTestData, "interview_shots.txt");
  const shots = reference(kSampleCatalogue, shotsFile);
  const images = pictures(kSampleCatalogue, shotsFile);
  const order = ["name_prompt", "category_ticks", "final_display", "ended"];
  const session = await openPage(browser, where, shots.name_prompt.options, recordHeard,
    shots.name_prompt.date);
  let typed = [];
  for (const name of order) {
    const shot = shots[name];
    check(JSON.stringify(shot.keys.slice(0, typed.length)) === JSON.stringify(typed),
      `${name}: its keys do not go on from the shot before`);
    await typeKeys(session, shot.keys.slice(typed.length));
    typed = shot.keys;
    await settle(session, shot.exit !== null);
    compareText(name, "the text mirror", await mirrorText(session), shot.mirror);
    comparePixels(name, await canvasPixels(session), images[name]);
    if (name === "final_display") {
      await codeHeardAsWritten(session, shot);
    }
  }
  const ended = shots.ended;
  check(ended.exit === 0 && ended.result, "the scripted run did not end with a result file");
  const { page } = session;
  const status = await page.$eval("#status", (element) => element.textContent);
  check(status.startsWith("Код записан в geek.res."), `the page's status "${status}" does not say the code was written`);
  // However long the result, the status line stays in the window with the
  // result's start (the download link) under it (to a scroll's rounding).
  const view = await page.evaluate(() => ({ height: innerHeight,
    status: document.getElementById("status").getBoundingClientRect().top,
    download: document.getElementById("download").getBoundingClientRect().bottom }));
  check(view.status > -1 && view.download <= view.height,
    `at the end the status is at y ${view.status} and the download link ends at y ${view.download} of ${view.height}`);
  const offer = await page.evaluate(async () => {
    const link = document.getElementById("download");
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    return { hidden: document.getElementById("offers").hidden, name: link.download,
      bytes: btoa(String.fromCharCode(...bytes)),
      text: document.getElementById("code-text").value,
      block: document.getElementById("code-block").textContent };
  });
  check(!offer.hidden && offer.name === "geek.res", `the page offers "${offer.name}"`);
  check(Buffer.from(offer.bytes, "base64").equals(ended.result),
    "the downloaded geek.res differs from the scripted run's");
  const utf8 = new TextDecoder("ibm866").decode(ended.result).replace(/\r\n/g, "\n");
  compareText("ended", "the code's UTF-8 text", offer.text, utf8);
  const block = run(env("PUNDARVELL_CATALOGUE_TOOL"), ["explain", "--block", ended.resultPath]);
  compareText("ended", "the Geek Code block", offer.block, block.toString("utf8"));
  await codeReading.checkResultReading(session, offer.block, ended.resultPath, readingTools());
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
  return session;
}

// Records every change of the mirror with the page's clock.
function recordMirror() {
  window.mirrorLog = [];
  new MutationObserver(() => {
    const mirror = document.getElementById("mirror");
    if (mirror) {
      window.mirrorLog.push([performance.now(), mirror.textContent]);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// The title's 35 characters, 300 ms each: from the first one's appearing to
// the screen that follows the last one's wait, measured in the page.
async function title(browser, server) {
  const { page } = await openPage(browser, server, [], recordMirror);
  const rowOf = (text, row) => (text.split("\n")[row - 1] || "");
  await page.waitForFunction(() => window.mirrorLog.some(([, text]) => (text.split("\n")[8] || "") !== ""),
    { timeout: 20000, polling: 50 });
  const log = await page.evaluate(() => window.mirrorLog);
  const first = log.find(([, text]) => rowOf(text, 8).trim() === "P");
  const after = log.find(([, text]) => rowOf(text, 9) !== "");
  check(first && after, "the title and the version line did not appear");
  check(rowOf(after[1], 8).trim() === "P u n d a r v e l l   E n c o d e r",
    `the title row reads "${rowOf(after[1], 8).trim()}"`);
  const took = after[0] - first[0];
  console.log(`the title took ${took.toFixed(1)} ms (nominal 10500)`);
  check(Math.abs(took - 10500) <= 10500 * 0.02, `the title took ${took.toFixed(1)} ms, not 10500 within 2 %`);
}

// Wraps Web Audio's oscillators to log their kind, pitch and start and stop.
function recordOscillators() {
  window.oscillators = [];
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    const oscillator = create.call(this);
    const entry = {};
    window.oscillators.push(entry);
    const start = oscillator.start.bind(oscillator);
    const stop = oscillator.stop.bind(oscillator);
    oscillator.start = (...args) => {
      Object.assign(entry, { type: oscillator.type, hertz: oscillator.frequency.value,
        started: performance.now() });
      start(...args);
    };
    oscillator.stop = (...args) => {
      entry.stopped = performance.now();
      stop(...args);
    };
    return oscillator;
  };
}

// On a touch screen: a tap on the screen brings up the on-screen keyboard
// (the page's hidden field), the key bar gives the other keys. In the first
// category list a second value ticked is refused with the PC speaker's
// tone: a 100 Hz square wave that stops after about a second.
async function touch(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"], recordOscillators,
    null, { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  const { page } = session;
  const typeOnScreen = async (text) => {
    await page.tap("#screen");
    check(await page.evaluate(() => document.activeElement.id) === "typing",
      "a tap on the screen does not bring up the on-screen keyboard");
    await page.keyboard.sendCharacter(text);
  };
  const tapKeys = async (keys) => {
    for (const key of keys) {
      await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0, { polling: 5 });
      await page.tap(`#keybar button[data-key="${key}"]`);
    }
  };
  // The name, the greeting's pause, the professions as they are, the age,
  // then in the first category list a tick and a refused second one.
  await typeOnScreen("T");
  await tapKeys(["Enter", "Enter", "Enter"]);
  await settle(session, false);
  await typeOnScreen("30");
  await tapKeys(["Enter", " ", "ArrowDown", " "]);
  await settle(session, false);
  const oscillators = await page.evaluate(() => window.oscillators);
  check(oscillators.length === 1, `${oscillators.length} oscillators were made, not one`);
  const [made] = oscillators;
  check(made.type === "square" && made.hertz === 100, `the tone is a ${made.type} wave of ${made.hertz} Hz`);
  const took = made.stopped - made.started;
  console.log(`the tone sounded ${took.toFixed(1)} ms`);
  check(took >= 950 && took <= 1100, `the tone sounded ${took.toFixed(1)} ms, not about 1000`);
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

// A pasted answer longer than the 15-key buffer arrives whole; "Начать
// заново" in the middle of a run drops it and starts a fresh one.
async function paste(browser, server) {
  const pasted = reference(kSampleCatalogue, path.join(kTestData, "paste_shots.txt")).pasted_name;
  const fresh = reference(kSampleCatalogue, path.join(kTestData, "start_shots.txt")).start;
  const session = await openPage(browser, server, pasted.options);
  const { page } = session;
  await settle(session, false);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData("text/plain", text);
    document.getElementById("screen").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, pasted.keys.join(""));
  await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0 && PundarvellPage.idle());
  compareText("pasted", "the text mirror", await mirrorText(session), pasted.mirror);
  await page.click("#restart");
  await page.waitForFunction((text) => document.getElementById("mirror").textContent === text, {}, fresh.mirror);
  await settle(session, false);
  await press(session, "Я");
  await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0 && PundarvellPage.idle());
  check((await mirrorText(session)).split("\n")[1].endsWith(": Я"), "the fresh run does not take keys");
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

// A catalogue of the wrong size, loaded by the page's file picker, ends the
// run with the terminal edition's runtime error report; starting again
// shows it again, the bundled catalogue starts a fresh interview, and the
// same broken file dropped on the page ends that one the same way.
async function catalogue(browser, where) {
  const shotsFile = path.join(kTestData, "start_shots.txt");
  const folder = scratchFolder();
  const wrongSize = path.join(folder, "geek_in.dat");
  const sample = fs.readFileSync(kSampleCatalogue);
  fs.writeFileSync(wrongSize, sample.subarray(0, sample.length - 100));
  const broken = reference(wrongSize, shotsFile).start;
  const fresh = reference(kSampleCatalogue, shotsFile).start;
  check(broken.exit === 100 && broken.mirror.includes("Runtime error 100"),
    "the scripted run did not stop with runtime error 100");

  const session = await openPage(browser, where, broken.options);
  const { page } = session;
  await settle(session, false);
  // Does what starts a run, and checks that the run ends with the report.
  const endsWithTheReport = async (name, action) => {
    await page.evaluate(() => { document.getElementById("status").textContent = ""; });
    await action();
    await page.waitForFunction(() => document.getElementById("status").textContent.includes("Runtime error"));
    compareText(name, "the text mirror", await mirrorText(session), broken.mirror);
    const status = await page.$eval("#status", (element) => element.textContent);
    const report = broken.mirror.split("\n").map((row) => row.trim()).find((row) => row.startsWith("Runtime error"));
    check(status.startsWith(`Программа остановилась: ${report} `), `${name}: the status "${status}" does not quote "${report}" alone`);
  };
  await endsWithTheReport("picked", async () => (await page.$("#catalogue-file")).uploadFile(wrongSize));
  await endsWithTheReport("started again", () => page.click("#restart"));

  await page.click("#sample");
  await page.waitForFunction((text) => document.getElementById("mirror").textContent === text, {}, fresh.mirror);
  await settle(session, false);

  await endsWithTheReport("dropped", () => page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], "geek_in.dat"));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
  }, fs.readFileSync(wrongSize).toString("base64")));
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
  return session;
}

// The one-file page, alone in a folder and opened from its file: address,
// runs the whole interview and takes catalogues as the served page does,
// and fetches nothing.
async function oneFile(browser) {
  const oneFilePage = env("PUNDARVELL_ONE_FILE_PAGE");
  const alone = path.join(scratchFolder(), path.basename(oneFilePage));
  fs.copyFileSync(oneFilePage, alone);
  for (const run of [interview, catalogue]) {
    const session = await run(browser, url.pathToFileURL(alone).href);
    const fetched = session.requests.filter((address) => !/^(file|data|blob):/.test(address));
    check(fetched.length === 0, `${run.name}: the one-file page fetched ${fetched.join(", ")}`);
  }
}

// The hosted folder after a first visit: its service worker keeps the
// files in one cache, which a worker of another build replaces; with the
// host gone, a reload still reaches the name prompt.
async function offline(browser) {
  const start = reference(kSampleCatalogue, path.join(kTestData, "start_shots.txt")).start;
  const folder = scratchFolder();
  for (const name of ["index.html", "page.js", "pundarvell.js", "pundarvell.wasm", "sw.js"]) {
    fs.copyFileSync(path.join(kWebBuild, name), path.join(folder, name));
  }
  const worker = path.join(folder, "sw.js");
  const host = await serve(folder);
  const scope = `http://127.0.0.1:${host.address().port}/`;
  const cacheOf = (file) => /const kCache = "([^"]+)"/.exec(fs.readFileSync(file, "utf8"))[1] + " " + scope;
  const session = await openPage(browser, host, start.options);
  const { page } = session;
  const cachesAre = async (names) => {
    await page.waitForFunction(async (expected) => navigator.serviceWorker.controller !== null &&
      JSON.stringify(await caches.keys()) === JSON.stringify(expected), { polling: 100 }, names);
  };
  await cachesAre([cacheOf(worker)]);
  const cached = await page.evaluate(async (name) =>
    (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname),
  cacheOf(worker));
  check(JSON.stringify(cached.sort()) === JSON.stringify(["/index.html", "/page.js", "/pundarvell.js", "/pundarvell.wasm"]),
    "the offline cache holds " + cached.join(", "));

  const built = /const kCache = "([^"]+)"/.exec(fs.readFileSync(worker, "utf8"))[1];
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(built, built + "-next"));
  await page.reload();
  await cachesAre([cacheOf(worker)]);

  host.closeAllConnections();
  await new Promise((resolve) => host.close(resolve));
  const reloaded = await page.reload();
  check(reloaded && reloaded.fromServiceWorker(), "the reload did not come from the service worker");
  await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.running());
  await settle(session, false);
  compareText("offline", "the text mirror", await mirrorText(session), start.mirror);
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

// What the reading case needs of this file and of the environment.
function readingTools() {
  return { check, openPage, settle, catalogueTool: env("PUNDARVELL_CATALOGUE_TOOL"),
    sampleCatalogue: kSampleCatalogue };
}

// Pasted codes read back token by token (code_reading_case.js).
function reading(browser, server) {
  return codeReading.pastedCodes(browser, server, readingTools());
}

runCase({ interview, title, touch, paste, catalogue, one_file: oneFile, offline, reading },
  { firefox_one_file: oneFile });

