// SPDX-License-Identifier: MIT
// Keeps the page out of layout until its document has been parsed and the glow drawn: a page
// that arrives in pieces is then laid out and painted once rather than after every piece, and
// the previous page stays on screen meanwhile. The page file itself is never touched.
(function () {
  'use strict';

  const hidden = new CSSStyleSheet();
  hidden.replaceSync(':root { display: none !important; }');
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, hidden];

  // Listened for on the window, which the event reaches after every listener on the document,
  // the glow script's among them.
  function show() {
    document.adoptedStyleSheets = document.adoptedStyleSheets.filter(sheet => sheet !== hidden);
  }

  if (document.readyState === 'loading') {
    window.addEventListener('DOMContentLoaded', show, {once: true});
  } else {
    show();
  }
})();
