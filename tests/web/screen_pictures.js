// The screen as pictures, for the browser tests: the screenshot tool's
// pictures of a shot list, the page's canvas as it shows the screen, and the
// two compared pixel by pixel; texts compared with both shown on failure.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { env, check, scratchFolder, run } = require("./browser_session.js");

// The screenshot tool's pictures of the shots, as RGB rows.
function pictures(catalogue, shotsFile) {
  const folder = scratchFolder();
  run(env("PUNDARVELL_SCREENSHOT_TOOL"), ["--catalogue", catalogue, shotsFile, folder]);
  const images = {};
  for (const file of fs.readdirSync(folder).filter((f) => f.endsWith(".png"))) {
    images[file.slice(0, -4)] = decodePng(fs.readFileSync(path.join(folder, file)));
  }
  return images;
}

// A PNG of palette colours (bit depth 1 to 8), not interlaced: the tool's
// pictures. Returns { width, height, rgb } with three bytes a pixel.
function decodePng(bytes) {
  check(bytes.subarray(1, 4).toString("latin1") === "PNG", "not a PNG file");
  let at = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString("latin1");
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
        colour: body[9], interlace: body[12] };
    } else if (type === "PLTE") {
      palette = body;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  check(header && header.colour === 3 && header.interlace === 0 && palette,
    "the PNG is not a plain palette picture");
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = Math.ceil(header.width * header.depth / 8);
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < header.height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i > 0 ? row[i - 1] : 0;
      const up = previous[i];
      const corner = i > 0 ? previous[i - 1] : 0;
      const paeth = () => {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        return a <= b && a <= c ? left : b <= c ? up : corner;
      };
      const predictor = [0, left, up, (left + up) >> 1, 0][filter];
      row[i] = (row[i] + (filter === 4 ? paeth() : predictor)) & 0xFF;
    }
    rows.push(row);
    previous = row;
  }
  const rgb = Buffer.alloc(header.width * header.height * 3);
  const perByte = 8 / header.depth;
  for (let y = 0; y < header.height; ++y) {
    for (let x = 0; x < header.width; ++x) {
      const byte = rows[y][Math.floor(x / perByte)];
      const shift = 8 - header.depth * (x % perByte + 1);
      const index = (byte >> shift) & ((1 << header.depth) - 1);
      palette.copy(rgb, (y * header.width + x) * 3, index * 3, index * 3 + 3);
    }
  }
  return { width: header.width, height: header.height, rgb };
}

// The canvas's pixels while the blinking cursor is drawn (or hidden), so
// that the picture is the one the screenshot tool takes.
async function canvasPixels({ page }) {
  const handle = await page.waitForFunction(() => {
    const canvas = document.getElementById("screen");
    if (canvas.dataset.cursor === "off") {
      return null;
    }
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, rgba: btoa(text) };
  }, { polling: 10 });
  const picture = await handle.jsonValue();
  return { ...picture, rgba: Buffer.from(picture.rgba, "base64") };
}

function comparePixels(name, canvas, picture) {
  check(canvas.width === picture.width && canvas.height === picture.height,
    `${name}: the canvas is ${canvas.width}x${canvas.height}, the picture ${picture.width}x${picture.height}`);
  const wrong = [];
  for (let i = 0; i < picture.width * picture.height; ++i) {
    const same = [0, 1, 2].every((c) => canvas.rgba[i * 4 + c] === picture.rgb[i * 3 + c]);
    if (!same || canvas.rgba[i * 4 + 3] !== 255) {
      wrong.push(i);
    }
  }
  const cells = [...new Set(wrong.map((i) => {
    const x = i % picture.width;
    const y = Math.floor(i / picture.width);
    return `column ${Math.floor(x / 9) + 1} row ${Math.floor(y / 16) + 1}`;
  }))];
  check(wrong.length === 0,
    `${name}: ${wrong.length} pixels differ from the screenshot tool's picture, in ${cells.slice(0, 8).join(", ")}`);
}

function compareText(name, what, actual, expected) {
  check(actual === expected, `${name}: ${what} differs\n--- the page:\n${actual}\n--- expected:\n${expected}`);
}
module.exports = { pictures, decodePng, canvasPixels, comparePixels, compareText };
