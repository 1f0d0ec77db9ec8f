// Small helpers every browser test uses: a failing check, a bounded wait, and text as a
// person reads it (no-break spaces and runs of white space as one blank).

export const pollMs = 100;
export const waitMs = 10000;

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Calls probe until it gives something, for at most waitMs.
export async function poll(what, probe) {
  const deadline = Date.now() + waitMs;
  for (;;) {
    const found = await probe();
    if (found) return found;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, pollMs));
  }
}

export const normalise = (text) => text.replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim();
