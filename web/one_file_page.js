// The page as one HTML file that a browser opens from a disk: the built
// index.html (its style already inside) with page.js, the program's
// pundarvell.js and its pundarvell.wasm put in place of their <script src>.
// The wasm goes in gzipped and as base64 (less than half its own size) and
// is unpacked by the browser's DecompressionStream before the program
// instantiates it, so that nothing is fetched: Chromium fetches nothing
// from a file: page.
//
//   node one_file_page.js WEB_BUILD OUT.html
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

// The program's own hook for instantiating its wasm: the gzipped base64 of
// the script of id "pundarvell-wasm" unpacked (atob gives a byte a
// character), then instantiated and handed to the program.
const kWasmLoader = `Module.instantiateWasm=(imports,receive)=>{
const text=atob(document.getElementById("pundarvell-wasm").textContent);
const packed=new Uint8Array(text.length);
for(let i=0;i<text.length;++i)packed[i]=text.charCodeAt(i);
new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip")))
.arrayBuffer().then((wasm)=>WebAssembly.instantiate(wasm,imports))
.then((made)=>receive(made.instance),(error)=>console.error("the program does not start: "+error));
return{}};`;

const kWasmPreload = '<link rel="preload" href="pundarvell.wasm" as="fetch" ' +
  'type="application/wasm" crossorigin>\n';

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
  const packed = zlib.gzipSync(read("pundarvell.wasm"), { level: 9 }).toString("base64");
  const wasm = `<script id="pundarvell-wasm" type="application/gzip">${packed}</script>`;
  const replacements = {
    // The one-file page fetches nothing, so asks for nothing ahead.
    [kWasmPreload]: "",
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
