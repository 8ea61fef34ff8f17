// SPDX-License-Identifier: MIT
#pragma once
// What the program checks before anything of the toolkit starts.

namespace vorlanta {

// Under an address-space limit too tight for the web engine, says so on standard error and in
// the run-time error box, which OK or a termination signal answers, and ends the program with
// 255 (-1); returns otherwise.
void RefuseTightAddressSpace();

}  // namespace vorlanta
