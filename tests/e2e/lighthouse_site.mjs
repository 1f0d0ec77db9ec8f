// Lighthouse (mobile preset: a mid-range phone on a slow 4G line, simulated) on the pages for
// phones of the demo site, served from 127.0.0.1 by the test and opened in Debian's chromium:
// the home page, a text page and the gallery score at least 95 in performance, accessibility,
// best practices and SEO (medians of three runs each). A failing score names the audits that
// cost it points. The reports (HTML and JSON) go to REPORT_DIR.
//
//   node lighthouse_site.mjs TWK KVTWG REPORT_DIR
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromiumPath, serveFolder } from './lib/browser.mjs';
import { demoPages, makeDemoSite } from './lib/demo_site.mjs';

const [twk, kvtwg, reports] = process.argv.slice(2).map((arg) => arg && resolve(arg));
if (!twk || !kvtwg || !reports) {
  console.error('usage: node lighthouse_site.mjs TWK KVTWG REPORT_DIR');
  process.exit(2);
}
if (!existsSync(kvtwg)) {
  console.error(`the generator is not built (${kvtwg})`);
  process.exit(1);
}

let lighthouse;
let chromeLauncher;
try {
  lighthouse = (await import('lighthouse')).default;
  chromeLauncher = await import('chrome-launcher');
} catch (error) {
  console.error(`Lighthouse is not installed (scripts/setup test installs it): ${error.message}`);
  process.exit(1);
}

const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const leastScore = 95;
const pages = [['home', demoPages.home], ['text', demoPages.text], ['gallery', demoPages.gallery]];
const runsPerPage = 3;

// Chromium as Lighthouse drives it: headless, off the network like the other browser tests,
// without the sandbox that chromium refuses to start when the tests run as root (playwright
// drops it for the same reason).
const chromeFlags = ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic'];

// The audits of a category that cost it points, worst first, as "id (score): title".
function lostPoints(result, category) {
  return result.categories[category].auditRefs
    .filter((ref) => ref.weight > 0)
    .map((ref) => result.audits[ref.id])
    .filter((audit) => audit.score !== null && audit.score < 1)
    .sort((a, b) => a.score - b.score)
    .map((audit) => `${audit.id} (${Math.round(audit.score * 100)}): ${audit.title}` +
      (audit.displayValue ? ` - ${audit.displayValue}` : ''));
}

async function lighthouseRun(port, url) {
  const outcome = await lighthouse(url, {
    port, output: ['html', 'json'], logLevel: 'error', onlyCategories: categories,
  });
  if (!outcome) throw new Error(`Lighthouse gave no result for ${url}`);
  const { lhr } = outcome;
  if (lhr.runtimeError) throw new Error(`${url}: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
  const scores = Object.fromEntries(categories.map((c) => [c, Math.round(lhr.categories[c].score * 100)]));
  return { lhr, report: outcome.report, scores };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's scores are the medians of its runs (the timings of one run go with the load of
// the machine); the reports and the audits named are those of the run of median performance.
async function audit(port, url, kind) {
  const results = [];
  for (let n = 0; n < runsPerPage; n += 1) results.push(await lighthouseRun(port, url));
  const scores = Object.fromEntries(categories.map((c) => [c, median(results.map((r) => r.scores[c]))]));
  const shown = results.find((r) => r.scores.performance === scores.performance);
  const [html, json] = shown.report;
  writeFileSync(join(reports, `lighthouse-${kind}.html`), html);
  writeFileSync(join(reports, `lighthouse-${kind}.json`), json);
  const low = categories.filter((c) => scores[c] < leastScore);
  const line = categories.map((c) => `${c} ${scores[c]}`).join(', ');
  const each = results.map((r) => r.scores.performance).join(' ');
  if (low.length === 0) {
    console.log(`ok ${kind} page: ${line} (performance of the runs: ${each})`);
    return true;
  }
  console.error(`FAIL ${kind} page (${url}): ${line} (performance of the runs: ${each})`);
  for (const category of low) {
    console.error(`  ${category}:\n    ${lostPoints(shown.lhr, category).join('\n    ')}`);
  }
  return false;
}

mkdirSync(reports, { recursive: true });
const work = mkdtempSync(join(tmpdir(), 'twk-e2e-lighthouse-'));
let failed = 0;
let server;
let chrome;
try {
  const site = makeDemoSite(twk, work);
  server = await serveFolder(join(site, 'html'), { '.htm': 'text/html' });
  const profile = join(work, 'profile');
  mkdirSync(profile);
  chrome = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags, userDataDir: profile });
  for (const [kind, file] of pages) {
    if (!(await audit(chrome.port, `${server.url}/_twm/${file}`, kind))) failed += 1;
  }
} catch (error) {
  failed += 1;
  console.error(`FAIL: ${error.stack ?? error}`);
} finally {
  if (chrome) await chrome.kill();
  if (server) await server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed === 0 ? 0 : 1);
