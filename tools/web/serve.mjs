// Serves the browser build's site folder on 127.0.0.1 only, with the cross-origin isolation
// headers that let the page's threads share memory. Requests name files inside the folder;
// anything that resolves outside it, or is not a regular file, is answered 404.
//   node tools/web/serve.mjs FOLDER [PORT]     (PORT 0: any free port; the address is printed)
import { createServer } from 'node:http';
import { createReadStream, realpathSync, statSync } from 'node:fs';
import { extname, join, sep } from 'node:path';

const root = realpathSync(process.argv[2] ?? '.');
const port = Number(process.argv[3] ?? 8080);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.pkg': 'application/octet-stream',
};

const server = createServer((request, response) => {
  const headers = {
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
    'Cache-Control': 'no-cache',
  };
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    response.writeHead(400, headers).end();
    return;
  }
  if (path.endsWith('/')) path += 'index.html';
  let file;
  try {
    file = realpathSync(join(root, path));
    if (!(file === root || file.startsWith(root + sep)) || !statSync(file).isFile()) throw new Error('outside');
  } catch {
    response.writeHead(404, headers).end('not found');
    return;
  }
  headers['Content-Type'] = types[extname(file)] ?? 'application/octet-stream';
  headers['Content-Length'] = statSync(file).size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') response.end();
  else createReadStream(file).pipe(response);
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Castaway is served at http://127.0.0.1:${server.address().port}/`);
});
