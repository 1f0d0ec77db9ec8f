// Shared pieces of the browser tests: a static HTTP server on 127.0.0.1 for a generated
// site folder, and Debian's chromium driven through playwright-core (no browser download).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

const contentTypes = {
  '.htm': 'text/html; charset=windows-1252',
  '.html': 'text/html; charset=windows-1252',
  '.css': 'text/css',
  '.js': 'application/javascript',
  '.gif': 'image/gif',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
  '.xml': 'application/xml',
  '.txt': 'text/plain',
};

// Serves the files under root; answers 404 for anything missing or outside root. types
// replaces the content type of some extensions (pages that name their own character set).
// Resolves to { url, requests, close } where requests lists every path asked for.
export function serveFolder(root, types = {}) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(path);
    const file = normalize(join(root, path));
    if (!file.startsWith(normalize(root + sep))) {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      const extension = extname(file).toLowerCase();
      const type = types[extension] ?? contentTypes[extension] ?? 'application/octet-stream';
      res.writeHead(200, { 'Content-Type': type }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}`,
        requests,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// The chromium to drive: $CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium found on PATH (set CHROMIUM)');
}

// Starts headless chromium with the flags that keep it off the network.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

export const userAgents = {
  // Internet Explorer 6 on Windows XP: the entry page keeps it in the script variant.
  ie6: 'Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)',
};

// The links the entry page offers to browsers without scripts, by their text, as full
// addresses: the way to a given variant when the page's script would send Chromium elsewhere.
export async function noScriptLinks(browser, entryUrl) {
  const context = await browser.newContext({ javaScriptEnabled: false });
  try {
    const page = await context.newPage();
    await page.goto(entryUrl);
    const links = await page.$$eval('a[href]', (all) => all.map((a) => [a.textContent.trim(), a.href]));
    return Object.fromEntries(links);
  } finally {
    await context.close();
  }
}
