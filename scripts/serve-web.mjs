#!/usr/bin/env node
// Serves a folder of static files (the web build) over HTTP: `node scripts/serve-web.mjs DIR [HOST] [PORT]`.
// Defaults to 127.0.0.1 and a free port; prints the game's URL. Also imported by the browser test.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

/// Starts serving `folder`; resolves to the listening server. Paths outside the folder are refused.
export function serve(folder, host = '127.0.0.1', port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = normalize(join(root, path === '/' ? 'sandscan.html' : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, host = '127.0.0.1', port = '0'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: serve-web.mjs DIR [HOST] [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, host, Number(port));
  const { port: actual } = server.address();
  console.log(`Sandscan is served at http://${host.includes(':') ? `[${host}]` : host}:${actual}/sandscan.html (Ctrl+C stops)`);
}
