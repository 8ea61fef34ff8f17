// SPDX-License-Identifier: MIT
// Shows a page file's bytes in place of the page shown, which is that same page file, wherever
// that gives what a load of the file gives: self.vorlantaShowInPlace(encoded, codePage, mayWrite)
// with the bytes in base 64 and the code page that the page scheme declares for page files
// (`codePage`), in which the bytes are decoded as a load of the file decodes them. Answers
// whether the page now shows them; where it answers false, nothing was changed, and the file is
// to be loaded.
//
// Two ways, the cheaper first:
// - Patched: where the new page parses into the very tree of the page shown but for the text of
//   one text node, only that text changes. Everything else stays laid out and painted, so a
//   keystroke in a long text costs little more than the text it changed. The tree as parsed is
//   kept for this, before the glow moved or painted anything; the glow's work depends on the
//   tree's elements and their styles, never on the texts, so it stays right as it is.
// - Written (only where `mayWrite`): the document is opened anew and the page parsed into it.
//   The page's own scripts stay off, as for a load; the glow and picker scripts are started as a
//   load starts them, and finish before anything is laid out or painted.
//
// Neither is made where a load would give something else: where this world lacks the glow and
// picker scripts; where the document is still being loaded (its page process was replaced, say);
// where the document shown was not decoded in that code page (a byte-order mark said otherwise),
// which it would stay; and where it names any file to fetch (an image, a style sheet, a frame, a
// background), which the document keeps once fetched and would not fetch again, though the file
// may have changed since. A page is not patched where a load would start something anew that the
// page shown has moved on from: once the user has scrolled, clicked, typed, selected or focused
// anything in it, while anything in it is animated, and where it holds form fields, frames,
// templates, marquees, progress bars or a refresh. A page is not written over one whose meta
// elements leave something in the document beyond the page itself (a refresh still to come, a
// security policy, a colour scheme), which the page written would keep.
(function () {
  'use strict';

  // An SVG image, use or filter image names its file in an href; an SVG paint, filter, mask or
  // clip may name one in a url().
  const FETCHES = '[src], [srcset], link[href], [background], [poster], object[data], style, ' +
                  '[style*="url(" i], [style*="image-set" i], svg [*|href]:not(a), ' +
                  'svg [fill*="url(" i], svg [stroke*="url(" i], svg [filter*="url(" i], ' +
                  'svg [mask*="url(" i], svg [clip-path*="url(" i], svg [cursor*="url(" i], ' +
                  'svg [marker-start*="url(" i], svg [marker-mid*="url(" i], ' +
                  'svg [marker-end*="url(" i]';
  const LIVELY = 'input, textarea, select, progress, iframe, frame, frameset, object, embed, ' +
                 'template, marquee, video, audio, animate, animateMotion, animateTransform, ' +
                 'set, discard, meta[http-equiv="refresh" i]';
  // What a page's meta elements may leave in the document that shows it beyond the page itself,
  // which a page written over it would keep and a load would not: a refresh still to come, a
  // security policy, a colour scheme, a language. Only the ones that leave nothing are known
  // here; a page with any other is left by a load.
  const LEAVES_NOTHING = 'meta[charset], meta[http-equiv="content-type" i], ' +
                         'meta[name="description" i], meta[name="keywords" i], ' +
                         'meta[name="author" i], meta[name="generator" i], ' +
                         'meta[name="copyright" i], meta[name="robots" i]';
  // The largest page kept: as many elements and characters of text as some 4 MB of glow markup
  // make, which is as large as a page is patched.
  const LARGEST_KEPT_ELEMENTS = 100000;
  const LARGEST_KEPT_TEXT = 4 << 20;
  // The parser cuts text longer than this into several text nodes. A parse of the whole page cuts
  // it at this length; a load may cut a few characters earlier, where a piece of the file ended.
  // A loaded page with a text node that long is not kept: its cuts may not be the parse's.
  const LONGEST_TEXT_NODE = 65536;
  const CUT_EARLIER_BY_A_LOAD = 16;
  // Text whose change does more than change the text shown.
  const NOT_PATCHED_IN = new Set(['script', 'style', 'textarea', 'title', 'option']);
  const TOUCHES = ['pointerdown', 'mousedown', 'touchstart', 'keydown', 'wheel', 'scroll',
                   'focusin', 'selectstart', 'dragstart', 'input', 'change', 'toggle'];

  // The page shown as parsed: a copy of its tree and of its text (the texts of its text nodes in
  // order), and of each text node the copy's, the page's own and where its text begins.
  let kept = null;
  // Whether the user has touched the page since it was kept.
  let touched = false;
  function touch() {
    touched = true;
  }

  // Keeps the page as it is now, where it is small enough, and a parse of it as a whole cuts its
  // texts where the page's own parse did: always for a page written whole, not always for a
  // load. The page's text nodes are looked at once, for both.
  function keep(loaded) {
    kept = null;
    if (window !== window.top) return;  // only the main frame is ever shown in place
    if (document.getElementsByTagName('*').length > LARGEST_KEPT_ELEMENTS) return;
    const owns = [];
    const starts = [];
    const texts = document.createTreeWalker(document, NodeFilter.SHOW_TEXT);
    let length = 0;
    while (texts.nextNode()) {
      const node = texts.currentNode;
      const maybeCut = node.length >= LONGEST_TEXT_NODE - CUT_EARLIER_BY_A_LOAD;
      if (length + node.length > LARGEST_KEPT_TEXT || (loaded && maybeCut)) return;
      owns.push(node);
      starts.push(length);
      length += node.length;
    }
    const copy = document.cloneNode(true);
    const copies = [];
    const copied = copy.createTreeWalker(copy, NodeFilter.SHOW_TEXT);
    while (copied.nextNode()) copies.push(copied.currentNode);
    const page = {copy, copies, owns, starts};
    page.text = copy.documentElement.textContent;
    page.markup = copy.documentElement.outerHTML;
    // Opening the document erases these listeners with every other; one still there is not added
    // twice.
    for (const type of TOUCHES) {
      window.addEventListener(type, touch, {capture: true, passive: true});
    }
    touched = false;
    kept = page;
  }

  function canShowInPlace(codePage) {
    return typeof self.vorlantaGlow === 'function' &&
           typeof self.vorlantaNoPickers === 'function' && document.readyState === 'complete' &&
           document.characterSet.toLowerCase() === codePage.toLowerCase() &&
           !document.querySelector(FETCHES);
  }

  function decode(encoded, codePage) {
    const latin1 = atob(encoded);
    const bytes = new Uint8Array(latin1.length);
    for (let i = 0; i < latin1.length; ++i) bytes[i] = latin1.charCodeAt(i);
    return new TextDecoder(codePage).decode(bytes);
  }

  // The kept text nodes, up to four, each of which may hold every difference between the kept
  // text and `text`: a node fits where the text before it and the text after it are the same in
  // both. Several fit where the change is next to text like it ("aa" to "aaa"), and the tree
  // then tells which it was.
  function candidates(page, text) {
    const old = page.text;
    const shorter = Math.min(old.length, text.length);
    let head = 0;
    while (head < shorter && old.charCodeAt(head) === text.charCodeAt(head)) ++head;
    let tail = 0;
    while (tail < shorter &&
           old.charCodeAt(old.length - 1 - tail) === text.charCodeAt(text.length - 1 - tail)) {
      ++tail;
    }
    // The last node that begins within the same text in front, then those before it that reach
    // into the same text behind.
    let low = 0;
    let high = page.starts.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (page.starts[middle] <= head) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    const found = [];
    for (let i = high < 0 ? -1 : low; i >= 0 && found.length < 4; --i) {
      const end = page.starts[i] + page.copies[i].length;
      if (end < old.length - tail) break;
      if (page.starts[i] + old.length - end <= shorter) found.push(i);
    }
    return found;
  }

  // The same tree, attributes in the same order: the tree's own comparison takes them in any.
  function same(copy, next, markup) {
    return copy.isEqualNode(next) && markup === next.documentElement.outerHTML;
  }

  // Where the new page's tree is the kept one but for the text of one text node, changes that
  // text in the page and in the copy; else changes nothing. Answers whether it is the same tree
  // now.
  function patch(html) {
    const next = new DOMParser().parseFromString(html, 'text/html');
    if (next.compatMode !== document.compatMode) return false;
    const text = next.documentElement.textContent;
    if (text === kept.text) return same(kept.copy, next, kept.markup);
    const delta = text.length - kept.text.length;
    for (const i of candidates(kept, text)) {
      const node = kept.copies[i];
      if (NOT_PATCHED_IN.has(node.parentNode.localName)) continue;
      const before = node.data;
      const start = kept.starts[i];
      const after = text.slice(start, start + before.length + delta);
      node.data = after;
      const markup = kept.copy.documentElement.outerHTML;
      if (!same(kept.copy, next, markup)) {
        node.data = before;
        continue;
      }
      kept.owns[i].data = after;
      kept.text = text;
      kept.markup = markup;
      for (let j = i + 1; j < kept.starts.length; ++j) kept.starts[j] += delta;
      return true;
    }
    return false;
  }

  function untouched() {
    return kept !== null && !touched && scrollX === 0 && scrollY === 0 &&
           document.activeElement === document.body && getSelection().rangeCount === 0 &&
           document.getAnimations().length === 0 && !document.querySelector(LIVELY);
  }

  // Whether the document shown holds state of its own page's that a write would leave behind.
  function leavesState() {
    for (const meta of document.getElementsByTagName('meta')) {
      if (!meta.matches(LEAVES_NOTHING)) return true;
    }
    return false;
  }

  function write(html) {
    document.open();
    // Out of layout until the glow is drawn, as a load keeps it: laid out once, not twice.
    const hidden = new CSSStyleSheet();
    hidden.replaceSync(':root { display: none !important; }');
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, hidden];
    try {
      const draw = self.vorlantaGlow();
      document.write(html);
      document.close();
      keep(false);
      draw();
      self.vorlantaNoPickers();
    } finally {
      // Whatever happened, the page is never left out of layout: a failed write is then loaded.
      document.adoptedStyleSheets = document.adoptedStyleSheets.filter(sheet => sheet !== hidden);
    }
  }

  self.vorlantaShowInPlace = (encoded, codePage, mayWrite) => {
    if (!canShowInPlace(codePage)) return false;
    const patchable = untouched();
    if (!patchable && !mayWrite) return false;
    const html = decode(encoded, codePage);
    if (patchable && patch(html)) return true;
    if (!mayWrite || leavesState()) return false;
    write(html);
    return true;
  };

  // A loaded page is kept once it is parsed, before the glow's own listener on the document.
  window.addEventListener('DOMContentLoaded', () => keep(true), {capture: true, once: true});
})();
