// SPDX-License-Identifier: MIT
#pragma once
// The address space the system lets this process use (ulimit -v, prlimit --as), and each process
// it starts. The web engine reserves far more address space than it uses; under a tight limit
// its threads cannot start, and it then ends the program by a trap or leaves a window that never
// answers, or its page process cannot start, and the preview stops for good.

#include <cstdint>
#include <optional>

namespace vorlanta::platform {

// The limit applies to each process on its own, and the engine's page process reserves the most:
// some 41.4 GB at its start, whoever the user. Measured under X11, as the superuser (without the
// sandbox) and as another user (with it): with 40.5 GB its page process never comes up, and the
// preview is stopped for good; with 41 GB it shows the first page but not one of 4 MB; with
// 41.5 GB it shows 4 MB, and with 42 GB 16 MB. The program itself needs about 5 GB. This leaves
// 2 GB to spare above that.
inline constexpr std::uint64_t kAddressSpaceTheEngineNeeds = std::uint64_t{44} << 30;

// The limit in bytes; none when there is no limit.
std::optional<std::uint64_t> AddressSpaceLimit();

// The address space this process has mapped now, in bytes, as the kernel counts it against the
// limit.
std::uint64_t AddressSpaceInUse();

}  // namespace vorlanta::platform
