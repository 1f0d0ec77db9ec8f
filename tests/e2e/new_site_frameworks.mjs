// A brand-new site, generated with every framework that ships, opened in Chromium: every item
// of the sample tree is reached by clicking through the menus of the "_twg" variant, and each
// item's page shows its own text. The entry page sends Chromium to the pages for phones, and
// offers the generic variant as a link. On the start page of both variants every menu entry is
// hovered and takes the colours its menu's rollover functions give it; no page reports an error
// while the menus are hovered and clicked.
//
//   node new_site_frameworks.mjs TWK KVTWG
//
// Exits 77 (reported as skipped) while the generator is not built.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, noScriptLinks, serveFolder, userAgents } from './lib/browser.mjs';
import { hoverEntry, menuEntries, scriptedColours, watchErrors } from './lib/rollovers.mjs';
import { check, normalise, poll } from './lib/checks.mjs';
import { findLink, frameWithText } from './lib/frames.mjs';

const skipped = 77;
const [twk, kvtwg] = process.argv.slice(2);
if (!twk || !kvtwg) {
  console.error('usage: node new_site_frameworks.mjs TWK KVTWG');
  process.exit(2);
}
if (!existsSync(kvtwg)) {
  console.log(`SKIP: the generator is not built yet (${kvtwg} does not exist)`);
  process.exit(skipped);
}

// The sample tree of a new site: the menu names that lead to each item, and a phrase of its page.
const sampleItems = [
  { id: 'root', path: [], text: 'This is the start page of your new site' },
  { id: 'm1', path: ['About us'], text: 'We are a small team' },
  { id: 'm1m1', path: ['About us', 'Our team'], text: 'Five people who' },
  { id: 'm1m2', path: ['About us', 'History'], text: 'It all started in' },
  { id: 'm2', path: ['Services'], text: 'Web pages,' },
  { id: 'm3', path: ['Sitemap'], text: 'Sitemap of this Site' },
];

function run(...args) {
  return execFileSync(twk, args, { encoding: 'latin1', stdio: ['pipe', 'pipe', 'inherit'] });
}

// The settings of a framework description (a scrambled settings file) as a map.
function readSettings(file) {
  const settings = new Map();
  for (const line of run('unscramble', file, '-').split('\r\n')) {
    const dot = line.indexOf('.');
    const equals = line.indexOf('=');
    if (dot > 0 && equals > dot) settings.set(line.slice(0, equals), line.slice(equals + 1));
  }
  return settings;
}

// Puts lines in front of the site's settings: the first value of a name wins when it is read.
function overrideSettings(site, lines) {
  const file = join(site, 'kvb.cfg');
  const text = lines.map((line) => `${line}\r\n`).join('') + run('unscramble', file, '-');
  execFileSync(twk, ['scramble', '-', file], { input: Buffer.from(text, 'latin1') });
}

// Hovers every menu entry of every frame; with checkColours, each entry must take the
// colours of its rollover functions under the mouse and after it.
async function hoverMenus(page, checkColours) {
  for (const frame of page.frames()) {
    for (const link of await menuEntries(frame).catch(() => [])) {
      const expected = await scriptedColours(link);
      const { over, out } = await hoverEntry(page, link);
      const name = normalise(await link.innerText().catch(() => ''));
      const same = (a, b) => a.background === b.background && a.colour === b.colour;
      if (checkColours && !(same(over, expected.over) && same(out, expected.out))) {
        throw new Error(`'${name}' on ${frame.url()}: ${JSON.stringify({ over, out, expected })}`);
      }
    }
  }
}

async function checkStartPage(browser, url, variant, errors) {
  const context = await browser.newContext(variant === 'twt' ? { userAgent: userAgents.ie6 } : {});
  try {
    const page = await context.newPage();
    watchErrors(page, errors);
    await page.goto(url);
    await poll(`the ${variant} variant`, async () => page.url().includes(`/_${variant}/`));
    await page.waitForLoadState('load');
    for (const frame of page.frames()) await frame.waitForLoadState('load');
    if (variant !== 'twm') await hoverMenus(page, true);
  } finally {
    await context.close();
  }
}

async function checkItem(page, startUrl, item) {
  await page.goto(startUrl);
  for (const name of item.path) {
    const link = await poll(`the menu entry '${name}'`, () => findLink(page, name));
    await hoverMenus(page, false);
    await link.click();
  }
  await poll(`the text of ${item.id} ('${item.text}')`, () => frameWithText(page, item.text));
}

async function checkFramework(browser, name) {
  const site = mkdtempSync(join(tmpdir(), `twk-e2e-${name}-`));
  rmSync(site, { recursive: true });
  try {
    run('new-site', site);
    const description = readSettings(join(site, '_brc', `${name}.pcc`));
    overrideSettings(site, [
      `framework.frame=${name}`,
      `framework.type=${description.get('framework.type') ?? '0'}`,
      `framework.mainbodyextension=${description.get('framework.mainbodyextension') ?? ''}`,
    ]);
    run('generate', site);

    const server = await serveFolder(join(site, 'html'));
    const errors = [];
    // A new site sends Chromium to the pages for phones (tested on their own); the generic
    // variant is the entry page's link for other browsers.
    const entry = `${server.url}/default.htm`;
    const genericStart = (await noScriptLinks(browser, entry))['Other Browsers'];
    check(genericStart?.includes('/_twg/'), `the link for other browsers is ${genericStart}`);
    await checkStartPage(browser, entry, 'twm', errors);
    await checkStartPage(browser, genericStart, 'twg', errors);
    await checkStartPage(browser, entry, 'twt', errors);
    const page = await browser.newPage();
    watchErrors(page, errors);
    try {
      const startUrl = genericStart;
      for (const item of sampleItems) {
        await checkItem(page, startUrl, item);
      }
      const distinct = [...new Set(errors)];
      if (distinct.length > 0) throw new Error(`errors of the pages:\n  ${distinct.join('\n  ')}`);
      console.log(`ok ${name}: ${sampleItems.length} items reached from ${startUrl.replace(server.url, '')}`);
    } finally {
      await page.close();
      await server.close();
    }
  } finally {
    rmSync(site, { recursive: true, force: true });
  }
}

// The frameworks of a fresh site: every "*.pcg" of its "_brc" folder.
function shippedFrameworks() {
  const site = mkdtempSync(join(tmpdir(), 'twk-e2e-list-'));
  rmSync(site, { recursive: true });
  try {
    run('new-site', site);
    return readdirSync(join(site, '_brc'))
      .filter((file) => file.endsWith('.pcg'))
      .map((file) => file.slice(0, file.indexOf('.')))
      .sort();
  } finally {
    rmSync(site, { recursive: true, force: true });
  }
}

const frameworks = shippedFrameworks();
// A skeleton without frameworks would pass without checking anything.
if (frameworks.length === 0) {
  console.error('FAIL: the new site has no frameworks');
  process.exit(1);
}
const browser = await launchBrowser();
let failed = 0;
try {
  for (const name of frameworks) {
    try {
      await checkFramework(browser, name);
    } catch (error) {
      failed += 1;
      console.error(`FAIL ${name}: ${error.message}`);
    }
  }
} finally {
  await browser.close();
}
process.exit(failed === 0 ? 0 : 1);
