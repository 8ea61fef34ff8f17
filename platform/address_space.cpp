// SPDX-License-Identifier: MIT
#include "address_space.h"

#include <sys/resource.h>
#include <unistd.h>

#include "core/process_files.h"

namespace vorlanta::platform {

std::optional<std::uint64_t> AddressSpaceLimit() {
  rlimit limit{};
  // Only the soft limit is read, the one the kernel enforces; a failed query also counts as no
  // limit.
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

std::uint64_t AddressSpaceInUse() {
  const auto kilobytes = ReadNamedNumber(ProcessFilePath(::getpid(), "status"), "VmSize");
  // VmSize is in units of 1024 bytes, so 5000 gives 5120000; 0 means it could not be read.
  return kilobytes ? static_cast<std::uint64_t>(*kilobytes) << 10 : 0;
}

}  // namespace vorlanta::platform
