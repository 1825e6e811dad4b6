// The page server against hostile requests (make web-test runs it: node --test): each gets its
// status and the server goes on answering. The server runs as its own process (as nobody when
// this runs as root, so that a file without read permission is unreadable to it) on 127.0.0.1.
//
//   node --test tests/web/serve.test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const serveScript = fileURLToPath(new URL('../../tools/web/serve.mjs', import.meta.url));
const asRoot = process.getuid && process.getuid() === 0;
let site, outside, server, port;

// One raw request (the target exactly as given, unlike an HTTP client's): status, headers, body.
function request(target, { method = 'GET', headers = {}, raw } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    socket.setTimeout(5000, () => reject(new Error(`no answer to ${method} ${target.slice(0, 60)}`)));
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', reject);
    socket.on('close', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      const head = all.subarray(0, split < 0 ? all.length : split).toString('latin1').split('\r\n');
      const found = /^HTTP\/1\.1 (\d{3})/.exec(head[0] || '');
      if (!found) return reject(new Error(`no status line for ${method} ${target.slice(0, 60)}: ${head[0]}`));
      const fields = {};
      for (const line of head.slice(1)) {
        const colon = line.indexOf(':');
        fields[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
      }
      resolve({ status: Number(found[1]), headers: fields, body: split < 0 ? Buffer.alloc(0) : all.subarray(split + 4) });
    });
    const extra = Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('');
    socket.write(raw ?? `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n${extra}\r\n`);
  });
}

before(async () => {
  const base = fs.mkdtempSync(path.join(os.tmpdir(), 'ironshift-serve-'));
  fs.chmodSync(base, 0o755);
  site = path.join(base, 'site');
  outside = path.join(base, 'outside');
  fs.mkdirSync(site);
  fs.mkdirSync(outside);
  fs.writeFileSync(path.join(outside, 'secret.txt'), 'not for the page\n');
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>page</title>\n');
  const wasm = Buffer.alloc(4096, 7);
  fs.writeFileSync(path.join(site, 'game.wasm'), wasm);
  fs.writeFileSync(path.join(site, 'game.wasm.br'), zlib.brotliCompressSync(wasm));
  fs.writeFileSync(path.join(site, 'game.wasm.gz'), zlib.gzipSync(wasm));
  fs.writeFileSync(path.join(site, 'empty.js'), '');
  fs.mkdirSync(path.join(site, 'folder'));
  fs.writeFileSync(path.join(site, 'unreadable.js'), 'x');
  fs.chmodSync(path.join(site, 'unreadable.js'), 0o000);
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(site, 'link-out.txt'));
  fs.symlinkSync(outside, path.join(site, 'dir-out'));
  fs.symlinkSync('index.html', path.join(site, 'link-in.html'));
  fs.symlinkSync(path.join(site, 'nowhere'), path.join(site, 'dangling.js'));
  execFileSync('mkfifo', [path.join(site, 'fifo.js')]);

  // The server runs from a copy beside the site: nobody may not reach into the repository (a
  // clone under /root).
  const script = path.join(base, 'serve.mjs');
  fs.copyFileSync(serveScript, script);
  fs.chmodSync(script, 0o644);
  const options = asRoot ? { uid: 65534, gid: 65534, cwd: base } : {};
  server = spawn(process.execPath, [script, site, '0', '127.0.0.1'], { ...options, stdio: ['ignore', 'pipe', 'inherit'] });
  port = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (c) => {
      out += c;
      const m = /on port (\d+)/.exec(out);
      if (m) resolve(Number(m[1]));
    });
    server.on('exit', (code) => reject(new Error(`the server exited (${code}) before it listened`)));
  });
});

after(() => {
  server.kill();
  fs.rmSync(path.dirname(site), { recursive: true, force: true });
});

test('hostile requests get their status and the server keeps answering', async () => {
  const long = '/' + 'a'.repeat(3000);
  const cases = [
    ['GET', '/', 200],
    ['GET', '/index.html', 200],
    ['GET', '/link-in.html', 200],
    ['GET', '/missing.js', 404],
    ['GET', '/../outside/secret.txt', 404],
    ['GET', '/../../../../etc/passwd', 404],
    ['GET', '/%2e%2e/outside/secret.txt', 404],
    ['GET', '/%2E%2E%2Foutside%2Fsecret.txt', 404],
    ['GET', '/folder/..%2f..%2fetc%2fpasswd', 404],
    ['GET', '/..\\outside\\secret.txt', 404],
    ['GET', '/%5c..%5coutside%5csecret.txt', 400],
    ['GET', '/%00', 400],
    ['GET', '/index.html%00.png', 400],
    ['GET', '/%zz', 400],
    ['GET', '/%c0%ae%c0%ae/etc/passwd', 400],
    ['GET', '/link-out.txt', 404],
    ['GET', '/dir-out/secret.txt', 404],
    ['GET', '/dangling.js', 404],
    ['GET', '/folder', 404],
    ['GET', '/folder/', 404],
    ['GET', '/fifo.js', 404],
    ['GET', '/unreadable.js', 403],
    ['GET', '/empty.js', 200],
    ['GET', long, 414],
    ['GET', '/' + 'a'.repeat(20000), 431],
    ['GET', 'http://elsewhere/../etc/passwd', 404],
    ['POST', '/index.html', 405],
    ['PUT', '/index.html', 405],
    ['DELETE', '/index.html', 405],
    ['OPTIONS', '*', 405],
    ['TRACE', '/', 405],
  ];
  const wrong = [];
  for (const [method, target, want] of cases) {
    const what = `${method} ${target.slice(0, 48)}`;
    const got = await request(target, { method }).catch((e) => ({ status: e.message }));
    if (got.status !== want) wrong.push(`${what}: ${got.status}, not ${want}`);
    if (got.body && got.body.toString().includes('not for the page')) wrong.push(`${what}: served a file from outside`);
  }
  const garbage = await request('', { raw: 'NOT HTTP AT ALL\r\n\r\n' }).catch((e) => ({ status: e.message }));
  if (garbage.status !== 400) wrong.push(`a malformed request line: ${garbage.status}, not 400`);
  const last = await request('/').catch((e) => ({ status: e.message }));
  if (last.status !== 200) wrong.push(`the server stopped answering (${last.status})`);
  if (server.exitCode !== null) wrong.push(`the server exited (${server.exitCode})`);
  assert.deepEqual(wrong, []);
});

test('HEAD sends the headers alone; a precompressed copy goes where Accept-Encoding takes it', async () => {
  const head = await request('/game.wasm', { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], '4096');
  assert.equal(head.body.length, 0);
  const plain = fs.readFileSync(path.join(site, 'game.wasm'));
  const table = [
    ['', undefined],
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['identity', undefined],
    ['*', 'br'],
    ['*, br;q=0, gzip;q=0', undefined],
  ];
  for (const [accept, want] of table) {
    const got = await request('/game.wasm', { headers: accept ? { 'Accept-Encoding': accept } : {} });
    assert.equal(got.status, 200);
    assert.equal(got.headers['content-encoding'], want, `Accept-Encoding "${accept}"`);
    assert.equal(got.headers['content-type'], 'application/wasm');
    assert.equal(got.headers.vary, 'Accept-Encoding');
    assert.equal(Number(got.headers['content-length']), got.body.length);
    const body = want === 'br' ? zlib.brotliDecompressSync(got.body) : want === 'gzip' ? zlib.gunzipSync(got.body) : got.body;
    assert.deepEqual(body, plain);
  }
  // No copy of its own: the file as it is.
  const page = await request('/index.html', { headers: { 'Accept-Encoding': 'br, gzip' } });
  assert.equal(page.headers['content-encoding'], undefined);
  assert.match(page.body.toString(), /<title>page/);
});
