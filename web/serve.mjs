// A plain static server for the built page: `node web/serve.mjs DIR [PORT]` serves DIR on 127.0.0.1
// with ordinary headers only (no cross-origin isolation: the page needs none) and prints the address.
// PORT 0 takes a free port. For trying the page and for its tests; any static host serves it as well.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const root = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] ?? 8080);
const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.txt': 'text/plain; charset=utf-8',
    '.png': 'image/png',
};

const server = createServer((req, res) => {
    let path;
    try {
        path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
        res.writeHead(400).end('bad address\n');
        return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
    }
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
        res.writeHead(403).end('outside the served folder\n');
        return;
    }
    let info;
    try {
        info = statSync(file);
        if (info.isDirectory()) {
            file = join(file, 'index.html');
            info = statSync(file);
        }
    } catch {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
    }
    res.writeHead(200, {
        'Content-Type': types[extname(file)] || 'application/octet-stream',
        'Content-Length': info.size,
        'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') {
        res.end();
        return;
    }
    createReadStream(file).pipe(res);
});
server.listen(port, '127.0.0.1', () => {
    const { port: bound } = server.address();
    console.log(`Serving ${root} at http://127.0.0.1:${bound}/`);
});
