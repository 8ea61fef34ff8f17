// SPDX-License-Identifier: MIT
#pragma once
// The kinds of ids of windows and controls, and the numbers of the properties and events. A
// control's id and a kind's own property carry the kind of control in their type, so that a
// property of one kind cannot be asked of another.

#include <cstdint>

namespace vorlanta {

using WindowId = std::uint32_t;
using ControlId = std::uint32_t;

enum class ControlKind {
  Window,
  EditBox,
  Button,
  CheckBox,
  Label,
  GroupBox,
  ColourPicker,
  HtmlView
};

// A control of one kind. It stands for its plain id wherever any control will do.
template <ControlKind Kind>
struct ControlIdOf {
  ControlId id;
  constexpr operator ControlId() const noexcept { return id; }  // NOLINT: meant to be implicit
};

// A property of one kind of control: numbers 8 and up mean something else for each kind.
template <ControlKind Kind>
struct PropertyOf {
  int number;
};

// Properties 0 to 7 belong to every kind; a kind's own begin at 8.
namespace property {
inline constexpr int kLeft = 0;
inline constexpr int kTop = 1;
inline constexpr int kWidth = 2;
inline constexpr int kHeight = 3;
inline constexpr int kTag = 4;
inline constexpr int kVisible = 5;
inline constexpr int kDisabled = 6;
inline constexpr int kMousePointer = 7;
inline constexpr PropertyOf<ControlKind::EditBox> kContent{8};
inline constexpr PropertyOf<ControlKind::EditBox> kMaximumLength{14};
inline constexpr PropertyOf<ControlKind::CheckBox> kCaption{11};
inline constexpr PropertyOf<ControlKind::CheckBox> kTicked{18};
inline constexpr PropertyOf<ControlKind::ColourPicker> kCurrentColour{8};
inline constexpr int kWholeProperty = -1;  // member index
}  // namespace property

namespace event {
inline constexpr int kCreated = 0;
inline constexpr int kCloseRequested = 1;
inline constexpr int kDestroying = 2;
inline constexpr int kMoved = 3;
inline constexpr int kResized = 4;
inline constexpr int kTextChanged = 0;
inline constexpr int kClicked = 0;
inline constexpr int kColourChanged = 0;
}  // namespace event

}  // namespace vorlanta
