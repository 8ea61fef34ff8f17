// SPDX-License-Identifier: MIT
// Keeps the page's own pickers closed: a colour, date or time input would open a dialog or a
// popup over the window on a click, a list its drop-down, a file input a file dialog, a text
// input with a list of suggestions their popup as it is typed into, and a label any of these
// for the input it names or holds. They are made inert, which leaves them looking as the page
// has them, in the page and in every open shadow root within it (a declarative one included).
// What a closed shadow root holds is out of any script's reach: the view itself keeps such a
// picker's window from showing (see html_view.cpp). The page file itself is never touched.
(function () {
  'use strict';

  const PICKERS = 'input[type=color i], input[type=date i], input[type=datetime-local i],' +
                  'input[type=month i], input[type=week i], input[type=time i],' +
                  'input[type=file i], input[list], select';

  function keepClosedIn(root) {
    for (const picker of root.querySelectorAll(PICKERS)) picker.inert = true;
    for (const label of root.querySelectorAll('label')) {
      const control = label.control;
      if (control && control.matches(PICKERS)) label.inert = true;
    }
    for (const element of root.querySelectorAll('*')) {
      if (element.shadowRoot) keepClosedIn(element.shadowRoot);
    }
  }

  function keepClosed() {
    keepClosedIn(document);
  }

  self.vorlantaNoPickers = keepClosed;  // for a page written in place
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', keepClosed, {once: true});
  } else {
    keepClosed();
  }
})();
