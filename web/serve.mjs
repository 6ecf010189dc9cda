// A small static server for the built page (build/web/site), on 127.0.0.1
// only. scripts/web runs it for a person to open; the browser tests start
// and stop it themselves, put files of their own beside the page
// (`put(path, text)`, `remove(path)`: the remote values file), break a file
// (`fail(path, how)`: "404", or "drop" to cut the connection midway) and read
// what it sent (`requests`: one entry a request). Files outside the site are
// never served.
//
// A file with a precompressed copy beside it (NAME.br, NAME.gz: the build
// writes them, web/compress.mjs) is sent as that copy to a browser that
// accepts it, with its Content-Encoding. Every file carries an ETag, so a
// browser asking again about a file it has gets "not modified".
//   node web/serve.mjs [SITE_DIR] [PORT]
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".json": "application/json",
};
// The copies a browser may be sent, best first.
const ENCODINGS = [["br", ".br"], ["gzip", ".gz"]];

function accepts(req, encoding) {
  return String(req.headers["accept-encoding"] || "").split(",")
    .some((part) => part.trim().split(";")[0] === encoding);
}

export function serveSite(siteDir, port = 0) {
  const root = resolve(siteDir);
  const extra = new Map();
  const broken = new Map();
  const requests = [];
  const server = createServer(async (req, res) => {
    const entry = { path: "", status: 0, encoding: "", bytes: 0 };
    requests.push(entry);
    const send = (status, headers, body) => {
      entry.status = status;
      entry.bytes = body && req.method !== "HEAD" ? body.length : 0;
      res.writeHead(status, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    };
    try {
      const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      entry.path = path;
      if (extra.has(path)) {
        send(200, { "Content-Type": TYPES[extname(path)] || "application/octet-stream",
                    "Cache-Control": "no-cache" }, extra.get(path));
        return;
      }
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        send(403, {}, "outside the site");
        return;
      }
      if ((await stat(file).catch(() => null))?.isDirectory()) file = join(file, "index.html");
      const how = broken.get(path);
      if (how === "404") {
        send(404, {}, "not found");
        return;
      }
      const info = await stat(file);
      const headers = {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        // Always asked again, so a new build reaches the service worker.
        "Cache-Control": "no-cache",
        "ETag": `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`,
        "Vary": "Accept-Encoding",
      };
      if (req.headers["if-none-match"] === headers.ETag) {
        send(304, headers);
        return;
      }
      let body = null;
      for (const [encoding, suffix] of ENCODINGS) {
        if (!accepts(req, encoding)) continue;
        body = await readFile(file + suffix).catch(() => null);
        if (body) {
          headers["Content-Encoding"] = entry.encoding = encoding;
          break;
        }
      }
      body ??= await readFile(file);
      if (how === "drop") {
        // Half the file, then the connection is cut.
        entry.status = 200;
        res.writeHead(200, { ...headers, "Content-Length": body.length });
        res.write(body.subarray(0, body.length >> 1), () => res.destroy());
        entry.bytes = body.length >> 1;
        return;
      }
      send(200, headers, body);
    } catch {
      send(404, {}, "not found");
    }
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      const { port: actual } = server.address();
      ok({ server, url: `http://127.0.0.1:${actual}/`, close: () => closeServer(server), requests,
           put: (path, text) => extra.set(path, text), remove: (path) => extra.delete(path),
           fail: (path, how) => (how ? broken.set(path, how) : broken.delete(path)) });
    });
  });
}

function closeServer(server) {
  server.closeAllConnections?.();
  return new Promise((ok) => server.close(() => ok()));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL(".", import.meta.url));
  const site = process.argv[2] || join(here, "..", "build", "web", "site");
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  const { url } = await serveSite(site, port);
  console.log(`perch: serving ${site} at ${url} (Ctrl-C stops it)`);
}
