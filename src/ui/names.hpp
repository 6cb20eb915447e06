#pragma once
// Names that the toolkit's components and messages keep (pane, field, scroll-bar and question
// names): interned once for the whole run, so a name built from a temporary string stays valid
// in every component that holds it, and components keep copying a plain string_view.
#include <string_view>

namespace orv::ui {

// The same text from a table that is never freed; equal texts give the same view. Empty stays
// empty. Thread-safe.
std::string_view intern_name(std::string_view name);

}  // namespace orv::ui
