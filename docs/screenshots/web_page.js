// The README's picture of the web page (make web-screenshot): the page from
// the make web build in headless Chromium, at a category question with a
// value and a modifier ticked, saved as docs/screenshots/web_page.png.
//
//   node web_page.js WEB_BUILD OUTPUT.png
"use strict";

const { serve, launchChromium, press } = require("../../tools/browser/page_host.js");

// The README's category_question shot: the name, the greeting's pause, two
// professions, the age, then the second value and the second modifier.
const kKeys = ["В", "а", "с", "я", "Enter", "Enter", " ", "ArrowDown", "ArrowDown", "ArrowDown",
  "ArrowDown", " ", "Enter", "3", "0", "Enter", "ArrowDown", " ", "ArrowDown", "ArrowDown",
  "ArrowDown", "ArrowDown", "ArrowDown", " "];

async function main() {
  const [folder, output] = process.argv.slice(2);
  const server = await serve(folder);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?args=-s%20-h`);
    await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.idle());
    const cdp = await page.createCDPSession();
    for (const key of kKeys) {
      await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0, { polling: 5 });
      await press({ page, cdp }, key);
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
