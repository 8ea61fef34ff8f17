// SPDX-License-Identifier: MIT
#pragma once
// The runs of text of a page file (its bytes in the narrow code page): the stretches that an
// HTML parser reads as text, from the end of one tag, comment or doctype to the start of the
// next, each of which the parser puts into one text node of the page. A keystroke in the input
// box changes one such run, and the preview then patches that text alone (see in_place.js).
//
// The runs are found by the tokenizer's own rules for tags, attributes, comments, doctypes and
// the elements whose content is text (a title, a text area, a style sheet), on the bytes: every
// byte that the rules look at is below 0x40, and no such byte is ever part of a character of
// two or four bytes in the narrow code page, so the bytes cut where the decoded text cuts. A
// page that holds what these rules do not follow (scripts, SVG and MathML, lists, frame sets,
// templates, plain text) has no runs.
//
// A run may be patched where a change in it cannot move anything else: it holds no '<' and no
// zero byte, begins with a character that is no white space (so that every parser mode puts it
// where it put the run before, whole), is whole characters of the code page, and is short enough
// to stay one text node. Its marked
// form lets the page learn which text node each run went into: the page is parsed once with a
// mark at the start and at the end of each such run (characters no page of this program holds),
// and every later change of a run is sent as its new bytes alone.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlanta {

struct TextRun {
  std::size_t start = 0;
  std::size_t end = 0;     // the '<' after it, or the end of the page
  bool patchable = false;  // see above
};

// The new bytes of one run, and which run it is: the change between two pages falls inside it.
struct RunChange {
  std::size_t run = 0;  // its number among the runs
  std::string_view bytes;
};

class PageRuns {
 public:
  // None where the page holds markup whose runs these rules do not follow, or the marks.
  static std::optional<PageRuns> Of(std::string_view page);

  [[nodiscard]] const std::vector<TextRun>& runs() const noexcept { return runs_; }
  [[nodiscard]] std::size_t patchable() const noexcept { return patchable_; }

  // The page with each patchable run between its marks: U+FDD0, its number in decimal digits
  // and U+FDD1 before it, U+FDD2 after it, in the narrow code page.
  [[nodiscard]] std::string Marked(std::string_view page) const;

  // The run that holds every difference between the page these runs are of and `next`, where
  // it is patchable before and after the change; none otherwise. `next` is whole: the run's new
  // bytes are a view into it.
  [[nodiscard]] std::optional<RunChange> ChangeTo(std::string_view page,
                                                  std::string_view next) const;

  // The runs of the page once the run numbered `run` has been given `size` bytes: it and those
  // after it moved.
  void Apply(std::size_t run, std::size_t size);

 private:
  std::vector<TextRun> runs_;
  std::size_t patchable_ = 0;
};

// Whether these bytes may be a run that a patch writes (see above).
bool IsPatchableRun(std::string_view bytes);

}  // namespace vorlanta
