// What the browser tests share: the environment that tests/CMakeLists.txt
// sets, the scripted device's references, the page opened in headless
// Chromium or Firefox and driven key by key, and the run of one named case.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { serve, launchChromium, launchFirefox, press } = require("../../tools/browser/page_host.js");

const env = (name) => {
  const value = process.env[name];
  if (!value) {
    throw new Error(`${name} is not set`);
  }
  return value;
};

const kWebBuild = env("PUNDARVELL_WEB_BUILD");
const kTestData = env("PUNDARVELL_TEST_DATA");
const kSampleCatalogue = env("PUNDARVELL_SAMPLE_DAT");
const kStepTimeoutMs = 60000;

class Failure extends Error {}

function check(condition, message) {
  if (!condition) {
    throw new Failure(message);
  }
}

// ---- the references

// Every scratch folder of the run, removed when it ends, passed or not.
const scratchFolders = [];

function scratchFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pundarvell-web-test-"));
  scratchFolders.push(folder);
  return folder;
}

function removeScratchFolders() {
  for (const folder of scratchFolders.splice(0)) {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

function run(program, args) {
  return childProcess.execFileSync(program, args, { encoding: "buffer" });
}

// Each shot of the list as the scripted device ends it: its JSON and result file.
function reference(catalogue, shotsFile) {
  const folder = scratchFolder();
  run(env("PUNDARVELL_REFERENCE"), [catalogue, shotsFile, folder]);
  const shots = {};
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith(".json"))) {
    const name = file.slice(0, -5);
    const res = path.join(folder, name + ".res");
    shots[name] = JSON.parse(fs.readFileSync(path.join(folder, file), "utf8"));
    shots[name].result = fs.existsSync(res) ? fs.readFileSync(res) : null;
    shots[name].resultPath = res;
  }
  return shots;
}

// ---- the page

// Pins the page's calendar (not its clock) to a day given as YYYY-MM-DD.
function pinDate(day) {
  const RealDate = Date;
  const [year, month, date] = day.split("-").map(Number);
  const offset = new RealDate(year, month - 1, date, 12).getTime() - RealDate.now();
  window.Date = class extends RealDate {
    constructor(...args) {
      super(...(args.length > 0 ? args : [RealDate.now() + offset]));
    }
    static now() {
      return RealDate.now() + offset;
    }
  };
}

// The page's address: in the served folder, or the address of one file.
function pageAddress(where, query) {
  return typeof where === "string" ? where + query
    : `http://127.0.0.1:${where.address().port}/index.html${query}`;
}

async function openPage(browser, where, args, prepare, day, viewport) {
  const page = await browser.newPage();
  if (viewport) {
    await page.setViewport(viewport);
  }
  page.setDefaultTimeout(kStepTimeoutMs);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("requestfailed", (request) => errors.push("request failed: " + request.url()));
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  if (prepare) {
    await page.evaluateOnNewDocument(prepare);
  }
  if (day) {
    await page.evaluateOnNewDocument(pinDate, day);
  }
  const query = args.length > 0 ? "?args=" + encodeURIComponent(args.join(" ")) : "";
  await page.goto(pageAddress(where, query));
  await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.running());
  // Firefox speaks WebDriver BiDi, which has no DevTools session.
  const cdp = browser.protocol === "cdp" ? await page.createCDPSession() : null;
  return { page, cdp, errors, requests };
}

// Types the keys one by one, each after the program has taken the one before.
// A look comes before the wait: through WebDriver BiDi a wait costs some 50 ms
// even when it is over at once, and the program has mostly taken the key.
async function typeKeys(session, keys) {
  const { page } = session;
  for (const key of keys) {
    if (await page.evaluate(() => PundarvellPage.pendingKeys()) !== 0) {
      await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0, { polling: 5 });
    }
    await press(session, key);
  }
}

async function settle({ page }, ended) {
  if (ended) {
    await page.waitForFunction(() => !PundarvellPage.running());
  } else {
    await page.waitForFunction(() => PundarvellPage.idle());
  }
}

const mirrorText = ({ page }) => page.$eval("#mirror", (element) => element.textContent);
const statusText = (page) => page.$eval("#status", (element) => element.textContent);

// Whether leaving the page now would ask first.
const leavingAsks = (page) => page.evaluate(() => {
  const event = new Event("beforeunload", { cancelable: true });
  window.dispatchEvent(event);
  return event.defaultPrevented;
});

// Runs the case the command line names, in a fresh Chromium (or Firefox,
// for the cases of kFirefoxCases) with the page served from the make web
// build.
async function main(kCases, kFirefoxCases) {
  const name = process.argv[2];
  const run = kCases[name] || kFirefoxCases[name];
  check(run, `usage: ${path.basename(process.argv[1])} ${Object.keys({ ...kCases, ...kFirefoxCases }).join("|")}`);
  const server = await serve(kWebBuild);
  const browser = kFirefoxCases[name] ? await launchFirefox()
    : await launchChromium(["--autoplay-policy=no-user-gesture-required",
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows"]);
  try {
    await run(browser, server);
    console.log(`${name}: passed`);
  } finally {
    await browser.close();
    server.close();
    removeScratchFolders();
  }
}

function runCase(kCases, kFirefoxCases = {}) {
  main(kCases, kFirefoxCases).catch((error) => {
    console.error(error instanceof Failure ? `FAILED: ${error.message}` : error);
    process.exit(1);
  });
}

module.exports = {
  env, check, Failure, scratchFolder, run, reference, openPage, typeKeys, settle, mirrorText,
  statusText, leavingAsks, runCase, kWebBuild, kTestData, kSampleCatalogue, kStepTimeoutMs,
};
