// Writes the precompressed copies of a built site's larger files beside them
// (NAME.br, brotli at its best, and NAME.gz, gzip at its best), for
// web/serve.mjs or any static server that serves such copies to a browser
// that asks for them.
//   node web/compress.mjs SITE_DIR
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

export const COMPRESSED = ["index.html", "manifest.webmanifest", "perch.js", "perch.wasm", "perch.data",
                           "sw.js"];

const site = process.argv[2];
if (!site) {
  console.error("usage: node web/compress.mjs SITE_DIR");
  process.exit(2);
}
for (const name of COMPRESSED) {
  const raw = readFileSync(join(site, name));
  writeFileSync(join(site, name + ".br"), brotliCompressSync(raw, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
              [constants.BROTLI_PARAM_SIZE_HINT]: raw.length } }));
  writeFileSync(join(site, name + ".gz"), gzipSync(raw, { level: 9 }));
}
