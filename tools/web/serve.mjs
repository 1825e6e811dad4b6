// Serves the browser build's page over HTTP: `node tools/web/serve.mjs [folder] [port] [host]`.
// Only regular files whose real path lies inside the folder's real path are served (no listing,
// no symlink or path leaving it); GET and HEAD only. A file with a precompressed copy beside it
// (NAME.br, NAME.gz) is sent as that copy where the request's Accept-Encoding takes it. No request
// stops the server: a bad one gets its status, a file that fails while it is sent ends that
// response. Prints the addresses a phone on the same network can open. Also used by the browser
// test (serveFolder).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.png': 'image/png', '.ico': 'image/x-icon', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
// The precompressed copies a build writes, best first.
const encodings = [['br', '.br'], ['gzip', '.gz']];
const kMaxUrl = 2048;

// The encodings a request's Accept-Encoding takes (q=0 refuses one; `*` takes the rest).
export function acceptedEncodings(header) {
  const taken = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(p)).find(Boolean);
    taken.set(name, q ? Number(q[1]) > 0 : true);
  }
  return new Set(encodings.map(([name]) => name).filter((name) => taken.get(name) ?? taken.get('*') ?? false));
}

const isInside = (root, real) => real === root || real.startsWith(root + path.sep);

// Opens `file` for reading when it is a regular file inside `root` (its real path): the open file
// and its size, or null. Opened before it is measured, so a file changed in between cannot
// mislead; without blocking, so a FIFO cannot hold the server.
async function openInside(root, file) {
  let real;
  try {
    real = await fs.promises.realpath(file);
  } catch (e) {
    if (['ENOENT', 'ENOTDIR', 'ELOOP', 'ENAMETOOLONG'].includes(e.code)) return null;
    throw e;
  }
  if (!isInside(root, real)) return null;
  let handle;
  try {
    handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK | fs.constants.O_NOFOLLOW);
  } catch (e) {
    if (['ENOENT', 'ENOTDIR', 'ELOOP', 'EISDIR', 'ENXIO'].includes(e.code)) return null;
    throw e;
  }
  try {
    const st = await handle.stat();
    if (st.isFile()) return { handle, size: st.size };
  } catch {
    // fall through: closed below, answered as missing
  }
  await handle.close().catch(() => {});
  return null;
}

function status(res, code, headers = {}) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  res.writeHead(code, { 'Content-Length': 0, ...headers }).end();
}

// Sends the open file's `size` bytes; a read that fails or comes up short ends the connection,
// so the client sees a cut-off response rather than a complete one.
function send(res, { handle, size }) {
  if (size === 0) {
    handle.close().catch(() => {});
    res.end();
    return;
  }
  const stream = handle.createReadStream({ start: 0, end: size - 1, autoClose: true });
  pipeline(stream, res, (err) => {
    if (err || stream.bytesRead !== size) res.destroy();
  });
}

async function answer(root, req, res) {
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    status(res, 405, { Allow: 'GET, HEAD' });
    return;
  }
  if (req.url.length > kMaxUrl) {
    status(res, 414);
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch {
    status(res, 400);
    return;
  }
  if (name.includes('\0') || name.includes('\\')) {
    status(res, 400);
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize(name));
  if (!isInside(root, file)) {
    status(res, 404);
    return;
  }
  let found;
  try {
    found = await openInside(root, file);
  } catch (e) {
    status(res, ['EACCES', 'EPERM'].includes(e.code) ? 403 : 500);
    return;
  }
  if (!found) {
    status(res, 404);
    return;
  }
  const headers = {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': 'no-cache',
    'Vary': 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  const accepted = acceptedEncodings(req.headers['accept-encoding']);
  for (const [encoding, suffix] of encodings) {
    if (!accepted.has(encoding)) continue;
    const packed = await openInside(root, file + suffix).catch(() => null);
    if (!packed) continue;
    await found.handle.close().catch(() => {});
    found = packed;
    headers['Content-Encoding'] = encoding;
    break;
  }
  res.writeHead(200, { ...headers, 'Content-Length': found.size });
  if (req.method === 'HEAD') {
    await found.handle.close().catch(() => {});
    res.end();
    return;
  }
  send(res, found);
}

export function serveFolder(folder, port = 0, host = '127.0.0.1') {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    answer(root, req, res).catch(() => status(res, 500));
  });
  // A request the HTTP parser refuses (a header too large, a malformed line) gets its status.
  server.on('clientError', (err, socket) => {
    if (!socket.writable) return socket.destroy();
    const code = err.code === 'HPE_HEADER_OVERFLOW' ? 431 : 400;
    socket.end(`HTTP/1.1 ${code} ${http.STATUS_CODES[code]}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === fs.realpathSync(process.argv[1])) {
  const folder = process.argv[2] || 'build/web/site';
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
