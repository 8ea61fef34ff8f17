// SPDX-License-Identifier: MIT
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
//
// An element that already carries this halo, inherited from a block around it (the modern form of
// the markup), is left as a browser shows it: nothing is moved and nothing painted twice.
//
// The halo's geometry comes from the program, which writes the same layers into the modern form:
// HALO_LAYERS[strength] lists the text halo's layers and BOX_HALO[strength] the box halo, each
// without its colour, for the strengths 1 to 255; COLOUR_NAMES maps each CSS colour name to its
// #RRGGBB. They stand in front of this script.
//
// A page written in place (see in_place.js) starts the script itself: self.vorlantaGlow() begins
// watching the parser and returns the function that draws once the page is written.
(function () {
  'use strict';

  const GLOW = /glow[ \t\n\r\f\v]*\(([^)]*)\)/i;
  const DEFAULT_STRENGTH = 5;

  // A filter is read as the program reads it (codegen/glow_reading.h), so that the modern form
  // carries the halo drawn here: spaces are the ASCII ones, and letters match regardless of case
  // in ASCII alone.
  const trimmed = text => text.replace(/^[ \t\n\r\f\v]+|[ \t\n\r\f\v]+$/g, '');
  const lower = text => text.replace(/[A-Z]+/g, letters => letters.toLowerCase());

  // The colour number is 0x00BBGGRR, red in the low byte, as a signed 32-bit decimal: the
  // packing of core/colour_value.h, which the modern form's halo is written with, taken modulo
  // 2^32. The preview tests of the modern form compare the halo painted here with that one,
  // colour for colour. Then #RRGGBB or #AARRGGBB (the hash optional), #RGB, or a colour name.
  function colourOf(value) {
    if (/^[+-]?\d+$/.test(value)) {
      const number = Number(BigInt.asUintN(32, BigInt(value)));
      return `rgb(${number & 0xFF}, ${(number >>> 8) & 0xFF}, ${(number >>> 16) & 0xFF})`;
    }
    const hex = /^#?([0-9a-f]{2})?([0-9a-f]{6})$/i.exec(value);  // #RRGGBB or #AARRGGBB
    if (hex) return '#' + hex[2];
    const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(value);
    if (short) return '#' + short[1] + short[1] + short[2] + short[2] + short[3] + short[3];
    return COLOUR_NAMES.get(lower(value)) || null;
  }

  function parseGlow(style) {
    const found = GLOW.exec(style || '');
    if (!found) return null;
    const glow = {colour: 'currentColor', strength: DEFAULT_STRENGTH};
    for (const part of found[1].split(',')) {
      const equals = part.indexOf('=');
      if (equals < 0) continue;
      const key = lower(trimmed(part.slice(0, equals)));
      const value = trimmed(part.slice(equals + 1)).replace(/^['"]|['"]$/g, '');
      if (key === 'color') {
        glow.colour = colourOf(value) || glow.colour;
      } else if (key === 'strength') {
        const strength = /^[ \t\n\r\f\v]*([+-]?\d+)/.exec(value);
        if (strength) glow.strength = Number(strength[1]);
      }
    }
    glow.strength = Math.min(255, Math.max(1, glow.strength));
    return glow;
  }

  function textHalo(colour, strength) {
    return HALO_LAYERS[strength].map(layer => `${layer} ${colour}`).join(', ');
  }

  function hasBackground(element) {
    const style = getComputedStyle(element);
    const colour = style.backgroundColor;
    const clear = colour === 'transparent' || /rgba\(.*,\s*0\)$/.test(colour);
    return !clear || style.backgroundImage !== 'none';
  }

  // Moves what stands between the neighbour and the table into the table's start. Node by node
  // rather than through a Range: every Range stays live until it is collected, and the engine
  // updates each live one on every change of the document, which made many tables quadratic.
  function putBack(table, neighbour) {
    const parent = table.parentNode;
    if (!parent || (neighbour !== null && neighbour.parentNode !== parent)) return;
    const holder = document.createElement('div');
    let node = neighbour === null ? parent.firstChild : neighbour.nextSibling;
    while (node !== null && node !== table) {
      const next = node.nextSibling;
      holder.appendChild(node);
      node = next;
    }
    if (holder.firstChild !== null) table.insertBefore(holder, table.firstChild);
  }

  function paint(element, glow, boxed) {
    if (boxed) {
      element.style.boxShadow = `${BOX_HALO[glow.strength]} ${glow.colour}`;
    } else {
      element.style.textShadow = textHalo(glow.colour, glow.strength);
    }
  }

  // The computed form of each halo, read from probes that stand in the page while the elements'
  // own styles are read: the page's styles are worked out once for all of them.
  function probeHalos(glows) {
    const probes = new Map();
    for (const {glow} of glows) {
      const halo = textHalo(glow.colour, glow.strength);
      if (probes.has(halo)) continue;
      const probe = document.createElement('span');
      probe.style.textShadow = halo;
      probes.set(halo, probe);
      document.documentElement.appendChild(probe);
    }
    return probes;
  }

  // Watches the parser from now on; returns the function that draws the page's glows once it is
  // parsed.
  function begin() {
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
    return () => drawGlows(observer, collect, movedAfter);
  }

  function drawGlows(observer, collect, movedAfter) {
    collect(observer.takeRecords());
    observer.disconnect();
    const glows = [];
    for (const element of document.querySelectorAll('[style]')) {
      const glow = parseGlow(element.getAttribute('style'));
      if (glow) glows.push({element, glow});
    }
    // Every style is read before anything changes, so the styles are worked out once.
    const probes = probeHalos(glows);
    for (const entry of glows) {
      const style = getComputedStyle(entry.element);
      const probe = probes.get(textHalo(entry.glow.colour, entry.glow.strength));
      entry.carried = style.textShadow === getComputedStyle(probe).textShadow;
      entry.boxed = hasBackground(entry.element);
    }
    for (const probe of probes.values()) probe.remove();
    for (const {element, glow, carried, boxed} of glows) {
      if (carried) continue;
      if (movedAfter.has(element)) putBack(element, movedAfter.get(element));
      paint(element, glow, boxed);
    }
  }

  self.vorlantaGlow = begin;
  const draw = begin();
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', draw, {once: true});
  } else {
    draw();
  }
})();
