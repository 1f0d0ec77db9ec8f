// Finding things in the frames of a generated page as a visitor sees them.
import { normalise } from './checks.mjs';

// The link of the frame whose text is exactly name.
export async function linkIn(frame, name) {
  for (const link of await frame.$$('a').catch(() => [])) {
    const text = await link.innerText().catch(() => '');
    if (normalise(text) === name) return link;
  }
  return null;
}

// The link whose text is exactly name, in any frame of the page.
export async function findLink(page, name) {
  for (const frame of page.frames()) {
    const link = await linkIn(frame, name);
    if (link) return link;
  }
  return null;
}

// The frame whose text holds phrase.
export async function frameWithText(page, phrase) {
  for (const frame of page.frames()) {
    const text = await frame.evaluate(() => document.body?.innerText ?? '').catch(() => '');
    if (normalise(text).includes(phrase)) return frame;
  }
  return null;
}
