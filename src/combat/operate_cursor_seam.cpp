// Least form until the hero's operable spots name their cursor: no spot gives a cursor.
#include "combat/hover_seams.hpp"

namespace orv::combat {

std::optional<std::string> operate_cursor_file(engine::World&) { return std::nullopt; }

}  // namespace orv::combat
