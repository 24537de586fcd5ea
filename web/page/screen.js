// The program's screen on the canvas: the pictures the web device hands
// over, the blinking cursor, and the canvas's size.
"use strict";

const PageScreen = (() => {
  // The VGA's cursor blinks at a sixteenth of its 70 Hz frame rate: eight
  // frames on, eight off.
  const kBlinkMs = 8000 / 70;

  const $ = (id) => document.getElementById(id);
  let canvas, context;

  // The program's picture of the screen, for restoring what the cursor covered.
  let image = null;
  let cursorState = null;
  let cursorDrawn = false;
  let blinkTimer = null;

  function putImage(x, y, w, h) {
    const pixels = new Uint8ClampedArray(
      Module.HEAPU8.buffer, image.pointer, image.width * image.height * 4);
    context.putImageData(new ImageData(pixels, image.width, image.height), 0, 0, x, y, w, h);
  }

  function paintCursor(on) {
    const c = cursorState;
    if (on) {
      context.fillStyle = c.colour;
      context.fillRect(c.x, c.y, c.w, c.h);
    } else {
      putImage(c.x, c.y, c.w, c.h);
    }
    cursorDrawn = on;
    canvas.dataset.cursor = on ? "on" : "off";
  }

  function blink() {
    paintCursor(!cursorDrawn);
  }

  function draw(pointer, width, height, x, y, w, h) {
    image = { pointer, width, height };
    putImage(x, y, w, h);
    if (cursorDrawn) {
      paintCursor(true);
    }
  }

  function cursor(x, y, w, h, colour, visible) {
    const next = { x, y, w, h, colour, visible };
    if (cursorState && JSON.stringify(cursorState) === JSON.stringify(next)) {
      return;
    }
    const wasBlinking = cursorState && cursorState.visible;
    if (cursorDrawn) {
      paintCursor(false);
    }
    cursorState = next;
    if (!visible) {
      clearInterval(blinkTimer);
      blinkTimer = null;
      canvas.dataset.cursor = "hidden";
      return;
    }
    if (!wasBlinking) {
      blinkTimer = setInterval(blink, kBlinkMs);
    }
    paintCursor(true);
  }

  // Whole device pixels per screen pixel, as large as the window allows:
  // the picture stays crisp.
  function fit() {
    const box = $("screen-box");
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(box.clientWidth * ratio / canvas.width,
      (window.innerHeight - 8) * ratio / canvas.height);
    const scale = Math.max(1, Math.floor(room));
    canvas.style.width = (canvas.width * scale / ratio) + "px";
    canvas.style.height = (canvas.height * scale / ratio) + "px";
  }

  function ready() {
    canvas = $("screen");
    context = canvas.getContext("2d");
    canvas.dataset.cursor = "hidden";
    window.addEventListener("resize", fit);
    fit();
  }

  return { draw, cursor, ready, element: () => canvas };
})();
