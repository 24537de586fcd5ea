// The page and the files its runs touch, in headless Chromium, one case a
// run:
//
//   node page_files_test.js result_outside|null_result|two_copies
//
// A result file outside the run's folder, one that keeps nothing, and two
// copies of the page on one host, each with its offline copy. The environment is browser_test.js's.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const {
  check, scratchFolder, reference, openPage, typeKeys, settle, mirrorText, statusText, leavingAsks,
  runCase, kWebBuild, kTestData, kSampleCatalogue,
} = require("./browser_session.js");

const kAgain = " Enter на экране или «Начать заново» — новый опрос.";

// A result named outside the run's folder guards the answers as one
// inside it does: leaving asks, and "Сразу к вопросам" leaves the run alone.
async function result_outside(browser, server) {
  for (const option of ["-f/tmp/outside.res", "-f../up.res"]) {
    const session = await openPage(browser, server, ["-s", "-h", option]);
    const { page } = session;
    await settle(session, false);
    check(!await leavingAsks(page), `${option}: leaving asks before the first answer`);
    await typeKeys(session, ["T", "Enter", "Enter"]);
    await settle(session, false);
    check(await leavingAsks(page), `${option}: leaving mid-run with answers does not ask`);
    const list = await mirrorText(session);
    await page.click("#skip");
    await settle(session, false);
    check(await mirrorText(session) === list, `${option}: the click dropped the answers:\n${await mirrorText(session)}`);
    check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
    await page.close();
  }
}

// A whole run into /dev/null is said as it went: written, and not kept.
async function null_result(browser, server) {
  const shots = reference(kSampleCatalogue, path.join(kTestData, "interview_shots.txt"));
  const session = await openPage(browser, server, ["-s", "-h", "-f/dev/null"], null, shots.ended.date);
  await typeKeys(session, shots.ended.keys);
  await settle(session, true);
  const line = await statusText(session.page);
  check(line === "Код писался в /dev/null, а это не файл: он не сохранён." + kAgain, `the status reads "${line}"`);
}

// Serves the folder by each request's whole path, as a web host serves
// several copies of the page side by side.
function serveTree(folder) {
  const server = http.createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(new URL(request.url, "http://localhost").pathname));
    const file = path.join(folder, name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Two copies of the page under one host, /a/ and /b/ (another build):
// visiting both keeps both offline copies, and /a/ then reloads without
// network.
async function two_copies(browser) {
  const folder = scratchFolder();
  for (const copy of ["a", "b"]) {
    fs.mkdirSync(path.join(folder, copy));
    for (const name of ["index.html", "page.js", "pundarvell.js", "pundarvell.wasm", "sw.js"]) {
      fs.copyFileSync(path.join(kWebBuild, name), path.join(folder, copy, name));
    }
  }
  const worker = path.join(folder, "b", "sw.js");
  const built = /const kCache = "([^"]+)"/.exec(fs.readFileSync(worker, "utf8"))[1];
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(built, built + "-other"));
  const host = await serveTree(folder);
  const port = host.address().port;
  const address = (copy) => `http://127.0.0.1:${port}/${copy}/index.html`;
  const session = await openPage(browser, address("a"), []);
  const { page } = session;
  const offlineCopies = () => page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
    (await caches.keys()).length > 0, { polling: 100 });
  await offlineCopies();
  await page.goto(address("b"));
  await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.running());
  await offlineCopies();
  // Given time to settle either way; the check below says what it found.
  await page.waitForFunction(async () => (await caches.keys()).length === 2, { polling: 100, timeout: 10000 })
    .catch(() => null);
  const names = await page.evaluate(async () => (await caches.keys()).sort());
  check(names.length === 2 && names.some((name) => name.endsWith("/a/")) && names.some((name) => name.endsWith("/b/")),
    `the origin's caches are ${JSON.stringify(names)}`);

  host.closeAllConnections();
  await new Promise((resolve) => host.close(resolve));
  const reloaded = await page.goto(address("a"));
  check(reloaded && reloaded.fromServiceWorker(), "/a/ without network did not come from its offline copy");
  await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.running());
  check(session.errors.every((error) => error.includes("request failed")),
    "page errors: " + session.errors.join("; "));
}

runCase({ result_outside, null_result, two_copies });
