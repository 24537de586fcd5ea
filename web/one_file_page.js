// The page as one HTML file that a browser opens from a disk: the built
// index.html (its style already inside) with page.js, the program's
// pundarvell.js and its pundarvell.wasm put in place of their <script src>.
// The wasm goes in as base64 and reaches the program as Module.wasmBinary,
// so that nothing is fetched: Chromium fetches nothing from a file: page.
//
//   node one_file_page.js WEB_BUILD OUT.html
"use strict";

const fs = require("fs");
const path = require("path");

// Unpacks the base64 text in the script of id "pundarvell-wasm" before the
// program's script starts; one loop, as atob gives a byte a character.
const kWasmLoader = `Module.wasmBinary=(()=>{
const text=atob(document.getElementById("pundarvell-wasm").textContent);
const bytes=new Uint8Array(text.length);
for(let i=0;i<text.length;++i)bytes[i]=text.charCodeAt(i);
return bytes})();`;

function inlineScript(code, name) {
  // The HTML parser ends a script at the first "</script", wherever it stands.
  if (/<\/script/i.test(code)) {
    throw new Error(`${name} holds "</script" and cannot stand inside the page`);
  }
  return `<script>${code}</script>`;
}

function main() {
  const [webBuild, out] = process.argv.slice(2);
  if (!out) {
    throw new Error("usage: one_file_page.js WEB_BUILD OUT.html");
  }
  const read = (name) => fs.readFileSync(path.join(webBuild, name));
  const wasm = `<script id="pundarvell-wasm" type="application/octet-stream">${read("pundarvell.wasm").toString("base64")}</script>`;
  const replacements = {
    '<script src="page.js"></script>': inlineScript(read("page.js").toString("utf8"), "page.js"),
    '<script src="pundarvell.js"></script>': wasm + inlineScript(kWasmLoader, "the loader") +
      inlineScript(read("pundarvell.js").toString("utf8"), "pundarvell.js"),
  };
  let page = read("index.html").toString("utf8");
  for (const [tag, inline] of Object.entries(replacements)) {
    if (!page.includes(tag)) {
      throw new Error(`index.html does not load its script as ${tag}`);
    }
    page = page.replace(tag, () => inline);
  }
  if (/\s(src|href)="(?!data:|#)/.test(page)) {
    throw new Error("index.html refers to a file the one-file page does not hold");
  }
  fs.writeFileSync(out, page);
}

try {
  main();
} catch (error) {
  console.error(error.message);
  process.exit(1);
}
