// The pages for phones and current browsers (html/_twm) in Chromium, on two sites: a new site
// with a gallery, a web link and a page text holding every marker of the page text format,
// and the 9x9 tree of the generator bench. At 390 x 844 (touch) and 1280 x 800:
// - no page scrolls sideways, no page reports an error or misses a file;
// - every menu entry is reached from the pages that list it, once by tap (or click) and once
//   by Tab and Enter alone, the phone's menu button opened the same way;
// - every href and src of every page names a file of the site (or an anchor of the page);
// - the gallery's full view opens and closes by keyboard;
// - axe-core finds no violation on the home, a text page, the gallery (closed and open), the
//   sitemap and the page with the web link entry;
// - the page of every marker shows none of the format's markers as text and keeps its frame.
// Screenshots of both views go to SCREENSHOT_DIR.
//
//   node modern_site.mjs TWK KVTWG SCREENSHOT_DIR
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, normalize, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serveFolder } from './lib/browser.mjs';
import { check, normalise } from './lib/checks.mjs';
import { demoPages, formatMarkers, makeDemoSite, siteAddress, twkRunner, webLink }
  from './lib/demo_site.mjs';

const [twk, kvtwg, screenshots] = process.argv.slice(2).map((arg) => arg && resolve(arg));
if (!twk || !kvtwg || !screenshots) {
  console.error('usage: node modern_site.mjs TWK KVTWG SCREENSHOT_DIR');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const bench = join(here, '..', '..', 'bench', 'generator');
const axeSource = join(here, 'node_modules', 'axe-core', 'axe.min.js');
const views = [
  { name: 'phone', viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true },
  { name: 'desktop', viewport: { width: 1280, height: 800 }, hasTouch: false, isMobile: false },
];
const run = twkRunner(twk);

function makeSmallSite(work) {
  const site = makeDemoSite(twk, work);
  writeFileSync(join(site, 'html', '_twm', 'x.htm'), '<!DOCTYPE html><title>x</title><p>x</p>');
  return site;
}

function makeTreeSite(work) {
  const site = join(work, 'tree');
  execFileSync('sh', [join(bench, 'make_tree_site.sh'), twk, site, '2', 'cascade']);
  run(['generate', site]);
  return site;
}

// Every href, src and srcset source of every page of the variant names a file (or an anchor
// of its page); web addresses are left to the menu checks.
function checkReferences(html) {
  const folder = join(html, '_twm');
  const pages = readdirSync(folder).filter((name) => name.endsWith('.htm') && name !== 'x.htm');
  check(pages.length > 0, 'the variant has no pages');
  let count = 0;
  for (const name of pages) {
    const text = readFileSync(join(folder, name), 'utf8');
    const ids = new Set([...text.matchAll(/\sid="([^"]+)"/g)].map((m) => m[1]));
    const references = [...text.matchAll(/\s(?:href|src)="([^"]*)"/g)].map((m) => m[1]);
    for (const m of text.matchAll(/\ssrcset="([^"]*)"/g)) {
      references.push(...m[1].split(',').map((entry) => entry.trim().split(/\s+/)[0]));
    }
    for (const reference of references) {
      count += 1;
      if (/^[a-z]+:/i.test(reference)) continue;
      const [path, anchor] = reference.split('#');
      if (path === '') {
        check(ids.has(anchor), `${name}: no element for ${reference}`);
        continue;
      }
      const target = normalize(join(folder, decodeURIComponent(path)));
      check(!relative(html, target).startsWith('..') && existsSync(target),
        `${name}: ${reference} names no file`);
    }
  }
  return { pages, count };
}

function checkSearchFiles(html) {
  const sitemap = readFileSync(join(html, 'sitemap.xml'), 'utf8');
  const locations = [...sitemap.matchAll(/<loc>([^<]+)<\/loc>/g)]
    .map(([, address]) => address.slice(`${siteAddress}/`.length));
  check(locations.length > 0, 'sitemap.xml lists no page');
  for (const path of locations) check(existsSync(join(html, path)), `sitemap.xml: ${path} is no file`);
  check(readFileSync(join(html, 'robots.txt'), 'utf8').includes(`Sitemap: ${siteAddress}/sitemap.xml`),
    'robots.txt does not name the sitemap');
}

// A context whose pages report script errors, console errors and missing files; the web
// link's address is answered here, so that the browser stays off the network.
async function watchedContext(browser, view, problems) {
  const context = await browser.newContext({ viewport: view.viewport, hasTouch: view.hasTouch,
    isMobile: view.isMobile });
  await context.route(`${webLink}**`, (route) => route.fulfill({ contentType: 'text/html',
    body: '<!DOCTYPE html><html lang="en"><title>Elsewhere</title><p>the linked web site</p>' }));
  context.on('page', (opened) => {
    opened.on('pageerror', (error) => problems.push(`${opened.url()}: ${error.message}`));
    opened.on('console', (message) => {
      if (message.type() === 'error') problems.push(`${opened.url()}: console: ${message.text()}`);
    });
    opened.on('response', (response) => {
      if (response.status() >= 400) problems.push(`missing: ${response.url()}`);
    });
  });
  return context;
}

async function checkFits(page, view) {
  const widths = await page.evaluate(() => ({ scroll: document.documentElement.scrollWidth,
    client: document.documentElement.clientWidth }));
  check(widths.scroll <= widths.client,
    `${page.url()} scrolls sideways at ${view.name}: ${widths.scroll} > ${widths.client}`);
}

async function open(page, url, view) {
  await page.goto(url);
  await page.waitForLoadState('load');
  await checkFits(page, view);
}

const menuLink = (page, href) => page.locator(`nav a[href="${href}"]`);

async function arrived(page, href) {
  const wanted = href.startsWith('http') ? href : new URL(href, page.url()).href;
  await page.waitForURL(wanted, { timeout: 10000 });
  await page.waitForLoadState('load');
}

// The entry by tap on a phone and by click on the desktop, the menu button first where the
// entry is not shown.
async function reachByPointer(page, href, view) {
  const link = menuLink(page, href);
  if (!(await link.isVisible())) {
    check(view.name === 'phone', `${page.url()}: '${href}' is not shown on the desktop`);
    await (view.hasTouch ? page.tap('nav summary') : page.click('nav summary'));
  }
  await (view.hasTouch ? link.tap() : link.click());
  await arrived(page, href);
}

// The entry by Tab and Enter alone: Enter opens the menu button when Tab reaches it closed.
async function reachByKeyboard(page, href) {
  for (let presses = 0; presses < 400; presses += 1) {
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => {
      const element = document.activeElement;
      return { tag: element?.tagName, href: element?.getAttribute('href'),
        inMenu: Boolean(element?.closest('nav')), open: element?.closest('details')?.open };
    });
    if (focus.tag === 'SUMMARY' && !focus.open) {
      await page.keyboard.press('Enter');
    } else if (focus.tag === 'A' && focus.inMenu && focus.href === href) {
      await page.keyboard.press('Enter');
      await arrived(page, href);
      return;
    }
  }
  throw new Error(`${page.url()}: Tab never reaches '${href}'`);
}

// Reaches every menu entry from the first page that lists it, both ways; resolves to the
// pages reached.
async function walkMenus(context, base, view) {
  const page = await context.newPage();
  const reached = new Set(['f10000.htm']);
  const queue = ['f10000.htm'];
  let external = false;
  while (queue.length > 0) {
    const from = `${base}/_twm/${queue.shift()}`;
    await open(page, from, view);
    const hrefs = await page.$$eval('nav a[href]', (links) => links.map((a) => a.getAttribute('href')));
    for (const href of hrefs) {
      if (reached.has(href) || (href === webLink && external)) continue;
      for (const reach of [(p) => reachByPointer(p, href, view), (p) => reachByKeyboard(p, href)]) {
        await open(page, from, view);
        await reach(page);
        if (href !== webLink) await checkFits(page, view);
      }
      if (href === webLink) {
        external = true;
      } else {
        reached.add(href);
        queue.push(href);
      }
    }
  }
  await page.close();
  return { reached, external };
}

async function checkAxe(page, what) {
  await page.addScriptTag({ path: axeSource });
  const result = await page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const outcome = await axe.run(document);
    return outcome.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  check(result.length === 0, `axe finds on ${what}:\n    ${result.join('\n    ')}`);
}

// The first thumbnail opens its full view by Enter; Tab reaches its close link within the
// view, and Enter there closes it again.
async function checkFullView(page, view, shot) {
  let presses = 0;
  for (; presses < 60; presses += 1) {
    await page.keyboard.press('Tab');
    if (await page.evaluate(() => document.activeElement?.id === 'thumb-1')) break;
  }
  check(presses < 60, 'Tab never reaches the first thumbnail');
  await page.keyboard.press('Enter');
  const full = page.locator('#image-1 img');
  await full.waitFor({ state: 'visible', timeout: 5000 });
  await page.waitForFunction(() => document.querySelector('#image-1 img').complete);
  check(await full.evaluate((img) => img.naturalWidth > 0), 'the full image does not load');
  await checkFits(page, view);
  await shot('gallery-full-view');
  await checkAxe(page, `the open full view (${view.name})`);
  for (presses = 0; presses < 4; presses += 1) {
    await page.keyboard.press('Tab');
    if (await page.evaluate(() => document.activeElement?.matches('#image-1 a.close'))) break;
  }
  check(presses < 4, 'Tab does not reach the close link of the open view');
  await page.keyboard.press('Enter');
  await full.waitFor({ state: 'hidden', timeout: 5000 });
  check(page.url().endsWith('#thumb-1'), `closing leads to ${page.url()}`);
}

async function checkMarkers(page) {
  const text = await page.locator('main').innerText();
  const stray = formatMarkers.filter((marker) => text.includes(marker));
  check(stray.length === 0, `the page of every marker shows ${stray.join(' ')}`);
  check(normalise(text).includes('Before the mix.'), 'the page of every marker lost its text');
  // The mix's own words are shown too, not dropped with the markers around them.
  check((text.match(/word|Zed/g) ?? []).length >= 20, 'the page of every marker drops the mix');
  // Whatever the mix's inline HTML leaves open or closes, the page around it stays whole.
  const frame = await page.evaluate(() => [...document.querySelectorAll('body > div.page > *')]
    .map((element) => element.tagName.toLowerCase()).join(' '));
  check(frame === 'header nav main footer', `the page of every marker is not whole: ${frame}`);
}

async function checkSmallPages(context, base, view) {
  const page = await context.newPage();
  const shot = (what) => page.screenshot({ path: join(screenshots, `modern-${view.name}-${what}.png`) });
  const kinds = [
    ['home', demoPages.home], ['text page', demoPages.text], ['sitemap', demoPages.sitemap],
    ['gallery', demoPages.gallery], ['page with a web link entry', demoPages.webLinkEntry],
  ];
  for (const [kind, file] of kinds) {
    await open(page, `${base}/_twm/${file}`, view);
    await checkAxe(page, `the ${kind} (${view.name})`);
    await shot(kind.replace(/ /g, '-'));
  }
  // The mix passes arbitrary inline HTML through (empty headings, links without text), which
  // is the author's to answer for: it is checked for stray markup only.
  await open(page, `${base}/_twm/${demoPages.everyMarker}`, view);
  await shot('page-of-every-marker');
  await checkMarkers(page);
  await open(page, `${base}/_twm/${demoPages.gallery}`, view);
  await checkFullView(page, view, shot);
  if (view.name === 'phone') {
    await open(page, `${base}/_twm/${demoPages.text}`, view);
    await page.tap('nav summary');
    await shot('menu-open');
  } else {
    // The desktop shows the menu without its button.
    await open(page, `${base}/_twm/${demoPages.home}`, view);
    check(!(await page.locator('nav summary').isVisible()), 'the desktop shows the menu button');
    check(await menuLink(page, demoPages.text).isVisible(), 'the desktop hides the menu');
  }
  await page.close();
}

async function checkSite(browser, site, name, small) {
  const html = join(site, 'html');
  const references = checkReferences(html);
  if (small) checkSearchFiles(html);
  const server = await serveFolder(html, { '.htm': 'text/html' });
  try {
    for (const view of views) {
      const problems = [];
      const context = await watchedContext(browser, view, problems);
      try {
        const { reached, external } = await walkMenus(context, server.url, view);
        const missed = references.pages.filter((file) => !reached.has(file) && file !== 'x.htm');
        check(missed.length === 0, `${name} (${view.name}): no menu entry reaches ${missed.join(' ')}`);
        check(!small || external, `${name} (${view.name}): the web link entry is not reached`);
        if (small) {
          await checkSmallPages(context, server.url, view);
        } else {
          const page = await context.newPage();
          for (const file of ['f10000.htm', 'm9m9_1.htm']) {
            await open(page, `${server.url}/_twm/${file}`, view);
            await checkAxe(page, `${name} ${file} (${view.name})`);
          }
          await page.screenshot({ path: join(screenshots, `modern-${view.name}-tree.png`) });
          await page.close();
        }
        const distinct = [...new Set(problems)];
        check(distinct.length === 0, `${name} (${view.name}):\n  ${distinct.join('\n  ')}`);
        console.log(`ok ${name} ${view.name}: ${reached.size} pages reached by tap and by keyboard, ` +
          `${references.count} references resolved`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await server.close();
  }
}

if (!existsSync(kvtwg)) {
  console.error(`the generator is not built (${kvtwg})`);
  process.exit(1);
}
mkdirSync(screenshots, { recursive: true });
const work = mkdtempSync(join(tmpdir(), 'twk-e2e-modern-'));
const browser = await launchBrowser();
let failed = 0;
try {
  for (const [name, make, small] of [['new site', makeSmallSite, true], ['9x9 tree', makeTreeSite, false]]) {
    try {
      await checkSite(browser, make(work), name, small);
    } catch (error) {
      failed += 1;
      console.error(`FAIL ${name}: ${error.message}`);
    }
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed === 0 ? 0 : 1);
