#pragma once
// The steps of the skills' frame in the world screen: the input systems write the cast request,
// then the cast system consumes it in the same frame.
#include <cstdint>

namespace orv::skills {

enum class SkillSteps : std::uint8_t { Input, Cast };

}  // namespace orv::skills
