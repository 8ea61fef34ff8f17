// SPDX-License-Identifier: MIT
#pragma once
// The sources of the scripts that the view runs in every page: glow.js with the halo's layers for
// every strength, which come from the markup builder's halo so that the preview and the modern
// markup draw the same; hold.js; and no_pickers.js. And the writer of a page in place.

#include <QString>

namespace vorlanta {

QString GlowScriptSource();
QString HoldScriptSource();
QString NoPickersScriptSource();
// A function expression of two arguments: the page's bytes in base 64, and the name of the code
// page that the page scheme declares for page files.
QString InPlaceWriterSource();

}  // namespace vorlanta
