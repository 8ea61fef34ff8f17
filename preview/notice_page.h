// SPDX-License-Identifier: MIT
#pragma once
// The preview's own short pages, in the window's language, for what keeps it from showing the
// current code: what failed, the file's path and the system's reason. The window keeps working
// meanwhile; nothing modal is shown.

#include <QString>
#include <cstddef>
#include <string_view>

#include "core/text.h"
#include "core/write_to_file.h"

namespace vorlanta {

// The page file could not be written: the preview shows this instead of a stale page.
QString WriteFailureNotice(const Text& page_path, const WriteOutcome& outcome);

// The page file could not be read (`error` is errno).
QString ReadFailureNotice(const QString& page_path, int error);

// The page file was written, but its `bytes` are more than the `largest` the preview shows.
QString PageTooLargeNotice(const Text& page_path, std::size_t bytes, std::size_t largest);

// The page ended the engine's page process twice in a row: it is not shown.
QString PageStoppedNotice();

// The engine cannot show pages any more: the program must be started again (narrow text, for a
// notice the toolkit shows itself, as no page can show it).
std::string_view EngineStoppedText();

}  // namespace vorlanta
