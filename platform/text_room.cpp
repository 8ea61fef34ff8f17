// SPDX-License-Identifier: MIT
#include "text_room.h"

#include "core/memory.h"

namespace vorlanta::platform {
namespace {

// The measured figures, with a third or more to spare.
constexpr std::size_t kPerBreak = 640;
constexpr std::size_t kPerPastedUnit = 48;
constexpr std::size_t kPerWrittenUnit = 12;
// Smaller texts take less than what is held back for the error box itself: not worth a look.
constexpr std::size_t kLookedAtFrom = std::size_t{16} << 20;

}  // namespace

std::size_t RoomForText(std::size_t units, std::size_t breaks, TextArrival arrival) {
  const std::size_t per_unit = arrival == TextArrival::kPasted ? kPerPastedUnit : kPerWrittenUnit;
  return units * per_unit + breaks * kPerBreak;
}

void MakeRoomForText(std::size_t units, std::size_t breaks, TextArrival arrival) {
  const std::size_t room = RoomForText(units, breaks, arrival);
  if (room < kLookedAtFrom || CanReserve(room)) return;
  ReportAllocationFailure(room);
}

}  // namespace vorlanta::platform
