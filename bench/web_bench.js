// The web edition's figures for make bench, measured in headless Chromium
// (puppeteer-core) on the page served from the make web build on 127.0.0.1,
// gzip-compressed as a static host would send it, and on the build's
// one-file page opened from the disk. Prints one JSON object:
//
//   node web_bench.js WEB_BUILD
//
// first_frame_ms   page load (navigation start) to the canvas's first drawing, per load
//                  of a first visit (the served folder holds no service worker)
// slow_link        the same and to the page's first text (first contentful paint), per
//                  load, at 400 kbit/s and 400 ms of round trip (CDP's emulation)
// lighthouse       Lighthouse's mobile scores (simulated throttling) and layout shift
//                  of the make web build served by make web-serve's command, or the error
// gzip_bytes       bytes sent for pundarvell.wasm, pundarvell.js and the page (index.html
//                  with its style, page.js), and for the whole page
// hosted_bytes     the hosted page's files, raw and each gzipped, added up
// wasm_bytes       pundarvell.wasm alone, raw and gzipped
// one_file         the one-file page: its size raw and gzipped, and first_frame_ms
//                  from its file: address
// offline_ms       first_frame_ms of the visits after a first one with the host gone,
//                  answered by the service worker's copy
// idle_prompt      main-thread work (and of it scripts) per second, and cursor blinks
//                  per second, while the program waits at the name prompt
// idle_list        the same in the professions list, where the cursor is hidden
// key_ms           keydown to the canvas's drawing, per Down press in a list
// announced        characters a screen reader is handed per key in the lists (Up, Down
//                  and Space over two lists, a refused tick among them), and the keys
// typed_speech     what a screen reader is handed while the program types the title and
//                  the introduction out (no options, Enter at the title's prompt): per
//                  part the longest silence in ms (from the part's start, between two
//                  announcements, to its end) and the longest announcement in characters
// key_work_ms      main-thread work per Down press in a list (the median of rounds
//                  taken in turn with the floor's)
// catch_up_ms      Alt+Backspace at the written code shown at the end to the canvas's
//                  drawing of the last question, caught up with from the start, per press
// reading_ms       "Прочитать чужой код" on a quoted block of ~1,000 tokens and on a 1 MB
//                  paste: the click's main-thread time, per round
// floors           the same figures of pages that do only what cannot be left out,
//                  loaded in turn with the page (first_frame_ms) in rotated order:
//                  canvas_frame_ms (a page with only the canvas, drawn once),
//                  wasm_frame_ms (pundarvell.wasm fetched and compiled, then the
//                  canvas drawn), canvas_key_work_ms (a key that draws one cell)
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const readline = require("readline");
const { pathToFileURL } = require("url");
const zlib = require("zlib");
const { serve, launchChromium, slowLinkPage } = require("../tools/browser/page_host.js");

// What a first visit loads; the service worker that keeps them for the
// visits after it stays out, as its cache would answer the later loads.
const kHostedFiles = ["index.html", "page.js", "pundarvell.js", "pundarvell.wasm"];

const kLoads = 9;
const kSlowLoads = 3;
const kIdleMs = 5000;
const kDownPresses = 20;
const kKeyGapMs = 50;
const kKeyRounds = 5;

// Logs each drawing of the canvas and each key press with the page's clock.
function recordDrawing() {
  window.drawings = [];
  window.presses = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    window.drawings.push(performance.now());
    return put.apply(this, args);
  };
  const fill = CanvasRenderingContext2D.prototype.fillRect;
  window.cursorPaints = 0;
  CanvasRenderingContext2D.prototype.fillRect = function (...args) {
    ++window.cursorPaints;
    return fill.apply(this, args);
  };
  window.addEventListener("keydown", () => window.presses.push(performance.now()), true);
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(recordDrawing);
  await page.goto(url);
  await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.idle());
  return page;
}

async function firstFrame(browser, url) {
  const page = await openPage(browser, url);
  const time = await page.evaluate(() => window.drawings[0]);
  await page.close();
  return time;
}

// kLoads loads of each address, one of each in turn with the order rotated
// from round to round, so that the page and its floors meet the machine's
// load alike and none always follows the same one: the times per address.
async function firstFramesInTurn(browser, urls) {
  const times = urls.map(() => []);
  for (let round = 0; round < kLoads; ++round) {
    for (let k = 0; k < urls.length; ++k) {
      const at = (round + k) % urls.length;
      times[at].push(await firstFrame(browser, urls[at]));
    }
  }
  return times;
}

const firstFrames = async (browser, url) => (await firstFramesInTurn(browser, [url]))[0];

// Each load over the slow link: to the first text and to the first frame.
async function slowLink(browser, url) {
  const loads = { first_text_ms: [], first_frame_ms: [] };
  for (let i = 0; i < kSlowLoads; ++i) {
    const page = await slowLinkPage(browser, recordDrawing);
    await page.goto(url, { timeout: 120000 });
    await page.waitForFunction(() => window.drawings.length > 0, { timeout: 120000 });
    const times = await page.evaluate(() => ({
      text: performance.getEntriesByName("first-contentful-paint")[0].startTime,
      frame: window.drawings[0] }));
    loads.first_text_ms.push(times.text);
    loads.first_frame_ms.push(times.frame);
    await page.close();
  }
  return loads;
}

// The folder served by make web-serve's own command on a free port, for
// the time of `use(url)`.
async function withWebServe(folder, use) {
  const script = path.join(__dirname, "..", "tools", "browser", "web_serve.py");
  const server = childProcess.spawn("python3", ["-B", script, folder, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  try {
    const line = await new Promise((resolve, reject) => {
      readline.createInterface({ input: server.stdout }).once("line", resolve);
      server.once("exit", () => reject(new Error("web_serve.py ended before serving")));
    });
    return await use(line.match(/http:\/\/\S+\//)[0] + "index.html");
  } finally {
    server.kill();
  }
}

// Lighthouse's command line (lighthouse@12 of tests/web/package.json, found
// on NODE_PATH) on Debian's Chromium, with its mobile defaults.
function lighthouse(folder) {
  const cli = (process.env.NODE_PATH || "").split(path.delimiter).map((dir) => path.join(dir, "lighthouse", "cli", "index.js"))
    .find((file) => fs.existsSync(file));
  if (!cli) {
    return Promise.resolve({ error: "lighthouse is not installed (npm ci in tests/web)" });
  }
  const sandbox = process.getuid && process.getuid() === 0 ? " --no-sandbox" : "";
  return withWebServe(folder, (url) => new Promise((resolve) => {
    childProcess.execFile("node", [cli, url, "--quiet", "--output=json", "--output-path=stdout",
      `--chrome-flags=--headless=new --disable-gpu${sandbox}`],
    { env: { ...process.env, CHROME_PATH: process.env.PUNDARVELL_CHROMIUM || "/usr/bin/chromium" },
      maxBuffer: 64 * 1024 * 1024 }, (error, stdout) => {
      if (error) {
        resolve({ error: error.message.split("\n")[0] });
        return;
      }
      const report = JSON.parse(stdout);
      const scores = Object.fromEntries(Object.entries(report.categories).map(([name, c]) => [name, c.score]));
      resolve({ ...scores, cls: report.audits["cumulative-layout-shift"].numericValue });
    });
  }));
}

async function idle(page) {
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const metrics = async () => Object.fromEntries(
    (await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const paintsBefore = await page.evaluate(() => window.cursorPaints);
  const before = await metrics();
  await new Promise((resolve) => setTimeout(resolve, kIdleMs));
  const after = await metrics();
  const paints = await page.evaluate(() => window.cursorPaints) - paintsBefore;
  const perSecond = (value) => value / (kIdleMs / 1000);
  await cdp.detach();
  return { ms_per_s: perSecond((after.TaskDuration - before.TaskDuration) * 1000),
    script_ms_per_s: perSecond((after.ScriptDuration - before.ScriptDuration) * 1000),
    blinks_per_s: perSecond(paints) };
}

async function keyToDrawing(page) {
  for (const key of ["T", "Enter", "Enter"]) {
    await page.keyboard.press(key);
    await page.waitForFunction(() => PundarvellPage.idle());
  }
  const latencies = [];
  for (let i = 0; i < kDownPresses; ++i) {
    const drawn = await page.evaluate(() => window.drawings.length);
    await page.keyboard.press("ArrowDown");
    await page.waitForFunction((n) => window.drawings.length > n && PundarvellPage.idle(), {}, drawn);
    latencies.push(await page.evaluate((n) => window.drawings[n] - window.presses[window.presses.length - 1], drawn));
  }
  return latencies;
}

// The whole interview with every list as it is, to the written code shown
// at the end; then back to the last question and on to the end again.
const kToTheEnd = ["T", "Enter", "Enter", "Enter", "3", "0", ...Array(6).fill("Enter"), "5",
  ...Array(35).fill("Enter"), "y", ...Array(8).fill("Enter")];
const kCatchUps = 7;

async function catchUpFromTheLastStep(page) {
  const press = async (key, alt) => {
    if (alt) {
      await page.keyboard.down("Alt");
    }
    await page.keyboard.press(key);
    if (alt) {
      await page.keyboard.up("Alt");
    }
    await page.waitForFunction(() => PundarvellPage.idle());
  };
  for (const key of kToTheEnd) {
    await press(key, false);
  }
  const times = [];
  for (let i = 0; i < kCatchUps; ++i) {
    const drawn = await page.evaluate(() => window.drawings.length);
    await press("Backspace", true);
    times.push(await page.evaluate((n) => {
      if (window.drawings.length === n) {
        throw new Error("going back drew nothing");
      }
      return window.drawings[window.drawings.length - 1] - window.presses[window.presses.length - 1];
    }, drawn));
    await press("Enter", false);
  }
  return times;
}

// The code reader in the page, as a person pastes: a quoted block of about
// 1,000 tokens, then a megabyte (of which the page reads the first 2,000).
async function readingTimes(page) {
  const code = "> GCS$/E d- s+:+ a33 C++$ UL++>+++ P+ L++ E--- W+ N o? K- w-- O- M- V? PS+ PE Y+ " +
    "PGP++ t+ 5 X R tv- b+++ DI++ D+ G e++ h r++ y+(*) !tv s:++>:\n";
  const texts = { block_ms: code.repeat(30), megabyte_ms: code.repeat(Math.ceil(1048576 / code.length)) };
  const times = {};
  for (const [name, text] of Object.entries(texts)) {
    await page.$eval("#foreign-code", (area, value) => { area.value = value; }, text);
    times[name] = [];
    for (let i = 0; i < 5; ++i) {
      times[name].push(await page.evaluate(() => {
        const start = performance.now();
        PageReading.readForeign();
        return performance.now() - start;
      }));
    }
  }
  return times;
}

function firstVisitFolder(webBuild) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pundarvell-web-bench-"));
  for (const name of kHostedFiles) {
    fs.copyFileSync(path.join(webBuild, name), path.join(folder, name));
  }
  return folder;
}

function sizes(files) {
  const bytes = files.map((file) => fs.readFileSync(file));
  const sum = (values) => values.reduce((total, value) => total + value, 0);
  return { raw: sum(bytes.map((b) => b.length)),
    gzip: sum(bytes.map((b) => zlib.gzipSync(b, { level: 9 }).length)) };
}

// The floors' pages, put beside the hosted files: the canvas of the page's
// size drawn once, and on every key one cell of it; the same after the
// program's wasm is fetched and compiled.
function floorPage(beforeDrawing) {
  return `<!doctype html><meta charset="utf-8"><canvas width="720" height="400"></canvas><script>
const context = document.querySelector("canvas").getContext("2d");
const cell = context.createImageData(9, 16);
const draw = () => context.putImageData(cell, 0, 0);
window.PundarvellPage = { idle: () => window.drawings.length > 0 };
${beforeDrawing}.then(() => { draw(); addEventListener("keydown", draw); });
</script>`;
}

function writeFloorPages(folder) {
  fs.writeFileSync(path.join(folder, "canvas_only.html"), floorPage("Promise.resolve()"));
  fs.writeFileSync(path.join(folder, "wasm_only.html"),
    floorPage('WebAssembly.compileStreaming(fetch("pundarvell.wasm"))'));
}

// Main-thread work per press of the key, by the browser's own count: the
// presses a little apart, so each is drawn on its own, and nothing of the
// bench's evaluated in the page meanwhile.
async function workPerKey(page, key, presses) {
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  const taskMs = async () => (await cdp.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "TaskDuration").value * 1000;
  const drawn = await page.evaluate(() => window.drawings.length);
  const before = await taskMs();
  for (let i = 0; i < presses; ++i) {
    await page.keyboard.press(key);
    await new Promise((resolve) => setTimeout(resolve, kKeyGapMs));
  }
  const work = (await taskMs() - before) / presses;
  await cdp.detach();
  const draws = await page.evaluate((n) => window.drawings.length - n, drawn);
  if (draws < presses) {
    throw new Error(`${presses} presses of ${key} drew ${draws} times`);
  }
  return work;
}

// The page's work per key in its list against the floor's, a few presses of
// each in turn: the medians of the rounds.
async function keyWorkInTurn(page, floor) {
  const ours = [];
  const floors = [];
  for (let round = 0; round < kKeyRounds; ++round) {
    ours.push(await workPerKey(page, "ArrowDown", kDownPresses / kKeyRounds));
    floors.push(await workPerKey(floor, "ArrowDown", kDownPresses / kKeyRounds));
  }
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  return [median(ours), median(floors)];
}

// The make web build's one-file page (pundarvell-VERSION.html).
function oneFilePage(webBuild) {
  const pages = fs.readdirSync(webBuild).filter((name) => /^pundarvell-.+\.html$/.test(name));
  if (pages.length !== 1) {
    throw new Error(`${webBuild} holds ${pages.length} one-file pages, not one`);
  }
  return path.join(webBuild, pages[0]);
}

// The lists' keys of a run: moves, ticks, an untick, and in the clothes
// list a second value refused with the tone.
const kProfessionKeys = [" ", ...Array(4).fill("ArrowDown"), " ", "ArrowDown", "ArrowDown",
  "ArrowUp", " ", " ", "ArrowUp", "ArrowUp"];
const kClothesKeys = ["ArrowDown", " ", "ArrowDown", " ", ...Array(5).fill("ArrowDown"), " ",
  "ArrowUp", "ArrowUp", " "];

// Collects the text every live region (aria-live, or a status) shows after a
// change, as a screen reader would be handed it: a whole region when it is
// atomic or one text node (the old mirror), else the nodes added. Busy
// regions are heard when they stop being busy.
function recordAnnouncements() {
  window.announced = [];
  const live = (node) => node && node.closest &&
    node.closest("[aria-live]:not([aria-live=off]), [role=status], [role=alert], [role=log]");
  new MutationObserver((records) => {
    const changed = new Set();
    for (const record of records) {
      const element = record.target.nodeType === Node.ELEMENT_NODE ? record.target : record.target.parentElement;
      const region = live(element);
      if (region && region.getAttribute("aria-busy") !== "true") {
        changed.add(region);
      }
    }
    changed.forEach((region) => window.announced.push(region.textContent));
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true,
    attributeFilter: ["aria-busy"] });
}

async function announcedPerKey(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordAnnouncements);
  await page.goto(url);
  const settle = () => page.waitForFunction(() => PundarvellPage.idle());
  await settle();
  const pressAll = async (keys, count) => {
    let characters = 0;
    for (const key of keys) {
      const before = await page.evaluate(() => window.announced.length);
      await page.keyboard.press(key === " " ? "Space" : key);
      await settle();
      if (count) {
        characters += await page.evaluate((n) => window.announced.slice(n).join("").length, before);
      }
    }
    return characters;
  };
  await pressAll(["T", "Enter", "Enter"], false);
  let characters = await pressAll(kProfessionKeys, true);
  await pressAll(["Enter", "3", "0", "Enter"], false);
  characters += await pressAll(kClothesKeys, true);
  await page.close();
  return { characters, keys: kProfessionKeys.length + kClothesKeys.length };
}

// Every announcement of the live regions with the page's clock, as
// recordAnnouncements hands them (installed after it).
function recordAnnouncementTimes() {
  window.announcedAt = [];
  const push = Array.prototype.push;
  window.announced.push = function (...texts) {
    texts.forEach((text) => window.announcedAt.push([performance.now(), text]));
    return push.apply(this, texts);
  };
}

// The longest silence and the longest announcement of one part of a run,
// from `start` to `end` on the page's clock.
function speechOf(heard, start, end) {
  const times = [start, ...heard.map(([at]) => at), end];
  const gaps = times.slice(1).map((at, i) => at - times[i]);
  return { longest_silence_ms: Math.max(...gaps), announcements: heard.length,
    longest_chars: Math.max(0, ...heard.map(([, text]) => text.trim().length)) };
}

// The title and the introduction typed out as a first visit meets them:
// the title from the screen's first drawing to Enter at its prompt, the
// introduction from there to the name prompt.
async function typedSpeech(browser, address) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(recordAnnouncements);
  await page.evaluateOnNewDocument(recordAnnouncementTimes);
  await page.evaluateOnNewDocument(recordDrawing);
  await page.goto(address);
  const settle = () => page.waitForFunction(() => PundarvellPage.idle(), { timeout: 180000, polling: 50 });
  await settle();
  const pressed = await page.evaluate(() => performance.now());
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !PundarvellPage.idle(), { polling: 10 });
  await settle();
  const { heard, start, end } = await page.evaluate(() => ({ heard: window.announcedAt,
    start: window.drawings[0], end: performance.now() }));
  await page.close();
  const during = (from, to) => heard.filter(([at]) => at > from && at <= to);
  return { title: speechOf(during(start, pressed), start, pressed),
    intro: speechOf(during(pressed, end), pressed, end) };
}

// The visits after a first one, once its service worker has kept the
// files, with the host gone.
async function offlineFrames(browser, webBuild) {
  const host = await serve(webBuild);
  const address = `http://127.0.0.1:${host.address().port}/index.html?args=-s%20-h`;
  const first = await openPage(browser, address);
  await first.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await first.close();
  host.closeAllConnections();
  await new Promise((resolve) => host.close(resolve));
  return firstFrames(browser, address);
}

async function main() {
  const sent = {};
  const webBuild = process.argv[2];
  const folder = firstVisitFolder(webBuild);
  writeFloorPages(folder);
  const server = await serve(folder, sent);
  // The floors' pages from a host of their own, whose bytes are not the page's.
  const floorServer = await serve(folder);
  const single = oneFilePage(webBuild);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const floorOrigin = `http://127.0.0.1:${floorServer.address().port}`;
  const url = `${origin}/index.html?args=-s%20-h`;
  const browser = await launchChromium();
  try {
    const [first_frame_ms, canvas_frame_ms, wasm_frame_ms] = await firstFramesInTurn(browser,
      [url, `${floorOrigin}/canvas_only.html`, `${floorOrigin}/wasm_only.html`]);
    const perLoad = (name) => (sent[name] || 0) / kLoads;
    const program = ["pundarvell.wasm", "pundarvell.js", "index.html", "page.js"].reduce((sum, name) => sum + perLoad(name), 0);
    const page_total = Object.keys(sent).reduce((sum, name) => sum + perLoad(name), 0);
    const page = await openPage(browser, url);
    const idle_prompt = await idle(page);
    const key_ms = await keyToDrawing(page);
    const idle_list = await idle(page);
    const floorPage = await openPage(browser, `${floorOrigin}/canvas_only.html`);
    const [key_work_ms, canvas_key_work_ms] = await keyWorkInTurn(page, floorPage);
    await floorPage.close();
    const catchUpPage = await openPage(browser, url);
    const catch_up_ms = await catchUpFromTheLastStep(catchUpPage);
    await catchUpPage.close();
    const readingPage = await openPage(browser, url);
    const reading_ms = await readingTimes(readingPage);
    await readingPage.close();
    const one_file = { ...sizes([single]),
      first_frame_ms: await firstFrames(browser, pathToFileURL(single).href + "?args=-s%20-h") };
    const hosted_bytes = sizes(kHostedFiles.map((name) => path.join(folder, name)));
    const wasm_bytes = sizes([path.join(folder, "pundarvell.wasm")]);
    const announced = await announcedPerKey(browser, url);
    const typed_speech = await typedSpeech(browser, `${origin}/index.html`);
    const offline_ms = await offlineFrames(browser, webBuild);
    const slow_link = await slowLink(browser, url);
    const floor_figures = { canvas_frame_ms, wasm_frame_ms, canvas_key_work_ms };
    console.log(JSON.stringify({ first_frame_ms, slow_link, lighthouse: await lighthouse(webBuild),
      gzip_bytes: { program, page: page_total }, hosted_bytes, one_file, offline_ms, idle_prompt,
      idle_list, key_ms, announced, typed_speech, key_work_ms, catch_up_ms, reading_ms, floors: floor_figures,
      wasm_bytes }));
  } finally {
    await browser.close();
    server.close();
    floorServer.close();
    fs.rmSync(folder, { recursive: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
