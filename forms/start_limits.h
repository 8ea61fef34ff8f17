// SPDX-License-Identifier: MIT
#pragma once
// What the program checks before anything of the toolkit starts.

namespace vorlanta {

// True when the address-space limit is too tight for the web engine: the reason has then been
// printed on standard error and shown in the error box where a box could be shown, and the
// program ends with 255 (-1).
bool RefuseTightAddressSpace();

}  // namespace vorlanta
