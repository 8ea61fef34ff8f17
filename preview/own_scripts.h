// SPDX-License-Identifier: MIT
#pragma once
// The sources of the scripts that the view runs in every page: glow.js with the halo's layers for
// every strength, which come from the markup builder's halo so that the preview and the modern
// markup draw the same; hold.js; no_pickers.js; and in_place.js, which shows a page in place of
// the one shown.

#include <QString>

namespace vorlanta {

QString GlowScriptSource();
QString HoldScriptSource();
QString NoPickersScriptSource();
QString InPlaceScriptSource();

}  // namespace vorlanta
