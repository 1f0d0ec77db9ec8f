// Hovering the entries of a generated menu: what an entry looks like before, under and after
// the mouse, and the errors a page reports while this happens.

// What the mouse changes on an entry: its inline colours and the bullet image just before it.
async function look(link) {
  return link.evaluate((a) => {
    const bullet = a.previousElementSibling;
    return {
      background: a.style.backgroundColor,
      colour: a.style.color,
      bullet: bullet?.tagName === 'IMG' ? bullet.src : '',
    };
  });
}

// The menu entries of a document: links whose mouse-over runs a rollover function.
export function menuEntries(frame) {
  return frame.$$('a[name][onmouseover]');
}

// Moves the mouse onto the entry and away again; resolves to { before, over, out }.
export async function hoverEntry(page, link) {
  const before = await look(link);
  await link.hover();
  const over = await look(link);
  await page.mouse.move(0, 0);
  const out = await look(link);
  return { before, over, out };
}

// Collects every uncaught script error and every console error of a page into errors.
export function watchErrors(page, errors) {
  page.on('pageerror', (error) => errors.push(`${page.url()}: ${error.message}`));
  page.on('console', (message) => {
    // Failed loads are checked by the tests against the files of the site.
    const failedLoad = message.text().startsWith('Failed to load resource');
    if (message.type() === 'error' && !failedLoad) errors.push(`${page.url()}: ${message.text()}`);
  });
}

// The colours the entry's own rollover functions give it under the mouse and after it, read
// from the functions of its menu; a colour a function does not set stays as it is.
export function scriptedColours(link) {
  return link.evaluate((a) => {
    const menu = /mOver_(\d+)/.exec(a.getAttribute('onmouseover'))[1];
    const normalised = (property, value) => {
      const style = document.createElement('span').style;
      style[property] = value;
      return style[property];
    };
    const colours = (name) => {
      const source = String(window[name + menu] ?? '');
      const background = /backgroundColor='([^']*)'/.exec(source);
      const colour = /style\.color='([^']*)'/.exec(source);
      return {
        background: background ? normalised('backgroundColor', background[1]) : a.style.backgroundColor,
        colour: colour ? normalised('color', colour[1]) : a.style.color,
      };
    };
    return { over: colours('mOver_'), out: colours('mOut_') };
  });
}
