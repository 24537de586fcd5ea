// The page's reading of codes, for browser_test.js: under the block, every
// token of the code the run wrote, read from its result file by the
// catalogue first; in "Прочитать чужой код", every form of
// tests/support/reading_forms.tsv, the codes of tests/support/foreign_codes,
// codes in the shapes mail gives them and garbage, each token read as the
// catalogue tool's explain --json reads the same text (one reader), nothing
// thrown and nothing taken for markup.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");

const kForms = path.join(__dirname, "..", "support", "reading_forms.tsv");
const kForeignCodes = path.join(__dirname, "..", "support", "foreign_codes");

// The words of the forms table, one per line of the paste.
function formWords() {
  return fs.readFileSync(kForms, "utf8").split("\n")
    .filter((line) => line !== "" && !line.startsWith("#"))
    .map((line) => line.split("\t")[0]);
}

// The codes as their authors wrote them, each one paste; a text box holds
// Unicode with "\n" line ends, so a file in CP866 is none to paste.
function foreignCodes() {
  const utf8 = new TextDecoder("utf-8", { fatal: true });
  return fs.readdirSync(kForeignCodes).filter((name) => name.endsWith(".txt")).sort()
    .flatMap((name) => {
      try {
        const text = utf8.decode(fs.readFileSync(path.join(kForeignCodes, name)));
        return [{ what: name, text: text.replace(/\r\n?/g, "\n") }];
      } catch {
        return [];
      }
    });
}

const kPasted = () => [
  ...foreignCodes(),
  { what: "every form of the table", text: formWords().join("\n") },
  { what: "a quoted block with a signature around it",
    text: "> Вася wrote:\n> -----BEGIN GEEK CODE BLOCK-----\n> Version: 3.12\n> GCS d- s+:+ a33 C++$\n" +
      "> UL++>+++ P+ K? h! y?\n> -----END GEEK CODE BLOCK-----\n> -- \n> Вася\n" },
  { what: "quoted-printable with typographic dashes",
    text: "=2D=2D=2D=2D=2DBEGIN GEEK CODE BLOCK=2D=2D=2D=2D=2D\nVersion: 3.1\nGCS d\u2013 s+:+ C++(=\n---) W++,\n" +
      "------END GEEK CODE BLOCK------\n" },
  { what: "a labelled line", text: "Geek Code: GCS/E d+ s:++>: a- !tv e++." },
  { what: "garbage", text: "<img src=x onerror=\"window.injected=1\"> \u0000\u0007 ::: ??? 🙂 ёжик\u00a0x \ud800 x" },
  { what: "nothing", text: " \n\t " },
];

// The tokens of a reading list as the page shows them, and its notes.
function shownReading(page, list) {
  return page.$$eval(`${list} > li`, (items) => items.map((item) => ({
    note: item.classList.contains("note"),
    token: item.querySelector("code") ? item.querySelector("code").textContent : null,
    known: !item.classList.contains("unknown"),
    text: item.textContent,
    lines: [...item.querySelectorAll(".reading")].map((line) => line.textContent),
  })));
}

function toolJson(tool, args, input) {
  try {
    return JSON.parse(childProcess.execFileSync(tool, args, { encoding: "utf8", input }));
  } catch (error) {
    return JSON.parse(error.stdout);  // exit code 1: an unknown token, still read
  }
}

// The page lists what the tool reads, token for token and line for line,
// and then its notes.
function checkSameReading(check, what, shown, read) {
  const tokens = shown.filter((item) => !item.note);
  check(JSON.stringify(tokens.map((item) => [item.token, item.known])) ===
    JSON.stringify(read.tokens.map((token) => [token.word, token.known])),
    `${what}: the page reads ${tokens.map((item) => item.token + (item.known ? "" : "?")).join(" ")}; ` +
    `the tool ${read.tokens.map((token) => token.word + (token.known ? "" : "?")).join(" ")}`);
  for (let i = 0; i < Math.min(tokens.length, read.tokens.length); ++i) {
    const lines = read.tokens[i].lines.map(([, line]) => line);
    check(JSON.stringify(tokens[i].lines) === JSON.stringify(lines),
      `${what}: "${tokens[i].token}" reads ${JSON.stringify(tokens[i].lines)}, the tool ${JSON.stringify(lines)}`);
  }
  const notes = shown.filter((item) => item.note).map((item) => item.text);
  for (const note of read.notes) {
    check(notes.includes(note), `${what}: the note "${note}" is not shown`);
  }
}

// After a whole run: the block's tokens, in order, each known, each line
// the catalogue tool's for the same result file.
async function checkResultReading({ page }, block, resultPath, tools) {
  const tokens = block.split("\n").filter((line) => line && !/^(-----|Version:)/.test(line))
    .join(" ").split(" ").filter((token) => token);
  const shown = await shownReading(page, "#code-reading");
  const listed = shown.filter((item) => !item.note);
  tools.check(JSON.stringify(listed.map((item) => item.token)) === JSON.stringify(tokens),
    `the reading under the block lists ${listed.map((item) => item.token).join(" ")}, not the code's tokens`);
  tools.check(listed.every((item) => item.known && item.lines.length > 0), "a token of the page's own code is not read");
  const read = toolJson(tools.catalogueTool, ["explain", "--json", resultPath, tools.sampleCatalogue]);
  tools.check(read.result_file, "the tool does not take the run's file for a result file");
  checkSameReading(tools.check, "the run's code", shown, read);
}

// A megabyte of code reads within a second, its first tokens listed and the
// rest counted; past the cap the paste is cut, and the page says so.
async function largePastes(page, check) {
  for (const [what, words, cut] of [["64 KiB", 21845, false], ["1 MB", 350000, false], ["10 MB", 3500000, true]]) {
    await page.$eval("#foreign-code", (area, count) => { area.value = "d+ ".repeat(count); }, words);
    const took = await page.evaluate(() => {
      const start = performance.now();
      PageReading.readForeign();
      return performance.now() - start;
    });
    check(took < 1000, `${what}: reading the paste blocked the page for ${Math.round(took)} ms`);
    const notes = (await shownReading(page, "#foreign-reading")).filter((item) => item.note).map((item) => item.text);
    check(notes.some((note) => note.startsWith("Показаны первые 2000 частей кода")),
      `${what}: no sentence says how many tokens are left unread: ${JSON.stringify(notes)}`);
    check(cut === notes.some((note) => note.startsWith("Текст длиннее")),
      `${what}: the cut is ${cut ? "not " : ""}said: ${JSON.stringify(notes)}`);
  }
  await page.$eval("#foreign-code", (area) => { area.value = ""; });
}

async function pastedCodes(browser, server, tools) {
  const session = await tools.openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  await tools.settle(session, false);
  for (const c of kPasted()) {
    await page.$eval("#foreign-code", (area, text) => { area.value = text; }, c.text);
    await page.click("#read-code");
    const shown = await shownReading(page, "#foreign-reading");
    // What the page hands the program: a NUL and a lone surrogate become
    // the replacement character, as reading.js says.
    const handed = c.text.replace(/\0|\ud800/g, "\ufffd");
    const read = toolJson(tools.catalogueTool, ["explain", "--json", "-", tools.sampleCatalogue], handed);
    checkSameReading(tools.check, c.what, shown, read);
    tools.check(shown.length > 0, `${c.what}: the page shows nothing, not even a note`);
  }
  await largePastes(page, tools.check);
  const injected = await page.evaluate(() => window.injected === undefined &&
    document.querySelector("#foreign-reading img") === null);
  tools.check(injected, "the pasted garbage was taken for markup");
  tools.check(await page.evaluate(() => PundarvellPage.running()), "reading a code ended the run");
  tools.check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

module.exports = { checkResultReading, pastedCodes };
