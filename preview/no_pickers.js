// SPDX-License-Identifier: MIT
// Keeps the page's own pickers closed: a colour, date or time input would open a dialog or a
// popup over the window on a click, a list its drop-down, a file input a file dialog. They are
// made inert, which leaves them looking as the page has them. The page file itself is never
// touched.
(function () {
  'use strict';

  const PICKERS = 'input[type=color i], input[type=date i], input[type=datetime-local i],' +
                  'input[type=month i], input[type=week i], input[type=time i],' +
                  'input[type=file i], select';

  function keepClosed() {
    for (const picker of document.querySelectorAll(PICKERS)) picker.inert = true;
  }

  self.vorlantaNoPickers = keepClosed;  // for a page written in place
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', keepClosed, {once: true});
  } else {
    keepClosed();
  }
})();
