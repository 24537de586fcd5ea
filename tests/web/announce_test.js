// The screen reader's side of the page, as a screen reader meets it: the
// live region says what the program's announcer worked out at each key
// (its rules have their table in screen_announcer_test.cpp), busy while
// text types itself out; the code so far on F2 or the button; the mirror
// silent but readable.
//
//   node announce_test.js announcer
"use strict";

const { check, openPage, typeKeys, settle, runCase } = require("./browser_session.js");

// Logs every new text of the live region while it is not busy (the same
// text set again is no change a screen reader must speak), and counts the
// changes made while it is. Watched from the document's first node: on a
// busy machine the program may start, and speak, before DOMContentLoaded.
function recordRegion() {
  window.heard = [];
  window.busyChanges = 0;
  window.busySeen = false;
  let last = "";
  new MutationObserver(() => {
    const region = document.getElementById("announcer");
    if (!region) {
      return;
    }
    const busy = region.getAttribute("aria-busy") === "true";
    window.busySeen = window.busySeen || busy;
    if (region.textContent === last) {
      return;
    }
    last = region.textContent;
    if (busy) {
      ++window.busyChanges;
    } else {
      window.heard.push(last.trim());
    }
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
  const greeting = await hear(session, "Enter");
  expectHeard("Enter", greeting, (h) => h.startsWith("Приятно познакомиться, Я") &&
    h.includes("Нажмите 'Enter' для продолжения"), "the whole greeting");
  const busy = await page.evaluate(() => ({ seen: window.busySeen, changes: window.busyChanges }));
  check(busy.seen && busy.changes === 0,
    `the greeting typed itself out with the region busy ${busy.seen}, changed ${busy.changes} times meanwhile`);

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
  const before = await heardCount(session);
  await page.click("#read-code-so-far");
  const again = await page.evaluate((n) => window.heard.slice(n), before);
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
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

runCase({ announcer });
