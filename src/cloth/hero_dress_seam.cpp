#include "cloth/seams.hpp"

namespace orv::cloth {

// Least form: the hero's class and gear are not offered yet, so the hero wears only the cloth its
// model's parts choose.
std::optional<HeroDress> hero_dress(engine::World&) { return std::nullopt; }

}  // namespace orv::cloth
