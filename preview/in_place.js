// SPDX-License-Identifier: MIT
// Writes a page file's bytes in place of the page shown, which is that same page file: the
// document is opened anew and the bytes are decoded as a load of the file decodes them, in the
// code page that the page scheme declares for page files (`codePage`), then parsed into it. The
// page's own scripts stay off, as for a load. The glow and picker scripts are started as a load
// starts them, and finish before anything is laid out or painted.
//
// Answers false, writing nothing, where a load would give something else: where this world lacks
// those scripts; where the document is still being loaded (its page process was replaced, say); where the document shown was not decoded in that code page (a byte-order mark
// said otherwise), which it would stay; and where the document shown names any file to fetch (an
// image, a style sheet, a frame, a background), which the document keeps once fetched and would
// not fetch again, though the file may have changed since.
(function (encoded, codePage) {
  'use strict';

  const FETCHES = '[src], [srcset], link[href], [background], [poster], object[data], style, ' +
                  '[style*="url(" i], [style*="image-set" i]';
  if (typeof self.vorlantaGlow !== 'function' || typeof self.vorlantaNoPickers !== 'function' ||
      document.readyState !== 'complete' ||
      document.characterSet.toLowerCase() !== codePage.toLowerCase() ||
      document.querySelector(FETCHES)) {
    return false;
  }
  const latin1 = atob(encoded);
  const bytes = new Uint8Array(latin1.length);
  for (let i = 0; i < latin1.length; ++i) bytes[i] = latin1.charCodeAt(i);
  const html = new TextDecoder(codePage).decode(bytes);
  document.open();
  // Out of layout until the glow is drawn, as a load keeps it: laid out once, not twice.
  const hidden = new CSSStyleSheet();
  hidden.replaceSync(':root { display: none !important; }');
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, hidden];
  try {
    const draw = self.vorlantaGlow();
    document.write(html);
    document.close();
    draw();
    self.vorlantaNoPickers();
  } finally {
    // Whatever happened, the page is never left out of layout: a failed write is then loaded.
    document.adoptedStyleSheets = document.adoptedStyleSheets.filter(sheet => sheet !== hidden);
  }
  return true;
})
