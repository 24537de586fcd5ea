// The screen reader's side of the page, as a screen reader meets it: the
// live region says what the program's announcer worked out at each key
// (its rules have their table in screen_announcer_test.cpp), and the text
// the program types out as it types it, a finished piece at a time; the
// code so far on F2 or the button; the mirror silent but readable.
//
//   node announce_test.js announcer|typed_speech
"use strict";

const { check, openPage, typeKeys, settle, runCase } = require("./browser_session.js");

// Logs every new text of the live region (the same text set again is no
// change a screen reader must speak) with the page's clock, and whether
// the region was ever marked busy, which would hold back what it says.
// Watched from the document's first node: on a busy machine the program
// may start, and speak, before DOMContentLoaded.
function recordRegion() {
  window.heard = [];
  window.heardAt = [];
  window.busySeen = false;
  let last = "";
  new MutationObserver(() => {
    const region = document.getElementById("announcer");
    if (!region) {
      return;
    }
    window.busySeen = window.busySeen || region.getAttribute("aria-busy") === "true";
    if (region.textContent === last) {
      return;
    }
    last = region.textContent;
    window.heard.push(last.trim());
    window.heardAt.push(performance.now());
  }).observe(document, { childList: true, characterData: true, subtree: true, attributes: true,
    attributeFilter: ["aria-busy"] });
}

const heardCount = ({ page }) => page.evaluate(() => window.heard.length);

// The key, then what the region said once the program waited again.
async function hear(session, key, ended = false) {
  const before = await heardCount(session);
  await typeKeys(session, [key]);
  await settle(session, ended);
  const heard = await session.page.evaluate((n) => window.heard.slice(n), before);
  check(heard.length === 1, `${key}: the region changed ${heard.length} times: ${JSON.stringify(heard)}`);
  return heard[0];
}

function expectHeard(key, heard, test, what) {
  check(test(heard), `${key}: heard "${heard}", not ${what}`);
}

// The screen's mirror is in no live region, yet its text is in the
// accessibility tree for reading at leisure, its Russian words in Cyrillic
// letters as the live region says them (the program writes "Пpедставьтесь"
// with a Latin p).
async function mirrorIsSilentButReadable({ page }) {
  const regions = await page.evaluate(() => {
    const live = "[aria-live]:not([aria-live=off]), [role=status], [role=log], [role=alert]";
    const region = document.getElementById("announcer");
    return { mirror: document.getElementById("mirror").closest(live) !== null,
      announcer: `${region.getAttribute("aria-live")} ${region.getAttribute("aria-atomic")}` };
  });
  check(!regions.mirror, "the mirror is inside a live region");
  check(regions.announcer === "polite true", `the announcer's region is "${regions.announcer}"`);
  const names = [];
  const walk = (node) => {
    names.push(node.name || "");
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot({ root: await page.$("#mirror"), interestingOnly: false }));
  check(names.some((name) => name.includes("Представьтесь")),
    "the mirror's text is not in the accessibility tree with its Russian words in Cyrillic letters");
}

async function announcer(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"], recordRegion);
  const { page } = session;
  await settle(session, false);
  const first = await page.evaluate(() => window.heard.at(-1));
  check(first === "Представьтесь, пожалуйста:", `the name prompt was heard as "${first}"`);
  await mirrorIsSilentButReadable(session);

  expectHeard("Я", await hear(session, "Я"), (h) => h === "Я", "the typed letter");
  // The greeting is heard once it is typed, then the prompt under it.
  const before = await heardCount(session);
  await typeKeys(session, ["Enter"]);
  await settle(session, false);
  const greeting = await page.evaluate((n) => window.heard.slice(n), before);
  check(JSON.stringify(greeting) === JSON.stringify(["Приятно познакомиться, Я!!!..",
    "Нажмите 'Enter' для продолжения, 'ESC' для выхода..."]), `Enter: heard ${JSON.stringify(greeting)}`);

  const list = await hear(session, "Enter");
  expectHeard("Enter", list, (h) => h.startsWith("Ваша профессия... 22 пункта. ") &&
    h.endsWith(", 1 из 22, не отмечено"), "the professions, their number and the marked one");
  const steps = [
    ["ArrowDown", (h) => h.endsWith(", 2 из 22, не отмечено"), "the second line"],
    [" ", (h) => h === "отмечено", "the tick"],
    ["ArrowUp", (h) => h.endsWith(", 1 из 22, не отмечено"), "the first line"],
    ["ArrowDown", (h) => h.endsWith(", 2 из 22, отмечено"), "the ticked second line"],
    [" ", (h) => h === "снято", "the tick taken back"],
    ["F2", (h) => h === "Кода на экране пока нет.", "that no code is shown yet"],
  ];
  for (const [key, test, what] of steps) {
    expectHeard(key, await hear(session, key), test, what);
  }

  await typeKeys(session, ["Enter", "3", "0"]);
  const clothes = await hear(session, "Enter");
  expectHeard("Enter", clothes, (h) => h.includes(" значений и 7 дополнительных. "), "a category list");
  await hear(session, " ");
  await hear(session, "ArrowDown");
  // The same refusal twice is still a change of the region, heard again.
  const refusal = "Отметить можно только одно значение: сначала снимите прежнюю отметку.";
  for (let i = 0; i < 2; ++i) {
    expectHeard("Space", await hear(session, " "), (h) => h === refusal, "why the tick was refused");
  }
  const code = await hear(session, "F2");
  expectHeard("F2", code, (h) => h.startsWith("Ваш Geek-код: G") && h.endsWith(" a30"), "the code so far");
  const beforeClick = await heardCount(session);
  await page.click("#read-code-so-far");
  const again = await page.evaluate((n) => window.heard.slice(n), beforeClick);
  check(JSON.stringify(again) === JSON.stringify([code]), `the button read out ${JSON.stringify(again)}`);
  check(await page.evaluate(() => document.activeElement.id) === "screen",
    "the button did not give the focus back to the screen");
  const shown = () => page.$eval("#code-so-far", (note) => note.innerText);
  check(await shown() === code, `beside the button the page shows "${await shown()}"`);

  const end = await hear(session, "Escape", true);
  expectHeard("Escape", end, (h) => h.startsWith("Pundarvell ver "), "the exit banner");
  check(await shown() === "", `after the run's next change the page still shows "${await shown()}"`);
  const heard = await page.evaluate(() => window.heard);
  const mixed = heard.filter((h) => /[а-яё][a-z]|[a-z][а-яё]/i.test(h));
  check(mixed.length === 0, `Latin letters inside Russian words were heard: ${mixed.join(" | ")}`);
  check(!await page.evaluate(() => window.busySeen), "the live region was marked busy");
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

const kMostSilentMs = 10000;

// The title as it types itself out: its strip at once, each spelled-out
// word once typed, the version, the prompt; after Enter the introduction's
// first sentence once typed. Never ten seconds without a word, and the
// region never busy.
async function typed_speech(browser, server) {
  const session = await openPage(browser, server, [], recordRegion);
  const { page } = session;
  await settle(session, false);
  const { heard, heardAt } = await page.evaluate(() => ({ heard: window.heard, heardAt: window.heardAt }));
  check(JSON.stringify(heard) === JSON.stringify(["Pundarvell [encoder]: Pundarvell team", "Pundarvell", "Encoder",
    "Ver 5.1 - 09 Dec 99", "Нажмите 'Enter' для продолжения, 'ESC' для выхода..."]),
  `the title was heard as ${JSON.stringify(heard)}`);
  const gaps = heardAt.slice(1).map((at, i) => at - heardAt[i]);
  console.log(`the title's silences: ${gaps.map((gap) => (gap / 1000).toFixed(1)).join(", ")} s`);
  check(gaps.every((gap) => gap <= kMostSilentMs), `the title held a silence of ${Math.max(...gaps).toFixed(0)} ms`);
  const pressed = await page.evaluate(() => performance.now());
  await typeKeys(session, ["Enter"]);
  const first = await page.waitForFunction((n) => window.heard.length > n &&
    [window.heard[n], window.heardAt[n]], { timeout: 2 * kMostSilentMs }, heard.length);
  const [sentence, at] = await first.jsonValue();
  check(sentence === "Эта программа поможет написать Ваш собственный Geek-код!" && at - pressed <= kMostSilentMs,
    `${((at - pressed) / 1000).toFixed(1)} s after Enter the introduction began with "${sentence}"`);
  check(!await page.evaluate(() => window.busySeen), "the live region was marked busy");
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

runCase({ announcer, typed_speech });
