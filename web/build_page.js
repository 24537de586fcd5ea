// The page as make web serves it, built from web/: the modules of web/page/
// bundled from their entry, main.js, into one plain script and minified into
// page.js, and index.html with page.css inlined (no round trip before the
// first text). The modules learn the size of the built pundarvell.wasm
// (OUT_DIR holds it) for the loading's progress, and the numbers of
// page_protocol.h, which the program shares with them.
//
//   node build_page.js OUT_DIR index.html page.css page_protocol.h ESBUILD MAIN.js
//
// ESBUILD is Debian's esbuild; it bundles the modules as substituted, in a
// scratch folder. Debian's node-terser (found through NODE_PATH) minifies
// the bundle: its page.js is a twentieth smaller gzipped than esbuild's own.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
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

// The header's constants by the names the scripts give them:
// kRunAbandoned = -1 as __PUNDARVELL_RUN_ABANDONED__, 80 * 609 as 48720.
function protocolValues(header) {
  const values = {};
  for (const [, name, expression] of header.matchAll(/inline constexpr int k(\w+) = ([^;]+);/g)) {
    if (!/^-?\d+( \* \d+)*$/.test(expression)) {
      throw new Error(`page_protocol.h: k${name} must be a whole number or a product of them`);
    }
    const placeholder = `__PUNDARVELL_${name.replace(/(?<=.)([A-Z])/g, "_$1").toUpperCase()}__`;
    values[placeholder] = expression.split(" * ").reduce((product, n) => product * Number(n), 1);
  }
  return values;
}

// Every placeholder in its value's place; one the build does not know fails it.
function substituted(file, text, values) {
  const out = text.replace(/__PUNDARVELL_\w+?__/g, (placeholder) => {
    if (!(placeholder in values)) {
      throw new Error(`${path.basename(file)}: ${placeholder} is not a value the build knows`);
    }
    return String(values[placeholder]);
  });
  return out;
}

// The modules from `entry` on, substituted and bundled into one script.
function bundled(esbuild, entry, values) {
  const modules = fs.mkdtempSync(path.join(os.tmpdir(), "page-modules-"));
  try {
    const folder = path.dirname(entry);
    for (const name of fs.readdirSync(folder).filter((file) => file.endsWith(".js"))) {
      const file = path.join(folder, name);
      fs.writeFileSync(path.join(modules, name), substituted(file, fs.readFileSync(file, "utf8"), values));
    }
    return execFileSync(esbuild, [path.join(modules, path.basename(entry)), "--bundle",
      "--format=iife", "--target=es2020", "--log-level=warning"],
    { encoding: "utf8", stdio: ["ignore", "pipe", "inherit"], maxBuffer: 1 << 26 });
  } finally {
    fs.rmSync(modules, { recursive: true, force: true });
  }
}

async function main() {
  const [outDir, html, css, protocol, esbuild, entry, ...rest] = process.argv.slice(2);
  if (entry === undefined || rest.length > 0) {
    throw new Error("usage: build_page.js OUT_DIR index.html page.css page_protocol.h ESBUILD MAIN.js");
  }
  const values = {
    ...protocolValues(fs.readFileSync(protocol, "utf8")),
    __PUNDARVELL_WASM_BYTES__: fs.statSync(path.join(outDir, "pundarvell.wasm")).size,
  };
  const script = await minify(bundled(esbuild, entry, values),
    { ecma: 2020, compress: { passes: 2 }, mangle: true });
  fs.writeFileSync(path.join(outDir, "page.js"), script.code);
  const page = inline(fs.readFileSync(html, "utf8"), '<link rel="stylesheet" href="page.css">',
    `<style>${minifyCss(fs.readFileSync(css, "utf8"))}</style>`);
  fs.writeFileSync(path.join(outDir, "index.html"), page);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
