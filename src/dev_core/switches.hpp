#pragma once
// The developer switches' readers. A presence switch counts with any value (even empty); a text
// switch that is unset or not valid UTF-8 counts as unset; numbers are read from the unchanged text
// (no trimming) and a value that does not parse, or does not fit, counts as unset.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::dev {

bool switch_set(const char* name);
std::optional<std::string> switch_text(const char* name);

// An optional "+" or "-", then decimal digits only; no overflow.
std::optional<std::int32_t> parse_i32(std::string_view text);
// A finite decimal float (optional sign, fraction, exponent); "inf" and "nan" are not numbers.
std::optional<float> parse_f32(std::string_view text);
std::optional<double> parse_f64(std::string_view text);

std::optional<float> env_f32(const char* name);
std::optional<std::int32_t> env_i32(const char* name);
std::optional<std::uint8_t> env_u8(const char* name);
std::optional<std::uint16_t> env_u16(const char* name);

// The pieces between every `at` (an empty text gives one empty piece); nothing trimmed.
std::vector<std::string_view> split_at(std::string_view text, char at);

// ORV_SHOTS as the folder of the login's screen pictures: only without ORV_SHOT, whose timed
// pictures read ORV_SHOTS as their count; none when unset or empty.
std::optional<std::string> shots_folder();

}  // namespace orv::dev
