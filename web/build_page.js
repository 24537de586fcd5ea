// The page's files as make web serves them, built from web/: the scripts of
// web/page/ joined in order and minified into page.js, and index.html with
// page.css inlined (no round trip before the first text).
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

async function main() {
  const [outDir, html, css, separator, ...scripts] = process.argv.slice(2);
  if (separator !== "--" || scripts.length === 0) {
    throw new Error("usage: build_page.js OUT_DIR index.html page.css -- SCRIPT...");
  }
  const sources = Object.fromEntries(scripts.map((file) => [path.basename(file), fs.readFileSync(file, "utf8")]));
  const script = await minify(sources, { ecma: 2020, compress: { passes: 2 }, mangle: true });
  fs.writeFileSync(path.join(outDir, "page.js"), script.code);
  const link = '<link rel="stylesheet" href="page.css">';
  const page = fs.readFileSync(html, "utf8");
  if (!page.includes(link)) {
    throw new Error(`${html} does not link page.css as ${link}`);
  }
  const style = `<style>${minifyCss(fs.readFileSync(css, "utf8"))}</style>`;
  fs.writeFileSync(path.join(outDir, "index.html"), page.replace(link, () => style));
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
