// The screen's text for reading at leisure: 25 lines beside the canvas,
// silent (the announcer says what changed). One block a row, so that a
// change of the screen lays out only the rows it touched, not all 25.
import { $ } from "./dom.js";

let rows = [];

// The program's 25 rows, joined by line ends.
function show(text) {
  text.split("\n").forEach((row, i, all) => {
    const line = i < all.length - 1 ? row + "\n" : row;
    if (rows[i].textContent !== line) {
      rows[i].textContent = line;
    }
  });
}

function ready() {
  const mirror = $("mirror");
  rows = Array.from({ length: 25 }, () => mirror.appendChild(document.createElement("span")));
}

// The screen's text as last shown, row by row.
const text = () => rows.map((row) => row.textContent).join("");

export { show, ready, text };

