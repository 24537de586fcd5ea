// The hosted page's service worker, sw.js: service_worker.js after the
// name of its cache and the list of the files it keeps. The name holds the
// version and a digest of the files, so that every build of other bytes
// (a new release, or a developer's rebuild) replaces the cache.
//
//   node build_worker.js WEB_BUILD VERSION service_worker.js FILE...
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

function main() {
  const [webBuild, version, worker, ...files] = process.argv.slice(2);
  if (files.length === 0) {
    throw new Error("usage: build_worker.js WEB_BUILD VERSION service_worker.js FILE...");
  }
  const digest = crypto.createHash("sha256");
  for (const name of files) {
    digest.update(name + "\0").update(fs.readFileSync(path.join(webBuild, name)));
  }
  const prefix = "pundarvell-";
  const cache = `${prefix}${version}-${digest.digest("hex").slice(0, 16)}`;
  const head = `const kCachePrefix = ${JSON.stringify(prefix)};\n` +
    `const kCache = ${JSON.stringify(cache)};\n` +
    `const kFiles = ${JSON.stringify(files)};\n`;
  fs.writeFileSync(path.join(webBuild, "sw.js"), head + fs.readFileSync(worker, "utf8"));
}

try {
  main();
} catch (error) {
  console.error(error.message);
  process.exit(1);
}
