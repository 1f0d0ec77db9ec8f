// The site a user built in the designer, opened in Chromium: the menus reach every item, the
// typed page shows its headline, lines, bold words, link and image, the web link, the sitemap
// and the gallery work (thumbnails load and one opens its full image), the menu colour is
// applied, and no page shows a script error, a console error or a missing file.
//
//   node designer_site_check.mjs HTML_FOLDER EXPECTED_JSON SCREENSHOT_PNG
//
// EXPECTED_JSON is written by designer_path_test from what the user chose and typed.
import { readFileSync } from 'node:fs';
import { launchBrowser, noScriptLinks, serveFolder } from './lib/browser.mjs';
import { check, normalise, poll, waitMs } from './lib/checks.mjs';
import { findLink, frameWithText, linkIn } from './lib/frames.mjs';

const [html, expectedFile, screenshotFile] = process.argv.slice(2);
if (!html || !expectedFile || !screenshotFile) {
  console.error('usage: node designer_site_check.mjs HTML_FOLDER EXPECTED_JSON SCREENSHOT_PNG');
  process.exit(2);
}
const expected = JSON.parse(readFileSync(expectedFile, 'utf8'));

// The web link's address is answered here: the browser stays off the network.
const externalText = 'the linked web site';

const problems = [];

// A browser context whose pages report script errors, console errors and missing files.
async function watchedContext(browser) {
  const context = await browser.newContext();
  context.on('page', (opened) => {
    opened.on('pageerror', (error) => problems.push(`${opened.url()}: ${error.message}`));
    opened.on('console', (message) => {
      // Failed loads are checked through the responses.
      if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) {
        problems.push(`${opened.url()}: console: ${message.text()}`);
      }
    });
    opened.on('response', (response) => {
      if (response.status() >= 400 && !response.url().endsWith('/favicon.ico')) {
        problems.push(`missing: ${response.url()}`);
      }
    });
  });
  return context;
}

// Clicks through the menu names from the start page; resolves to the frame that shows phrase.
async function follow(page, startUrl, path, phrase) {
  await page.goto(startUrl);
  for (const name of path) {
    const link = await poll(`the menu entry '${name}'`, () => findLink(page, name));
    await link.click();
  }
  if (phrase === null) return null;
  return poll(`'${phrase}' after ${path.join(' > ')}`, () => frameWithText(page, phrase));
}

// The computed style of the innermost element whose text is (or holds) the text.
async function styleOf(frame, text, exact) {
  return frame.evaluate(([wanted, whole]) => {
    const shown = (element) => element.innerText?.replace(/\s+/g, ' ').trim() ?? '';
    const holder = [...document.querySelectorAll('body *')].reverse()
      .find((element) => (whole ? shown(element) === wanted : shown(element).includes(wanted)));
    if (!holder) return null;
    const style = getComputedStyle(holder);
    return { display: style.display, size: style.fontSize, weight: style.fontWeight,
      family: style.fontFamily };
  }, [text, exact]);
}

async function checkTypedPage(page, startUrl) {
  const typed = expected.page;
  const frame = await follow(page, startUrl, typed.path, typed.headline);
  // A headline is a block of its own in the headline font.
  const headline = await styleOf(frame, typed.headline, true);
  check(headline && headline.display === 'block' && headline.size === typed.headlineSize &&
    Number(headline.weight) >= 700 && headline.family.includes(typed.headlineFont),
  `the headline is not shown as one: ${JSON.stringify(headline)}`);
  const text = normalise(await frame.evaluate(() => document.body.innerText));
  for (const line of typed.lines) check(text.includes(line), `the line '${line}' is missing`);
  const bold = (await frame.$$eval('b, strong', (all) => all.map((b) => b.innerText))).map(normalise);
  check(bold.includes(typed.bold), `'${typed.bold}' is not bold (${bold})`);
  const font = await styleOf(frame, typed.lines[0], false);
  check(font && font.family.includes(typed.font) && font.size === typed.fontSize,
    `the paragraph font is ${JSON.stringify(font)}, not ${typed.font} ${typed.fontSize}`);

  const image = await poll(`the image ${typed.image}`, async () => {
    const found = await frame.$(`img[src$="${typed.image}"]`);
    const loaded = found && await found.evaluate((img) => img.complete && img.naturalWidth > 0);
    return loaded ? found : null;
  });
  const size = await image.evaluate((img) => [img.naturalWidth, img.naturalHeight]);
  check(size[0] === typed.imageWidth && size[1] === typed.imageHeight,
    `the image is ${size.join('x')}, not ${typed.imageWidth}x${typed.imageHeight}`);
  await page.screenshot({ path: screenshotFile });

  const link = await linkIn(frame, typed.link);
  check(link, `no link '${typed.link}' on the typed page`);
  await link.click();
  await poll(`the linked page ('${typed.linkedText}')`, () => frameWithText(page, typed.linkedText));
}

// In a context of its own: a route holds up the gallery's written popup in its context.
async function checkWebLink(browser, startUrl) {
  const { name, href } = expected.webLink;
  const context = await watchedContext(browser);
  await context.route(href, (route) => route.fulfill({
    contentType: 'text/html',
    body: `<html><body>${externalText}</body></html>`,
  }));
  const page = await context.newPage();
  const frame = await follow(page, startUrl, [name], externalText);
  check(frame.url() === href, `the web link shows '${frame.url()}', not ${href}`);
  await context.close();
}

async function checkSitemap(page, startUrl) {
  const { path, title, names } = expected.sitemap;
  const frame = await follow(page, startUrl, path, title);
  const links = (await frame.$$eval('a', (all) => all.map((a) => a.innerText))).map(normalise);
  for (const name of names) check(links.includes(name), `the sitemap has no link '${name}'`);
}

async function loadedImages(frame) {
  return frame.$$eval('img', (all) => all
    .filter((img) => img.complete && img.naturalWidth > 0)
    .map((img) => ({ src: img.src, width: img.naturalWidth })));
}

async function checkGallery(page, startUrl, context) {
  const { path, name, thumbnails } = expected.gallery;
  await follow(page, startUrl, path, null);
  const linked = await poll(`${thumbnails} thumbnails`, async () => {
    for (const frame of page.frames()) {
      const images = await frame.$$(`a img[src*="/${name}/"]`).catch(() => []);
      const loaded = await Promise.all(
        images.map((img) => img.evaluate((shown) => shown.complete && shown.naturalWidth > 0)));
      if (loaded.filter(Boolean).length === thumbnails) return images;
    }
    return null;
  });
  const thumbWidth = await linked[0].evaluate((img) => img.naturalWidth);
  const popup = context.waitForEvent('page', { timeout: waitMs }).catch(() => null);
  await linked[0].click();
  const opened = await popup;
  check(opened, 'the thumbnail opened no window');
  await poll(`the full image (wider than the ${thumbWidth}px thumbnail)`, async () => {
    const images = await loadedImages(opened.mainFrame()).catch(() => []);
    return images.some((img) => img.src.includes(`/${name}/`) && img.width > thumbWidth);
  });
  await opened.close();
}

async function checkMenuColour(page, startUrl) {
  await page.goto(startUrl);
  await poll(`an element coloured ${expected.menuBackground}`, async () => {
    for (const frame of page.frames()) {
      const coloured = await frame.evaluate((colour) => [...document.querySelectorAll('*')]
        .some((element) => getComputedStyle(element).backgroundColor === colour),
      expected.menuBackground).catch(() => false);
      if (coloured) return true;
    }
    return false;
  });
}

const server = await serveFolder(html);
const browser = await launchBrowser();
try {
  const context = await watchedContext(browser);
  const page = await context.newPage();
  // A new site sends Chromium to the pages for phones; the generic variant is the entry
  // page's link for other browsers.
  await page.goto(`${server.url}/default.htm`);
  await poll('the pages for phones', async () => page.url().includes('/_twm/'));
  const startUrl = (await noScriptLinks(browser, `${server.url}/default.htm`))['Other Browsers'];
  check(startUrl?.includes('/_twg/'), `the entry page's link for other browsers is ${startUrl}`);
  for (const item of expected.items) await follow(page, startUrl, item.path, item.text);
  await checkTypedPage(page, startUrl);
  await checkWebLink(browser, startUrl);
  await checkSitemap(page, startUrl);
  await checkGallery(page, startUrl, context);
  await checkMenuColour(page, startUrl);
  check(problems.length === 0, 'problems in the pages');
  console.log(`designer site: ${expected.items.length} items, the typed page, web link, sitemap, ` +
    'gallery and menu colour work in Chromium');
} catch (error) {
  console.error(`FAIL: ${error.message}`);
  if (problems.length > 0) console.error(`  ${problems.join('\n  ')}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  await server.close();
}
