// The README's picture of the web page (make web-screenshot): the page from
// the make web build in headless Chromium, at a category question with a
// value and a modifier ticked, saved as docs/screenshots/web_page.png.
//
//   node web_page.js WEB_BUILD OUTPUT.png
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require("puppeteer-core");

// The README's category_question shot: the name, the greeting's pause, two
// professions, the age, then the second value and the second modifier.
const kKeys = ["В", "а", "с", "я", "Enter", "Enter", " ", "ArrowDown", "ArrowDown", "ArrowDown",
  "ArrowDown", " ", "Enter", "3", "0", "Enter", "ArrowDown", " ", "ArrowDown", "ArrowDown",
  "ArrowDown", "ArrowDown", "ArrowDown", " "];

function serve(folder) {
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
    ".wasm": "application/wasm", ".css": "text/css" };
  const server = http.createServer((request, response) => {
    const file = path.join(folder, path.basename(new URL(request.url, "http://localhost").pathname));
    if (!fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function main() {
  const [folder, output] = process.argv.slice(2);
  const server = await serve(folder);
  const args = ["--headless=new", "--disable-gpu"];
  if (process.getuid && process.getuid() === 0) {
    args.push("--no-sandbox");  // Chromium's sandbox cannot start as root
  }
  const browser = await puppeteer.launch({ executablePath: process.env.PUNDARVELL_CHROMIUM || "/usr/bin/chromium", args });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 760, height: 640 });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?args=-s%20-h`);
    await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.idle());
    const cdp = await page.createCDPSession();
    for (const key of kKeys) {
      await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0, { polling: 5 });
      if (key === " ") {
        await page.keyboard.press("Space");
      } else if (key.length > 1 || key < "\x7f") {
        await page.keyboard.press(key);
      } else {
        await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key });
        await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key });
      }
    }
    await page.waitForFunction(() => PundarvellPage.idle());
    await page.screenshot({ path: output });
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
