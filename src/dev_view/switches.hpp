#pragma once
// How the developer switches are read: a presence switch counts with any value; a text switch
// that is unset or not UTF-8 counts as unset; numbers are read from the unchanged text, and one
// that does not parse counts as unset.
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::dev {

inline constexpr const char* kLog = "orv_client::dev";

bool present(const char* name);
std::optional<std::string> text(const char* name);
// The switch as a finite float (dev_core's number rule: no "inf" or "nan", nothing beyond range).
std::optional<float> float_of(const char* name);

// A float cut toward zero to an unsigned 32-bit number: negative and NaN give 0, too large the
// largest.
std::uint32_t cut_u32(float value);

// Split at `sep`, every piece kept (empty ones too).
std::vector<std::string_view> split(std::string_view text, char sep);
// "(x, y, z)" for the viewers' log lines.
std::string vec_text(glm::vec3 v);


}  // namespace orv::dev
