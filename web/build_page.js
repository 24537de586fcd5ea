// The page as make web serves it, built from web/: the scripts of web/page/
// joined in order and minified into page.js, and index.html with page.css
// inlined (no round trip before the first text). The scripts learn the size
// of the built pundarvell.wasm (OUT_DIR holds it) for the loading's progress.
//
//   node build_page.js OUT_DIR index.html page.css -- SCRIPT...
//
// terser is Debian's node-terser, found through NODE_PATH.
"use strict";

const fs = require("fs");
const path = require("path");
const { minify } = require("terser");

// Comments and the blanks around punctuation go; the rules stay as written.
function minifyCss(css) {
  return css.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ")
    .replace(/\s*([{}:;,>])\s*/g, "$1").replace(/;}/g, "}").trim();
}

// Puts `text` in place of the one `tag` of the page.
function inline(page, tag, text) {
  if (page.split(tag).length !== 2) {
    throw new Error(`the page must hold ${tag} once`);
  }
  return page.replace(tag, () => text);
}

async function main() {
  const [outDir, html, css, separator, ...scripts] = process.argv.slice(2);
  if (separator !== "--" || scripts.length === 0) {
    throw new Error("usage: build_page.js OUT_DIR index.html page.css -- SCRIPT...");
  }
  const wasmBytes = fs.statSync(path.join(outDir, "pundarvell.wasm")).size;
  const sources = Object.fromEntries(scripts.map((file) => [path.basename(file),
    fs.readFileSync(file, "utf8").replaceAll("__PUNDARVELL_WASM_BYTES__", String(wasmBytes))]));
  const script = await minify(sources, { ecma: 2020, compress: { passes: 2 }, mangle: true });
  fs.writeFileSync(path.join(outDir, "page.js"), script.code);
  const page = inline(fs.readFileSync(html, "utf8"), '<link rel="stylesheet" href="page.css">',
    `<style>${minifyCss(fs.readFileSync(css, "utf8"))}</style>`);
  fs.writeFileSync(path.join(outDir, "index.html"), page);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
