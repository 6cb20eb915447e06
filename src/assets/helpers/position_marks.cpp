/*
 * Matches a mark's name against the member list first and the hero's own name second.
 */
#include "assets/helpers/position_marks.hpp"

namespace orv::assets {

std::optional<ListedMark> name_listed_mark(std::span<const std::string> member_names, std::string_view own_name,
                                           const PositionMark& mark) {
  for (std::size_t i = 0; i < member_names.size(); ++i)
    if (member_names[i] == mark.name) return ListedMark{mark, i};
  // Reached only when the hero is not listed; a hero listed third gets member 2.
  if (mark.name == own_name) return ListedMark{mark, 0};
  return std::nullopt;
}

}  // namespace orv::assets
