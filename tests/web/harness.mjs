// What the browser tests and tools/touch-trial.mjs share: the web build served on a free
// local port by tools/serve-web.sh, and Debian's Chromium with the flags a machine
// without a GPU needs.
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// Resolves to { server, url } once the server says where it listens.
export function startServer(webDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('bash', [path.join(repo, 'tools/serve-web.sh'), '--no-build', '--port', '0', '--dir', webDir]);
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start:\n' + out)), 10000);
    const read = (chunk) => {
      out += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ server, url: m[0] });
      }
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', (code) => reject(new Error(`the server stopped (${code}):\n${out}`)));
  });
}

export const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) chromiumArgs.push('--no-sandbox');

export function chromiumPath() {
  return execFileSync('bash', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}
