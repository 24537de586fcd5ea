// The program's screen on the canvas: the pictures the web device hands
// over, the blinking cursor, and the canvas's size.
import { $ } from "./dom.js";

// The VGA's cursor blinks at a sixteenth of its 70 Hz frame rate: eight
// frames on, eight off.
const kBlinkMs = 8000 / 70;
// page.css: the room kept above the screen and below it.
const kBoxPadding = 6;
// A character cell's width in the canvas's pixels.
const kCellWidth = 9;
const kBottomMargin = 8;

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
    follow();
    return;
  }
  if (!wasBlinking) {
    blinkTimer = setInterval(blink, kBlinkMs);
  }
  paintCursor(true);
  follow();
}

// The screen's size. On a touch screen, or in a window narrower than the
// screen at one CSS pixel a pixel, it fills the width (or the height) at
// a fractional scale; elsewhere it takes whole device pixels per pixel, as
// many as the room below the heading allows. At one device pixel a pixel
// or more the picture is scaled without smoothing (sharp, the odd pixel a
// device pixel wider at fractional scales, which the dense screens of
// phones hide); below that, smoothing keeps every stroke of the letters.
// The width the screen may take: the box's, less the key bar where it
// stands beside the screen (a phone on its side, page.css).
function roomBeside(box) {
  const style = getComputedStyle(box);
  if (style.flexDirection !== "row") {
    return box.clientWidth;
  }
  return box.clientWidth - $("keybar").offsetWidth - parseFloat(style.columnGap);
}

function fit() {
  const ratio = window.devicePixelRatio || 1;
  const box = $("screen-box");
  const width = roomBeside(box);
  const top = box.getBoundingClientRect().top + window.scrollY + kBoxPadding;
  const touch = window.matchMedia("(pointer: coarse)").matches;
  let cssScale;
  if (zoomed()) {
    cssScale = 1;
  } else if (touch || width < canvas.width) {
    cssScale = Math.min(width / canvas.width, (window.innerHeight - 2 * kBoxPadding) / canvas.height);
  } else {
    const height = window.innerHeight - top - kBottomMargin;
    const room = Math.min(width * ratio / canvas.width, height * ratio / canvas.height);
    cssScale = Math.max(1, Math.floor(room)) / ratio;
  }
  canvas.style.width = (canvas.width * cssScale) + "px";
  canvas.style.height = (canvas.height * cssScale) + "px";
  canvas.classList.toggle("smooth", cssScale * ratio < 1);
}

// The screen as a still picture at a whole number of pixels a pixel: the
// canvas, with the cursor drawn where the program shows one.
function still(scale) {
  const picture = document.createElement("canvas");
  picture.width = canvas.width * scale;
  picture.height = canvas.height * scale;
  const painter = picture.getContext("2d");
  painter.imageSmoothingEnabled = false;
  painter.drawImage(canvas, 0, 0, picture.width, picture.height);
  const c = cursorState;
  if (c && c.visible && !cursorDrawn) {
    painter.fillStyle = c.colour;
    painter.fillRect(c.x * scale, c.y * scale, c.w * scale, c.h * scale);
  }
  return picture;
}

// Zoomed, on a phone held upright: the screen at one CSS pixel a pixel in
// a view that scrolls sideways, kept where the cursor is (a list's lines
// start at the left).
const zoomed = () => $("screen-box").classList.contains("zoomed") &&
  window.matchMedia("(orientation: portrait)").matches;

function follow() {
  if (!zoomed()) {
    return;
  }
  const view = $("screen-view");
  const x = cursorState && cursorState.visible ? cursorState.x : 0;
  const margin = 4 * kCellWidth;
  if (x < view.scrollLeft + margin || x > view.scrollLeft + view.clientWidth - margin) {
    view.scrollLeft = Math.max(0, x - view.clientWidth / 2);
  }
}

function toggleZoom(event) {
  const on = $("screen-box").classList.toggle("zoomed");
  event.target.setAttribute("aria-pressed", String(on));
  event.target.textContent = on ? "Экран целиком" : "Экран крупнее";
  fit();
  follow();
}

function ready() {
  $("zoom").addEventListener("click", toggleZoom);
  canvas = $("screen");
  context = canvas.getContext("2d");
  canvas.dataset.cursor = "hidden";
  window.addEventListener("resize", fit);
  fit();
}

const element = () => canvas;
const focus = () => canvas.focus();

export { draw, cursor, still, ready, element, focus };

