// Draws the glow filter of a page's style attributes ("FILTER: glow(color=..., strength=...)"),
// which today's engines drop: every glyph of the element gets a halo of the colour that reaches
// about `strength` pixels (1 to 255, 5 when not given), or the whole box when it has a background.
//
// The HTML parser moves text that stands directly inside a table (outside any cell) out in front
// of the table. Such nodes are recognised while the page is parsed, because they are inserted
// directly before a table that is already in the document, and are put back into the table so
// that they glow with it. The page file itself is never touched.
//
// Only the first of those insertions in front of a table is looked at: it tells where the moved
// nodes begin (right after the table's neighbour of that moment), and everything from there to
// the table is moved back in one go once the page is parsed.
(function () {
  'use strict';

  const GLOW = /glow\s*\(([^)]*)\)/i;
  const DEFAULT_STRENGTH = 5;
  // table -> the node in front of it before the parser put anything there (null: none)
  const movedAfter = new Map();
  let lastTable = null;

  function collect(records) {
    for (const record of records) {
      const next = record.nextSibling;
      if (next === lastTable || !next) continue;  // most records: one more node in front
      if (next.nodeType !== Node.ELEMENT_NODE || next.localName !== 'table') continue;
      lastTable = next;
      if (!movedAfter.has(next)) movedAfter.set(next, record.previousSibling);
    }
  }

  const observer = new MutationObserver(collect);
  observer.observe(document, {childList: true, subtree: true});

  // The colour number is 0x00BBGGRR, red in the low byte, as a signed 32-bit decimal.
  function colourOf(value) {
    if (/^[+-]?\d+$/.test(value)) {
      const number = Number(value) >>> 0;
      return `rgb(${number & 0xFF}, ${(number >>> 8) & 0xFF}, ${(number >>> 16) & 0xFF})`;
    }
    const hex = /^#?([0-9a-f]{2})?([0-9a-f]{6})$/i.exec(value);  // #RRGGBB or #AARRGGBB
    if (hex) return '#' + hex[2];
    return CSS.supports('color', value) ? value : null;
  }

  function parseGlow(style) {
    const found = GLOW.exec(style || '');
    if (!found) return null;
    const glow = {colour: 'currentColor', strength: DEFAULT_STRENGTH};
    for (const part of found[1].split(',')) {
      const equals = part.indexOf('=');
      if (equals < 0) continue;
      const key = part.slice(0, equals).trim().toLowerCase();
      const value = part.slice(equals + 1).trim().replace(/^['"]|['"]$/g, '');
      if (key === 'color') {
        glow.colour = colourOf(value) || glow.colour;
      } else if (key === 'strength') {
        const strength = parseInt(value, 10);
        if (!Number.isNaN(strength)) glow.strength = strength;
      }
    }
    glow.strength = Math.min(255, Math.max(1, glow.strength));
    return glow;
  }

  // A solid rim close to the glyph that fades out to about `strength` pixels.
  function textHalo(colour, strength) {
    const reach = Math.max(0.75, strength * 0.4);
    const blur = Math.max(1, strength * 0.6);
    const shadows = [];
    for (let step = 0; step < 8; ++step) {
      const angle = (Math.PI / 4) * step;
      const x = (Math.cos(angle) * reach).toFixed(2);
      const y = (Math.sin(angle) * reach).toFixed(2);
      shadows.push(`${x}px ${y}px ${blur.toFixed(2)}px ${colour}`);
    }
    // Wide halos fade fast: the centred layers keep them visible out to their reach.
    shadows.push(`0 0 ${(strength / 2).toFixed(2)}px ${colour}`);
    shadows.push(`0 0 ${strength}px ${colour}`, `0 0 ${strength}px ${colour}`);
    return shadows.join(', ');
  }

  function hasBackground(element) {
    const style = getComputedStyle(element);
    const colour = style.backgroundColor;
    const clear = colour === 'transparent' || /rgba\(.*,\s*0\)$/.test(colour);
    return !clear || style.backgroundImage !== 'none';
  }

  // Moves what stands between the neighbour and the table into the table's start.
  function putBack(table, neighbour) {
    const parent = table.parentNode;
    if (!parent || (neighbour !== null && neighbour.parentNode !== parent)) return;
    const moved = document.createRange();
    if (neighbour === null) {
      moved.setStart(parent, 0);
    } else {
      moved.setStartAfter(neighbour);
    }
    moved.setEndBefore(table);
    if (moved.collapsed) return;
    const holder = document.createElement('div');
    holder.appendChild(moved.extractContents());
    table.insertBefore(holder, table.firstChild);
  }

  function paint(element, glow) {
    if (hasBackground(element)) {
      const spread = Math.max(1, glow.strength * 0.4);
      const blur = Math.max(1, glow.strength * 0.6);
      element.style.boxShadow = `0 0 ${blur}px ${spread}px ${glow.colour}`;
    } else {
      element.style.textShadow = textHalo(glow.colour, glow.strength);
    }
  }

  function drawGlows() {
    collect(observer.takeRecords());
    observer.disconnect();
    for (const element of document.querySelectorAll('[style]')) {
      const glow = parseGlow(element.getAttribute('style'));
      if (!glow) continue;
      if (movedAfter.has(element)) putBack(element, movedAfter.get(element));
      paint(element, glow);
    }
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', drawGlows, {once: true});
  } else {
    drawGlows();
  }
})();
