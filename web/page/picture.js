// "Сохранить картинку": the screen as it is now, as geek.png at whole VGA
// pixels, 720×400 or twice that; the pixels the canvas shows.
import { $ } from "./dom.js";
import * as PageScreen from "./screen.js";

let address = null;

function save() {
  PageScreen.still($("picture-double").checked ? 2 : 1).toBlob((png) => {
    URL.revokeObjectURL(address);
    address = URL.createObjectURL(png);
    const link = document.createElement("a");
    link.href = address;
    link.download = "geek.png";
    link.click();
  }, "image/png");
}

function ready() {
  $("save-picture").addEventListener("click", () => {
    save();
    PageScreen.focus();
  });
}

export { ready };

