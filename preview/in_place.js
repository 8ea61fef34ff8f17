// SPDX-License-Identifier: MIT
// Shows a page file's bytes in place of the page shown, which is that same page file, wherever
// that gives what a load of the file gives:
// self.vorlantaShowInPlace(encoded, codePage, mayWrite, token, marks) with the bytes in base 64
// and the code page that the page scheme declares for page files (`codePage`), in which the
// bytes are decoded as a load of the file decodes them. Answers 'refused' where nothing was
// changed and the file is to be loaded; 'shown' where the page now shows them; 'indexed' where
// it does, and can take the page's next change as the new text of one run alone (below).
//
// Where `marks` is more than zero, the bytes hold that many of the page's runs of text between
// marks (preview/page_runs.h): a parse of them tells which text node each run went into, and the
// marks go before the page is shown. The runs so found belong to `token`. Where the marks did
// not come through the decoding whole, nothing is changed and the answer is 'unmarked'.
//
// Three ways, the cheapest first:
// - A run: self.vorlantaPatchRun(token, run, encoded, codePage) shows the page with one run
//   changed, from that run's new bytes alone (in base 64; run -1: nothing changed), where the
//   page shown is still the one those runs are of: the run's text node gets its new text, read
//   as the parser reads text, and nothing else is parsed. The run keeps the rules by which a
//   parser puts it whole where it was (see page_runs.h), so the page is what a parse of it gives.
//   Answers whether it did; where it did not, nothing was changed.
// - Patched: where the new page parses into the very tree of the page shown but for the text of
//   one text node, only that text changes. Everything else stays laid out and painted, so a
//   keystroke in a long text costs little more than the text it changed. The tree as parsed is
//   kept for this, before the glow moved or painted anything; the glow's work depends on the
//   tree's elements and their styles, never on the texts, so it stays right as it is.
// - Written (only where `mayWrite`): the document is opened anew and the page parsed into it.
//   The page's own scripts stay off, as for a load; the glow and picker scripts are started as a
//   load starts them, and finish before anything is laid out or painted.
//
// None is made where a load would give something else: where this world lacks the glow and
// picker scripts; where the document is still being loaded (its page process was replaced, say);
// where the document shown was not decoded in that code page (a byte-order mark said otherwise),
// which it would stay; and where it names any file to fetch (an image, a style sheet, a frame, a
// background), which the document keeps once fetched and would not fetch again, though the file
// may have changed since. A page is not patched, by a run or by its text, where a load would
// start something anew that the page shown has moved on from: once the user has scrolled,
// clicked, typed, selected or focused anything in it, while anything in it is animated, and
// where it holds form fields, frames, templates, marquees, progress bars or a refresh. A page
// is not written over one whose meta elements leave something in the document beyond the page
// itself (a refresh still to come, a security policy, a colour scheme), which the page written
// would keep.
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
  // The marks around a run: its number between U+FDD0 and U+FDD1 before it, U+FDD2 after it.
  const MARKS = /\uFDD0(\d*)\uFDD1|\uFDD2/g;
  const MARK_CHARACTERS = /[\uFDD0\uFDD2]/;
  const SPACE = /^[\t\n\f\r ]/;

  // The page shown as parsed: a copy of its tree and of its text (the texts of its text nodes in
  // order, worked out when first needed), and of each text node the copy's, the page's own and
  // where its text begins; and the runs of the page that it knows (`index`, see runsOf).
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
    const page = {copy, copies, owns, starts, text: null, markup: null, index: null};
    // Opening the document erases these listeners with every other; one still there is not added
    // twice.
    for (const type of TOUCHES) {
      window.addEventListener(type, touch, {capture: true, passive: true});
    }
    touched = false;
    kept = page;
  }

  function textOf(page) {
    if (page.text === null) page.text = page.copy.documentElement.textContent;
    return page.text;
  }

  function markupOf(page) {
    if (page.markup === null) page.markup = page.copy.documentElement.outerHTML;
    return page.markup;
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
    const old = textOf(page);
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

  // Where the new page's tree (`next`, parsed) is the kept one but for the text of one text node,
  // changes that text in the page and in the copy; else changes nothing. Answers whether it is
  // the same tree now.
  function patch(next) {
    if (next.compatMode !== document.compatMode) return false;
    const text = next.documentElement.textContent;
    if (text === textOf(kept)) return same(kept.copy, next, markupOf(kept));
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

  // Whether each mark stands in the decoded text as often as there are runs marked.
  function marksWhole(marked, marks) {
    let opening = 0;
    let closing = 0;
    for (const found of marked.matchAll(MARKS)) {
      if (found[1] === undefined) {
        ++closing;
      } else {
        ++opening;
      }
    }
    return opening === marks && closing === marks;
  }

  // Takes the marks out of the texts of a page parsed with them, and answers which text node each
  // marked run went into, whole, and where in it (in the order of the page's text nodes); null
  // where some mark went elsewhere than into a text (these rules and the parser's differ), or
  // where a text is long enough for the parser to have cut it otherwise than without the marks.
  // A run's text is the text between its marks: it lies whole in one node, which is no node
  // whose text does more than show.
  function runsOf(next, marks) {
    const runs = new Map();
    const byNode = new Map();
    let found = 0;
    let tooLong = false;
    const texts = next.createTreeWalker(next, NodeFilter.SHOW_TEXT);
    for (let k = 0; texts.nextNode(); ++k) {
      const node = texts.currentNode;
      if (node.length >= LONGEST_TEXT_NODE) tooLong = true;
      if (!MARK_CHARACTERS.test(node.data)) continue;
      const data = node.data;
      const shown = NOT_PATCHED_IN.has(node.parentNode.localName) ? null : [];
      let stripped = '';
      let copied = 0;
      let open = null;
      for (const mark of data.matchAll(MARKS)) {
        stripped += data.slice(copied, mark.index);
        copied = mark.index + mark[0].length;
        ++found;
        if (mark[1] !== undefined) {
          open = {id: Number(mark[1]), start: stripped.length};
        } else if (open !== null) {
          if (shown !== null && stripped.length > open.start) {
            runs.set(open.id, {node: k, start: open.start, end: stripped.length});
            shown.push(open.id);
          }
          open = null;
        }
      }
      node.data = stripped + data.slice(copied);
      if (shown !== null && shown.length > 0) byNode.set(k, shown);
    }
    if (found !== 2 * marks || tooLong) return null;
    return {runs, byNode, token: null};
  }

  // The new page parsed, and where it was marked, the runs that it knows; the same page parsed
  // without the marks where they would make it parse otherwise.
  function parse(html, marked, marks) {
    if (marked !== null) {
      const next = new DOMParser().parseFromString(marked, 'text/html');
      const index = runsOf(next, marks);
      if (index !== null) return {next, index};
    }
    return {next: new DOMParser().parseFromString(html, 'text/html'), index: null};
  }

  // The runs found in `next` for the kept page, where the kept page has the same text nodes.
  function attach(index, next, token) {
    if (index === null || kept === null) return false;
    const texts = next.createTreeWalker(next, NodeFilter.SHOW_TEXT);
    let k = 0;
    for (; texts.nextNode(); ++k) {
      if (k >= kept.copies.length || kept.copies[k].length !== texts.currentNode.length) {
        return false;
      }
    }
    if (k !== kept.copies.length) return false;
    index.token = token;
    kept.index = index;
    return true;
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

  // Notes when each showing in place ended, on the clock of the page's frames, for the
  // benchmarks to tell the page's share of a keystroke from the engine's frame after it.
  function timed(show) {
    return (...asked) => {
      const said = show(...asked);
      self.vorlantaShownAt = performance.timeOrigin + performance.now();
      return said;
    };
  }

  self.vorlantaShowInPlace = timed((encoded, codePage, mayWrite, token, marks) => {
    if (!canShowInPlace(codePage)) return 'refused';
    const patchable = untouched();
    if (!patchable && !mayWrite) return 'refused';
    let html = decode(encoded, codePage);
    let marked = null;
    if (marks > 0) {
      if (!marksWhole(html, marks)) return 'unmarked';
      marked = html;
      html = marked.replace(MARKS, '');
    }
    let parsed = null;
    if (patchable) {
      parsed = parse(html, marked, marks);
      if (patch(parsed.next)) {
        kept.index = null;
        return attach(parsed.index, parsed.next, token) ? 'indexed' : 'shown';
      }
    }
    if (!mayWrite || leavesState()) return 'refused';
    write(html);
    if (marked === null) return 'shown';
    if (parsed === null) parsed = parse(html, marked, marks);
    return attach(parsed.index, parsed.next, token) ? 'indexed' : 'shown';
  });

  // A helper document that parses a run's text alone, as the page's own parser reads text: its
  // character references, and its line breaks as the parser has them.
  let runReader = null;
  function readRun(text) {
    if (!/[&\r]/.test(text)) return text;
    if (runReader === null) {
      runReader = document.implementation.createHTMLDocument('').createElement('div');
    }
    runReader.innerHTML = text;
    return runReader.textContent;
  }

  self.vorlantaPatchRun = timed((token, id, encoded, codePage) => {
    if (!canShowInPlace(codePage) || !untouched() || kept.index === null ||
        kept.index.token !== token) {
      return false;
    }
    if (id < 0) return true;
    const run = kept.index.runs.get(id);
    if (run === undefined) return false;
    const text = readRun(decode(encoded, codePage));
    if (text.length === 0 || SPACE.test(text)) return false;
    const node = kept.copies[run.node];
    const delta = text.length - (run.end - run.start);
    if (node.length + delta >= LONGEST_TEXT_NODE - CUT_EARLIER_BY_A_LOAD) return false;
    const data = node.data.slice(0, run.start) + text + node.data.slice(run.end);
    node.data = data;
    kept.owns[run.node].data = data;
    for (const other of kept.index.byNode.get(run.node)) {
      const next = kept.index.runs.get(other);
      if (next !== run && next.start >= run.end) {
        next.start += delta;
        next.end += delta;
      }
    }
    run.end += delta;
    for (let j = run.node + 1; j < kept.starts.length; ++j) kept.starts[j] += delta;
    kept.text = null;
    kept.markup = null;
    return true;
  });

  // A loaded page is kept once it is parsed, before the glow's own listener on the document.
  window.addEventListener('DOMContentLoaded', () => keep(true), {capture: true, once: true});
})();
