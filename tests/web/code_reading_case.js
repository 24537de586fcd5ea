// The page's reading of codes, for browser_test.js: under the block, every
// token of the code the run wrote; in "Прочитать чужой код", a table of
// pasted codes (one line, a block over several lines with extra blanks,
// unknown tokens, garbage) read token by token, each unknown one marked,
// nothing thrown and nothing of the pasted text taken for markup. Where the
// catalogue tool can read the same code, the page's lines are its lines.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const k312 = "читатель Geek Code 3.12";
const kUnknown = "неизвестный токен";

const kPasted = [
  { what: "a code on one line", text: "GCS/E a30 d+* s++:-> C z*",
    tokens: [["GCS/E", true], ["a30", true], ["d+*", true], ["s++:->", true], ["C", true], ["z*", true]],
    fragments: { "z*": k312 }, byTool: true },
  { what: "a block with line breaks and extra blanks",
    text: "  -----BEGIN GEEK CODE BLOCK-----\r\nVersion: 3.12\r\n\r\nGCS   d+\t C++\n   U  h!  \n------END GEEK CODE BLOCK------\n",
    tokens: [["GCS", true], ["d+", true], ["C++", true], ["U", true], ["h!", true]],
    fragments: { "h!": k312 }, byTool: true },
  { what: "unknown tokens among known ones", text: "d++ QQ+ C d:+",
    tokens: [["d++", true], ["QQ+", false], ["C", true], ["d:+", false]],
    fragments: { "QQ+": kUnknown, "d:+": "неизвестная часть" } },
  { what: "garbage", text: "<img src=x onerror=\"window.injected=1\"> \u0000\u0007 ::: ??? 🙂 ёжик\u00a0x",
    tokens: [["<img", false], ["src=x", false], ["onerror=\"window.injected=1\">", false],
      ["\ufffd\u0007", false], [":::", false], ["???", false], ["🙂", false], ["ёжик\u00a0x", false]],
    fragments: { "🙂": kUnknown } },
  { what: "nothing", text: " \n\t ", tokens: [], fragments: {} },
];

// The tokens of a reading list as the page shows them.
function shownReading(page, list) {
  return page.$$eval(`${list} > li`, (items) => items.map((item) => ({
    token: item.querySelector("code").textContent,
    known: !item.classList.contains("unknown"),
    lines: [...item.querySelectorAll(".reading")].map((line) => line.textContent),
  })));
}

// The catalogue tool's explanation of a result file holding these lines.
function toolReading(tool, catalogue, codeLines) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pundarvell-reading-"));
  const result = path.join(folder, "geek.res");
  fs.writeFileSync(result, Buffer.from(codeLines.map((line) => "GC: " + line + "\r\n").join(""), "latin1"));
  try {
    return childProcess.execFileSync(tool, ["explain", result, catalogue], { encoding: "utf8" });
  } catch (error) {
    return error.stdout;  // exit code 1: an unknown token, still explained
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

function checkLinesAreTheTools(check, what, shown, explained) {
  for (const token of shown) {
    for (const line of token.lines) {
      check(explained.includes(line), `${what}: "${token.token}" reads "${line}", which the catalogue tool does not print`);
    }
  }
}

// After a whole run: the block's tokens, in order, each known, each line
// the catalogue tool's for the same result file.
async function checkResultReading({ page }, block, resultPath, tools) {
  const tokens = block.split("\n").filter((line) => line && !/^(-----|Version:)/.test(line))
    .join(" ").split(" ").filter((token) => token);
  const shown = await shownReading(page, "#code-reading");
  tools.check(JSON.stringify(shown.map((token) => token.token)) === JSON.stringify(tokens),
    `the reading under the block lists ${shown.map((token) => token.token).join(" ")}, not the code's tokens`);
  tools.check(shown.every((token) => token.known && token.lines.length > 0), "a token of the page's own code is not read");
  const explained = childProcess.execFileSync(tools.catalogueTool, ["explain", resultPath, tools.sampleCatalogue],
    { encoding: "utf8" });
  checkLinesAreTheTools(tools.check, "the run's code", shown, explained);
}

async function pastedCodes(browser, server, tools) {
  const session = await tools.openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  await tools.settle(session, false);
  for (const c of kPasted) {
    await page.$eval("#foreign-code", (area, text) => { area.value = text; }, c.text);
    await page.click("#read-code");
    const shown = await shownReading(page, "#foreign-reading");
    const got = JSON.stringify(shown.map((token) => [token.token, token.known]));
    tools.check(got === JSON.stringify(c.tokens), `${c.what}: the page reads ${got}`);
    for (const token of shown) {
      tools.check(token.lines.length > 0, `${c.what}: "${token.token}" has no reading`);
      const fragment = c.fragments[token.token];
      tools.check(!fragment || token.lines.some((line) => line.includes(fragment)),
        `${c.what}: "${token.token}" reads ${JSON.stringify(token.lines)}, without "${fragment}"`);
    }
    if (c.byTool) {
      const lines = c.text.split("\n").filter((line) => !/^\s*(-----|Version:)/.test(line))
        .map((line) => line.trim().split(/\s+/).join(" "));
      checkLinesAreTheTools(tools.check, c.what, shown,
        toolReading(tools.catalogueTool, tools.sampleCatalogue, lines));
    }
  }
  const injected = await page.evaluate(() => window.injected === undefined &&
    document.querySelector("#foreign-reading img") === null);
  tools.check(injected, "the pasted garbage was taken for markup");
  tools.check(await page.evaluate(() => PundarvellPage.running()), "reading a code ended the run");
  tools.check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

module.exports = { checkResultReading, pastedCodes };
