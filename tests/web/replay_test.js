// The page's steps back, its shared links and its pictures, in headless
// Chromium, one case per run:
//
//   node replay_test.js back|back_early|share|picture
//
// What the page must show and write after going back is computed here and
// now by the terminal edition's program on the scripted device
// (pundarvell-web-reference) and by the screenshot tool, for the straight
// run that answered so from the start (back_shots.txt).
"use strict";

const path = require("path");
const {
  check, reference, openPage, typeKeys, settle, mirrorText, runCase, kSampleCatalogue, kTestData,
} = require("./browser_session.js");
const { pictures, canvasPixels, comparePixels, compareText } = require("./screen_pictures.js");

// The longest catching up may take (from the press to the screen drawn).
const kCatchUpMs = 1000;

// Logs the time of each Alt+Backspace, before the page takes it.
function recordBackPresses() {
  window.backPresses = [];
  window.addEventListener("keydown", (event) => {
    if (event.key === "Backspace" && event.altKey) {
      window.backPresses.push(performance.now());
    }
  }, true);
}

// Logs what the program draws (each drawing hands the page the screen's
// text) and sounds, with the page's clock.
function recordDrawingAndTones() {
  window.drawn = [];
  window.tones = 0;
  const { mirror, toneOn, bell } = PundarvellPage;
  PundarvellPage.mirror = (text) => {
    window.drawn.push([performance.now(), text]);
    mirror(text);
  };
  PundarvellPage.toneOn = (hertz) => {
    ++window.tones;
    toneOn(hertz);
  };
  PundarvellPage.bell = () => {
    ++window.tones;
    bell();
  };
}

async function pressBackKey({ page }) {
  await page.keyboard.down("Alt");
  await page.keyboard.press("Backspace");
  await page.keyboard.up("Alt");
}

async function pressBack(session) {
  await pressBackKey(session);
  await settle(session, false);
}

// The run answered as interview_shots.txt answers it, gone back at a list
// (twice in a row, by the key), at the typed years (by the button), at the
// sex question and from the written code at the end, and each time answered
// as back_shots.txt answers: where it lands, the screen is the question as
// the straight run first shows it, drawn once, caught up within kCatchUpMs
// and silent (the straight run's refused tick is caught up with on the way);
// the screen at the end, geek.res and the reading of a shared link are the
// straight run's.
async function back(browser, server) {
  const shotsFile = path.join(kTestData, "back_shots.txt");
  const shots = reference(kSampleCatalogue, shotsFile);
  const images = pictures(kSampleCatalogue, shotsFile);
  const straight = shots.changed.keys;
  for (const name of Object.keys(shots)) {
    check(JSON.stringify(shots[name].keys) === JSON.stringify(straight.slice(0, shots[name].keys.length)),
      `${name}: its keys do not begin the straight run's`);
  }
  // The first answers, typed where the straight run's question was shown,
  // then the steps back that lead to it again.
  const detours = [
    { to: "clothes_asked", answer: ["ArrowDown", " ", ...Array(5).fill("ArrowDown"), " ", "Enter", "Enter"],
      backs: 2 },
    { to: "years_asked", answer: ["5", "Enter"], backs: 1, button: true },
    { to: "sex_asked", answer: ["y", "Enter"], backs: 1 },
    { to: "last_asked", answer: straight.slice(shots.last_asked.keys.length, shots.changed_shown.keys.length),
      backs: 1 },
  ];
  const session = await openPage(browser, server, shots.changed.options, recordBackPresses, shots.changed.date);
  const { page } = session;
  await page.evaluate(recordDrawingAndTones);
  let typed = 0;
  for (const detour of detours) {
    const shot = shots[detour.to];
    await typeKeys(session, straight.slice(typed, shot.keys.length));
    await typeKeys(session, detour.answer);
    await settle(session, false);
    const tones = await page.evaluate(() => window.tones);
    for (let i = 0; i < detour.backs; ++i) {
      const before = await page.evaluate(() => [window.drawn.length, window.backPresses.length]);
      if (detour.button) {
        await page.click("#back");
        await settle(session, false);
      } else {
        await pressBack(session);
      }
      const after = await page.evaluate(([drawn, presses]) =>
        ({ drawn: window.drawn.slice(drawn), pressed: window.backPresses[presses] }), before);
      check(after.drawn.length === 1, `${detour.to}: going back drew ${after.drawn.length} screens, not one`);
      if (!detour.button) {
        const took = after.drawn[0][0] - after.pressed;
        console.log(`${detour.to}: caught up in ${took.toFixed(1)} ms`);
        check(took < kCatchUpMs, `${detour.to}: catching up took ${took.toFixed(1)} ms`);
      }
    }
    compareText(detour.to, "the text mirror after going back", await mirrorText(session), shot.mirror);
    check(await page.evaluate(() => window.tones) === tones, `${detour.to}: catching up sounded a tone`);
    check(await page.evaluate(() => document.activeElement.id) === "screen",
      `${detour.to}: the screen does not have the keys after going back`);
    typed = shot.keys.length;
  }
  await typeKeys(session, straight.slice(typed, shots.changed_shown.keys.length));
  await settle(session, false);
  compareText("changed_shown", "the text mirror", await mirrorText(session), shots.changed_shown.mirror);
  comparePixels("changed_shown", await canvasPixels(session), images.changed_shown);
  await typeKeys(session, straight.slice(shots.changed_shown.keys.length));
  await settle(session, true);
  compareText("changed", "the text mirror", await mirrorText(session), shots.changed.mirror);
  const written = await page.evaluate(async () => {
    const bytes = new Uint8Array(await (await fetch(document.getElementById("download").href)).arrayBuffer());
    return btoa(String.fromCharCode(...bytes));
  });
  check(Buffer.from(written, "base64").equals(shots.changed.result), "geek.res differs from the straight run's");
  await sharedResultIsRead(browser, server, session);
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

const readingOf = (page, list) => page.$eval(list, (element) => element.innerHTML);

// "Поделиться" under the block copies a link that opens the page with the
// run's code (the block's lines inside its frame) read in "Прочитать чужой
// код", as that box reads it here.
async function sharedResultIsRead(browser, server, { page }) {
  await browser.defaultBrowserContext().overridePermissions(`http://127.0.0.1:${server.address().port}`,
    ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  await page.click("#share-code");
  await page.waitForFunction(() => document.getElementById("share-code-note").textContent !== "");
  const link = await page.evaluate(() => navigator.clipboard.readText());
  check(/#%D0%BA%D0%BE%D0%B4=/.test(link), `the shared link ${link} does not carry the code in its fragment`);
  const opened = await openPage(browser, link, []);
  await opened.page.waitForFunction(() => document.querySelectorAll("#foreign-reading li").length > 0);
  const [box, read] = [await opened.page.$eval("#foreign-code", (area) => area.value),
    await readingOf(opened.page, "#foreign-reading")];
  check(opened.errors.length === 0, "page errors: " + opened.errors.join("; "));
  // A page behind another takes no clicks.
  await opened.page.close();
  const code = await page.$eval("#code-block", (block) => block.textContent.split("\n")
    .filter((line) => line !== "" && !/^(-----|Version:)/.test(line)).join("\n"));
  compareText("shared", "the code in the box", box, code);
  await page.$eval("#foreign-code", (area, text) => { area.value = text; }, code);
  await page.click("#read-code");
  compareText("shared", "the reading of the shared link", read, await readingOf(page, "#foreign-reading"));
}

// Records the mirror's text whenever it changes, for the cases where going
// back must do nothing.
async function mirrorChanges({ page }, during) {
  await page.evaluate(() => {
    window.mirrors = [];
    new MutationObserver(() => window.mirrors.push(document.getElementById("mirror").textContent))
      .observe(document.getElementById("mirror"), { subtree: true, childList: true, characterData: true });
  });
  await during();
  return page.evaluate(() => window.mirrors);
}

// Going back at the title, in the introduction and at the name prompt
// before the first answer does nothing: the run goes on where it was.
async function backEarly(browser, server) {
  const row = (text, n) => text.split("\n")[n - 1] || "";
  for (const [args, what, rowNo] of [[[], "the title", 8], [["-s"], "the introduction", 2]]) {
    const session = await openPage(browser, server, args);
    const { page } = session;
    await page.waitForFunction((n) => (document.getElementById("mirror").textContent.split("\n")[n - 1] || "").trim().length > 3,
      { polling: 20 }, rowNo);
    const before = row(await mirrorText(session), rowNo).trimEnd();
    const seen = await mirrorChanges(session, async () => {
      await pressBackKey(session);
      await page.click("#back");
      await new Promise((resolve) => setTimeout(resolve, 1000));
    });
    check(seen.length > 0 && seen.every((text) => row(text, rowNo).startsWith(before)),
      `going back in ${what} did not let it type on from "${before}": ${JSON.stringify(seen.map((t) => row(t, rowNo)))}`);
    check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
    await page.close();
  }
  const start = reference(kSampleCatalogue, path.join(kTestData, "start_shots.txt")).start;
  const session = await openPage(browser, server, start.options);
  await settle(session, false);
  await typeKeys(session, ["В", "а"]);
  await settle(session, false);
  const typed = await mirrorText(session);
  const seen = await mirrorChanges(session, () => pressBack(session));
  check(seen.length === 0 && await mirrorText(session) === typed, "going back at the name prompt changed the screen");
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

// A code in the reading box shared: the link copied (with its message),
// through the share sheet on a phone, shown selected where the page may not
// copy; the link opens the page with the code read as in the box. A
// fragment with markup, one of 100,000 characters or spelled wrong is read
// as text, and one that carries no code is left alone.
async function share(browser, server) {
  const code = "GCS/E a30 d+* s++:-> C z*";
  const origin = `http://127.0.0.1:${server.address().port}`;
  await browser.defaultBrowserContext().overridePermissions(origin,
    ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const session = await openPage(browser, server, ["-s", "-h"]);
  const { page } = session;
  await settle(session, false);
  await page.$eval("#foreign-code", (area, text) => { area.value = text; }, code);
  await page.click("#read-code");
  const readHere = await readingOf(page, "#foreign-reading");
  await page.click("#share-foreign");
  await page.waitForFunction(() => document.getElementById("share-foreign-note").textContent !== "");
  const note = await page.$eval("#share-foreign-note", (element) => element.textContent);
  check(note.startsWith("Ссылка скопирована"), `the note after sharing says "${note}"`);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  const opened = async (address, ready) => {
    const other = await openPage(browser, address, []);
    await other.page.waitForFunction(ready || (() => document.querySelectorAll("#foreign-reading li").length > 0));
    return other;
  };
  const shared = await opened(link);
  compareText("shared", "the code in the box", await shared.page.$eval("#foreign-code", (area) => area.value), code);
  compareText("shared", "the reading", await readingOf(shared.page, "#foreign-reading"), readHere);
  check(shared.errors.length === 0, "page errors: " + shared.errors.join("; "));
  await shared.page.close();

  // Without a clipboard the link stands selected; on a phone the share sheet takes it.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new Error("denied"));
  });
  await page.click("#share-foreign");
  await page.waitForFunction(() => String(document.getSelection()).startsWith("http"));
  compareText("no clipboard", "the selected link", await page.evaluate(() => String(document.getSelection())), link);
  const phone = await openPage(browser, server, ["-s", "-h"], () => {
    window.sharedData = [];
    navigator.share = (data) => {
      window.sharedData.push(data);
      return Promise.resolve();
    };
  }, null, { width: 412, height: 915, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await settle(phone, false);
  await phone.page.$eval("#foreign-code", (area, text) => { area.value = text; }, code);
  await phone.page.tap("#share-foreign");
  await phone.page.waitForFunction(() => window.sharedData.length > 0);
  const sheet = await phone.page.evaluate(() => window.sharedData[0].url);
  compareText("phone", "the link handed to the share sheet", sheet, link);
  await phone.page.close();

  const base = `${origin}/index.html#${encodeURIComponent("код")}=`;
  const markup = "<img src=x onerror=\"window.injected=1\"><script>window.injected=2</script>";
  const long = ("d+ x" + "y".repeat(95) + " ").repeat(1000);
  for (const [what, fragment, text] of [
    ["markup", encodeURIComponent(markup), markup],
    ["100,000 characters", encodeURIComponent(long), long],
    ["a broken escape", "C%2B%2B%E0%A4%A", "C%2B%2B%E0%A4%A"]]) {
    const other = await opened(base + fragment);
    compareText(what, "the code in the box", await other.page.$eval("#foreign-code", (area) => area.value), text);
    const injected = await other.page.evaluate(() => window.injected === undefined &&
      document.querySelector("#foreign-reading img, #foreign-reading script") === null);
    check(injected, `${what}: the fragment was taken for markup`);
    check(other.errors.length === 0, `${what}: page errors: ` + other.errors.join("; "));
    await other.page.close();
  }
  const none = await opened(`${origin}/index.html#reading`, () => PundarvellPage.running());
  check(await none.page.$eval("#foreign-code", (area) => area.value) === "", "a fragment without a code filled the box");
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

// Catches the links the page clicks to download, with the bytes they lead to.
function catchDownloads() {
  window.downloads = [];
  HTMLAnchorElement.prototype.click = function () {
    const link = this;
    window.downloads.push(fetch(link.href).then((response) => response.arrayBuffer())
      .then((bytes) => ({ name: link.download, bytes: new Uint8Array(bytes) })));
  };
}

// "Сохранить картинку" at the name prompt (the cursor shown) and in a list
// (the cursor hidden): geek.png, a PNG of 720×400 or of twice that, whose
// pixels are the canvas's, each four times over at twice the size.
async function picture(browser, server) {
  const session = await openPage(browser, server, ["-s", "-h"], catchDownloads);
  const { page } = session;
  await settle(session, false);
  for (const [where, keys] of [["the name prompt", ["В"]], ["the professions", ["Enter", "Enter"]]]) {
    await typeKeys(session, keys);
    await settle(session, false);
    const canvas = await canvasPixels(session);
    for (const scale of [1, 2]) {
      await page.evaluate((double) => { document.getElementById("picture-double").checked = double; }, scale === 2);
      await page.click("#save-picture");
      await page.waitForFunction(() => window.downloads.length > 0);
      const saved = await page.evaluate(async () => {
        const { name, bytes } = await window.downloads.pop();
        const image = await createImageBitmap(new Blob([bytes]));
        const board = new OffscreenCanvas(image.width, image.height).getContext("2d");
        board.drawImage(image, 0, 0);
        const rgba = board.getImageData(0, 0, image.width, image.height).data;
        let text = "";
        for (let i = 0; i < rgba.length; i += 0x8000) {
          text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
        }
        return { name, signature: Array.from(bytes.subarray(0, 8)), width: image.width, height: image.height,
          rgba: btoa(text) };
      });
      const what = `${where} at ${scale}×`;
      check(saved.name === "geek.png", `${what}: the picture is named ${saved.name}`);
      check(JSON.stringify(saved.signature) === JSON.stringify([137, 80, 78, 71, 13, 10, 26, 10]), `${what}: not a PNG`);
      check(saved.width === canvas.width * scale && saved.height === canvas.height * scale,
        `${what}: the picture is ${saved.width}×${saved.height}`);
      const rgba = Buffer.from(saved.rgba, "base64");
      let wrong = 0;
      for (let y = 0; y < saved.height; ++y) {
        for (let x = 0; x < saved.width; ++x) {
          const at = (y * saved.width + x) * 4;
          const from = (Math.floor(y / scale) * canvas.width + Math.floor(x / scale)) * 4;
          wrong += rgba.compare(canvas.rgba, from, from + 4, at, at + 4) === 0 ? 0 : 1;
        }
      }
      check(wrong === 0, `${what}: ${wrong} pixels differ from the canvas's`);
    }
  }
  check(session.errors.length === 0, "page errors: " + session.errors.join("; "));
}

runCase({ back, back_early: backEarly, share, picture });
