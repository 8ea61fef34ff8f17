// SPDX-License-Identifier: MIT
#include "preview_parts.h"

#include "app/routine_names.h"
#include "html_view.h"
#include "show_preview.h"

namespace vorlanta {

// Stores the HTML view's maker under its control kind and the two preview routines under their
// names, in the caller's parts.
void AddPreviewParts(ProgramParts& parts) {
  parts.kinds[ControlKind::HtmlView] = &MakeHtmlView;
  parts.routines[std::string(routine::kShowPreview)] = &ShowPreview;
  parts.routines[std::string(routine::kShowPreviewOnCreated)] = &ShowPreviewOnCreated;
}

}  // namespace vorlanta
