// SPDX-License-Identifier: MIT
#pragma once
// The address space the system lets this process use (ulimit -v, prlimit --as). The web engine
// reserves far more address space than it uses; under a tight limit its threads cannot start,
// and it then ends the program by a trap or leaves a window that never answers.

#include <cstdint>
#include <optional>

namespace vorlanta::platform {

// Measured: under X11 the program starts and previews with 5 GB and fails with 4 GB or less.
inline constexpr std::uint64_t kAddressSpaceTheEngineNeeds = std::uint64_t{6} << 30;

// The limit in bytes; none when there is no limit.
std::optional<std::uint64_t> AddressSpaceLimit();

}  // namespace vorlanta::platform
