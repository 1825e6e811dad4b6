// Serves the browser build's folder over HTTP: `node tools/web/serve.mjs [folder] [port] [host]`.
// Only files inside the folder are served (no listing, no path leaving it). Prints the addresses a
// phone on the same network can open. Also used by the browser test (serveFolder).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.json': 'application/json',
};

export function serveFolder(folder, port = 0, host = '127.0.0.1') {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === fs.realpathSync(process.argv[1])) {
  const folder = process.argv[2] || 'build/web';
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '0.0.0.0';
  if (!fs.existsSync(path.join(folder, 'index.html'))) {
    console.error(`web-serve: no ${folder}/index.html; run make web first`);
    process.exit(1);
  }
  const server = await serveFolder(folder, port, host);
  const actual = server.address().port;
  console.log(`Serving ${folder} on port ${actual}. Open in a browser:`);
  console.log(`  http://localhost:${actual}/`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(os.networkInterfaces())) {
      for (const a of list || []) {
        if (a.family === 'IPv4' && !a.internal) console.log(`  http://${a.address}:${actual}/   (a phone on the same network)`);
      }
    }
  }
  console.log('Ctrl+C stops it.');
}
