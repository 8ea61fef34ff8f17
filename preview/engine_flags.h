// SPDX-License-Identifier: MIT
#pragma once
// The engine's command-line flags that the process hands it through QTWEBENGINE_CHROMIUM_FLAGS,
// words apart by spaces. The user's own flags there stay, and come first.

#include <string_view>

namespace vorlanta {

// True when a word there is the flag `name` ("--no-sandbox"), with a value or none
// ("--log-level=1"), spelt with two dashes or one as the engine accepts it.
bool HasEngineFlag(std::string_view name);

// Adds the flag (a name, or a name with its value) after those already there, unless one of the
// same name is there: the user's setting wins.
void AddEngineFlag(std::string_view flag);

}  // namespace vorlanta
