// SPDX-License-Identifier: MIT
#pragma once
// The definition of a window: its own record and one record per control, in definition order.

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "ids.h"

namespace vorlanta {

// Colours are 0x00BBGGRR; as a background this value stands for the button face.
inline constexpr std::uint32_t kButtonFace = 0xFF000000;

struct Place {
  std::int32_t left, top, width, height;
};

// An empty family means the system's default GUI font.
struct FontSpec {
  std::string_view family;
  std::int32_t pixel_height = 0;
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
};

enum class StartPosition { Centred };
enum class Alignment { Left, Centre, Right };
enum class ScrollBars { None, Vertical };

struct WindowProperties {
  std::string_view title;
  StartPosition start_position;
  bool fixed_frame, minimise_button, maximise_button, movable, in_taskbar, always_on_top;
  std::uint32_t background;
  std::string_view icon;  // empty: the program's own icon
  bool esc_closes, enter_moves_focus;
  // A window that opens a help file on F1 names it; this runtime has no help files, so F1 does
  // nothing whatever this says.
  bool f1_opens_help;
};

struct EditBoxProperties {
  std::string_view content;
  bool multi_line;
  ScrollBars scroll_bars;
  Alignment alignment;
  std::int32_t maximum_length;  // narrow bytes; 0: none
  FontSpec font;
  std::uint32_t text_colour = 0x000000;
  std::uint32_t background = 0xFFFFFF;
  bool sunken_border = true;
  bool hide_selection = true;
};

struct ButtonProperties {
  std::string_view caption;
};

struct CheckBoxProperties {
  std::string_view caption;
  bool ticked;
  std::uint32_t background = kButtonFace;
};

struct LabelProperties {
  std::string_view caption;
  std::uint32_t background = kButtonFace;
};

struct GroupBoxProperties {
  std::string_view title;
};

struct ColourPickerProperties {
  std::uint32_t colour;
  bool offers_transparent;
};

struct HtmlViewProperties {
  std::int32_t font_size;  // 0 to 4, smallest to largest
  // Offline mode off lets the view's page reach the network. The preview sends nothing to the
  // network whatever this says: its guard refuses every request that leaves the page's folder.
  bool offline;
  bool silent;
  std::string_view address;
};

using KindProperties =
    std::variant<WindowProperties, EditBoxProperties, ButtonProperties, CheckBoxProperties,
                 LabelProperties, GroupBoxProperties, ColourPickerProperties, HtmlViewProperties>;

// An event number and the name of the routine it runs; an empty name is no binding.
struct Binding {
  int event;
  std::string_view routine;
};

struct ControlRecord {
  ControlId id;
  ControlKind kind;
  std::string_view name;
  Place place;
  bool visible;
  bool tab_stop;
  KindProperties properties;
  std::vector<Binding> bindings;
  bool disabled = false;
  std::int32_t tab_order = 0;
  ControlId container = 0;
  std::string_view tag;

  template <typename Properties>
  [[nodiscard]] const Properties& As() const {
    return std::get<Properties>(properties);
  }
};

struct WindowTemplate {
  WindowId id;
  std::vector<ControlRecord> records;  // the window's own record first

  [[nodiscard]] const ControlRecord& window() const { return records.front(); }
  [[nodiscard]] const ControlRecord* Find(ControlId id) const;
};

}  // namespace vorlanta
