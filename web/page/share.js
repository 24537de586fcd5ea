// "Поделиться": a link to this page with a code in its fragment (#код=…),
// which no server ever sees; the page opened by it reads the code in
// "Прочитать чужой код", as a paste is read. On a phone the system's share
// sheet takes the link where there is one; elsewhere it is copied, or,
// where the browser gives the page no clipboard, shown selected for Ctrl-C.
import { $ } from "./dom.js";
import * as PageReading from "./reading.js";

const kName = "код";

function link(code) {
  return location.href.split("#")[0] + "#" + encodeURIComponent(kName) + "=" +
    encodeURIComponent(code);
}

// Text spelled wrong for a fragment stays as it stands.
function decoded(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

// The code the page's address carries, or null.
function fragmentCode() {
  const fragment = location.hash.slice(1);
  const at = fragment.indexOf("=");
  return at >= 0 && decoded(fragment.slice(0, at)) === kName ? decoded(fragment.slice(at + 1)) : null;
}

// The run's code: the block's lines inside its frame.
function resultCode() {
  return $("code-block").textContent.split("\n")
    .filter((line) => line !== "" && !/^(-----|Version:)/.test(line)).join("\n");
}

async function share(code, note) {
  const address = link(code);
  note.replaceChildren();
  if (navigator.share && matchMedia("(pointer: coarse)").matches) {
    try {
      await navigator.share({ title: "Geek Code", url: address });
      return;
    } catch (error) {
      if (error.name === "AbortError") {
        return;  // the sheet was closed
      }
    }
  }
  try {
    await navigator.clipboard.writeText(address);
    note.textContent = "Ссылка скопирована: вставьте её в письмо или сообщение.";
  } catch {
    const shown = document.createElement("span");
    shown.className = "shared-link";
    shown.textContent = address;
    note.append("Браузер не даёт странице копировать: ссылка выделена, нажмите Ctrl-C. ", shown);
    document.getSelection().selectAllChildren(shown);
  }
}

function readFragment() {
  const code = fragmentCode();
  if (code !== null) {
    $("foreign-code").value = code;
    PageReading.readForeign();
    $("reading").scrollIntoView({ block: "nearest" });
  }
}

function ready() {
  readFragment();
  window.addEventListener("hashchange", readFragment);
  $("share-code").addEventListener("click", () => share(resultCode(), $("share-code-note")));
  $("share-foreign").addEventListener("click",
    () => share($("foreign-code").value.trim(), $("share-foreign-note")));
}

export { ready };

