// Keeps the page out of layout until its document has been parsed and the glow drawn: a page
// that arrives in pieces is then laid out and painted once rather than after every piece, and
// the previous page stays on screen meanwhile. The page file itself is never touched.
(function () {
  'use strict';

  const hidden = new CSSStyleSheet();
  hidden.replaceSync(':root { display: none !important; }');
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, hidden];

  // Runs after the glow script's own handler of the parsed document, which was added first.
  function show() {
    document.adoptedStyleSheets = document.adoptedStyleSheets.filter(sheet => sheet !== hidden);
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', show, {once: true});
  } else {
    show();
  }
})();
