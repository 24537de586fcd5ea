// Minifies emscripten's JavaScript glue in place, its local names mangled
// (emscripten's own minifier only takes out the blanks without the Closure
// Compiler, which Debian does not ship). Top-level names stay: the page's
// scripts share Module and the glue's globals with it.
//
//   node minify_glue.js pundarvell.js
//
// terser is Debian's node-terser, found through NODE_PATH.
"use strict";

const fs = require("fs");
const { minify } = require("terser");

async function main() {
  const [file] = process.argv.slice(2);
  if (!file) {
    throw new Error("usage: minify_glue.js FILE.js");
  }
  const glue = await minify(fs.readFileSync(file, "utf8"), { compress: true, mangle: true });
  fs.writeFileSync(file, glue.code);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
