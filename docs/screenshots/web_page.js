// The README's pictures of the web page (make web-screenshot): the page
// from the make web build in headless Chromium, at a category question with
// a value and a modifier ticked (docs/screenshots/web_page.png), and at the
// end, with the result, its block and the buttons that go back, share and
// save the screen (docs/screenshots/web_page_end.png).
//
//   node web_page.js WEB_BUILD OUTPUT.png END.png
"use strict";

const { serve, launchChromium, press } = require("../../tools/browser/page_host.js");

// The README's category_question shot: the name, the greeting's pause, two
// professions, the age, then the second value and the second modifier.
const kKeys = ["В", "а", "с", "я", "Enter", "Enter", " ", "ArrowDown", "ArrowDown", "ArrowDown",
  "ArrowDown", " ", "Enter", "3", "0", "Enter", "ArrowDown", " ", "ArrowDown", "ArrowDown",
  "ArrowDown", "ArrowDown", "ArrowDown", " "];
// Then that list, every later one as it is, the years and the sex, and the
// Enter that ends the run.
const kToTheEnd = [...Array(5).fill("Enter"), "5", ...Array(35).fill("Enter"), "y",
  ...Array(9).fill("Enter")];

async function typeKeys(page, cdp, keys) {
  for (const key of keys) {
    await page.waitForFunction(() => PundarvellPage.pendingKeys() === 0, { polling: 5 });
    await press({ page, cdp }, key);
  }
}

async function main() {
  const [folder, output, end] = process.argv.slice(2);
  const server = await serve(folder);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?args=-s%20-h`);
    await page.waitForFunction(() => typeof PundarvellPage !== "undefined" && PundarvellPage.idle());
    const cdp = await page.createCDPSession();
    await typeKeys(page, cdp, kKeys);
    await page.waitForFunction(() => PundarvellPage.idle());
    await page.screenshot({ path: output });
    await typeKeys(page, cdp, kToTheEnd);
    await page.waitForFunction(() => !PundarvellPage.running());
    // From the heading down to "Поделиться" under the block.
    const bottom = await page.$eval("#share-code", (button) =>
      Math.ceil(button.getBoundingClientRect().bottom + window.scrollY + 8));
    await page.screenshot({ path: end, captureBeyondViewport: true,
      clip: { x: 0, y: 0, width: 1280, height: bottom } });
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
