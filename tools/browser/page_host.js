// A built web page served on 127.0.0.1 and opened in headless Chromium or
// Firefox (puppeteer-core): what the browser tests, the bench and the
// README's picture of the page all need.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const kTypes = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
  ".wasm": "application/wasm", ".css": "text/css" };

// Serves the files of `folder` by their names, "/" as index.html, on a free
// port. With `sent`, every body goes out gzipped, as a web host would send
// it, and its bytes are added up in sent[name].
function serve(folder, sent) {
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://localhost").pathname) || "index.html";
    const file = path.join(folder, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" };
    let body = fs.readFileSync(file);
    if (sent) {
      body = zlib.gzipSync(body, { level: 9 });
      sent[name] = (sent[name] || 0) + body.length;
      Object.assign(headers, { "Content-Encoding": "gzip", "Cache-Control": "no-store" });
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Debian's Chromium, or the one PUNDARVELL_CHROMIUM names.
function launchChromium(extraArgs = []) {
  const args = ["--headless=new", "--disable-gpu", ...extraArgs];
  // Chromium's sandbox cannot start as root (as in CI).
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");
  }
  return puppeteer.launch({ executablePath: process.env.PUNDARVELL_CHROMIUM || "/usr/bin/chromium", args });
}

// Debian's Firefox ESR, or the one PUNDARVELL_FIREFOX names, driven through
// WebDriver BiDi.
function launchFirefox() {
  return puppeteer.launch({ browser: "firefox", headless: true,
    executablePath: process.env.PUNDARVELL_FIREFOX || "/usr/bin/firefox-esr" });
}

// One key as a keyboard gives it. Through WebDriver BiDi (no DevTools
// session) any one character is a key of its own; through DevTools the
// characters outside the US layout go as a Russian keyboard sends them,
// which puppeteer's own typing cannot.
async function press({ page, cdp }, key) {
  if (!cdp) {
    await page.keyboard.press(key);
  } else if (key === " ") {
    await page.keyboard.press("Space");
  } else if (key.length > 1 || /^[\x21-\x7e]$/.test(key)) {
    await page.keyboard.press(key);
  } else {
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key });
  }
}

// 400 kbit/s each way and 400 ms of round trip, as CDP emulates them.
const kSlowLink = { offline: false, latency: 400, downloadThroughput: 50000, uploadThroughput: 50000 };

// A new page without its cache, behind the slow link, `script` run in each
// document before the page's own (Chromium only: the link is a DevTools one).
async function slowLinkPage(browser, script) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.evaluateOnNewDocument(script);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", kSlowLink);
  return page;
}

module.exports = { serve, launchChromium, launchFirefox, press, slowLinkPage };
