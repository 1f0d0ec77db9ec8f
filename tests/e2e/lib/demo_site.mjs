// The demo site of the browser tests of the pages for phones: a new site from the shipped
// skeleton with a gallery of five photos, a web link entry and a page text that holds every
// marker of the page text format, generated with the pages for phones and a site address.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { check } from './checks.mjs';

const bench = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'bench', 'generator');

export const webLink = 'http://example.org/';
export const siteAddress = 'https://tarn.example';
// The markers of the format as the page text holds them; none may reach the page as text.
export const formatMarkers = ['<_p_>', '</_p_>', '<_h1_>', '</_h1_>', '<_h2_>', '</_h2_>', '<_il_>',
  '</_il_>', '<_a_', '</_a_>', '<_asub_>', '<_psub_>', '<_img_', '</_img_>', '__bc__', '__pc__',
  '__ac__', '<b>', '</b>', '<i>', '</i>', '<u>', '</u>'];
// The pages of the demo site by kind, as files of html/_twm.
export const demoPages = {
  home: 'f10000.htm', text: 'm1_1.htm', sitemap: 'm3_1.htm', gallery: 'm4_1.htm',
  webLinkEntry: 'm2_1.htm', everyMarker: 'm6_1.htm',
};

// Runs twk with the arguments; resolves to its output.
export function twkRunner(twk) {
  return (args, options = {}) => execFileSync(twk, args,
    { encoding: 'latin1', stdio: ['pipe', 'pipe', 'inherit'], ...options });
}

// Puts lines in front of the site's settings: the first value of a name wins when it is read.
function overrideSettings(twk, site, lines) {
  const file = join(site, 'kvb.cfg');
  const text = lines.map((line) => `${line}\r\n`).join('') + twkRunner(twk)(['unscramble', file, '-']);
  execFileSync(twk, ['scramble', '-', file], { input: Buffer.from(text, 'latin1') });
}

// A page text that holds every marker: the bench's seeded mixes of twenty texts in one.
function everyMarkerText(work) {
  const folder = join(work, 'mix');
  mkdirSync(folder);
  for (let n = 0; n < 20; n += 1) writeFileSync(join(folder, `t${String(n).padStart(2, '0')}.twp`), '');
  execFileSync('python3', [join(bench, 'vary_page_texts.py'), folder, '7']);
  const text = readdirSync(folder).sort()
    .map((name) => readFileSync(join(folder, name), 'latin1')).join('\r\n');
  for (const marker of formatMarkers.filter((m) => !m.startsWith('<_a') && !m.startsWith('<_img'))) {
    check(text.includes(marker), `the mixed page text lacks ${marker}`);
  }
  return text;
}

// Makes and generates the demo site in work/small; resolves to its folder.
export function makeDemoSite(twk, work) {
  const run = twkRunner(twk);
  const site = join(work, 'small');
  run(['new-site', site]);
  overrideSettings(twk, site, [
    'item.m4=Photos', 'page.m4=0;3', 'page.m4_3=holiday',
    'item.m5=Elsewhere', 'page.m5=0;1', `page.m5_1=${webLink}`,
    'item.m6=Every marker', 'page.m6=1;0',
    `generator.siteaddress=${siteAddress}`,
  ]);
  // The body of the mix: a few plain blocks first, so that the mix is not the whole page, one
  // of them inline HTML that closes what it did not open and leaves open what it opened.
  writeFileSync(join(site, 'twp', 'm6.twp'), Buffer.from(
    '<_h1_>Every marker</_h1_>\r\n<_p_>Before the mix.</_p_>\r\n' +
    `<_il_><b>left open</div></main><span></_il_>\r\n${everyMarkerText(work)}`, 'latin1'));
  // The files that the mix names, as a user would have put them there.
  execFileSync('convert', ['-size', '40x30', 'xc:orange', join(site, 'html', 'userfiles', 'pic.gif')]);
  mkdirSync(join(site, 'html', '_twm', 'a'), { recursive: true });
  execFileSync('convert', ['-size', '20x20', 'xc:navy', join(site, 'html', '_twm', 'a', 'b.gif')]);
  const images = [];
  for (const [name, colours] of [['lake', 'skyblue-navy'], ['hill', 'yellowgreen-darkgreen'],
    ['hut', 'wheat-sienna'], ['boat', 'white-steelblue'], ['dawn', 'pink-purple']]) {
    const file = join(work, `${name}.jpg`);
    execFileSync('convert', ['-size', '1200x800', `gradient:${colours}`, file]);
    images.push(file);
  }
  run(['gallery', 'holiday', ...images], { cwd: site });
  run(['generate', site]);
  return site;
}
