// A small static server for the built page (build/web/site), on 127.0.0.1
// only. scripts/web runs it for a person to open; the browser tests start
// and stop it themselves, and put files of their own beside the page
// (`put(path, text)`, `remove(path)`: the remote values file). Files outside
// the site are never served.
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

export function serveSite(siteDir, port = 0) {
  const root = resolve(siteDir);
  const extra = new Map();
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      if (extra.has(path)) {
        res.writeHead(200, { "Content-Type": TYPES[extname(path)] || "application/octet-stream",
                             "Cache-Control": "no-cache" });
        res.end(req.method === "HEAD" ? undefined : extra.get(path));
        return;
      }
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end("outside the site");
        return;
      }
      if ((await stat(file).catch(() => null))?.isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      // Always asked again, so a new build reaches the service worker.
      res.writeHead(200, {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      res.end(req.method === "HEAD" ? undefined : body);
    } catch {
      res.writeHead(404).end("not found");
    }
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      const { port: actual } = server.address();
      ok({ server, url: `http://127.0.0.1:${actual}/`, close: () => closeServer(server),
           put: (path, text) => extra.set(path, text), remove: (path) => extra.delete(path) });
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
