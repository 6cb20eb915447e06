#pragma once
// Reading numbers and texts out of packet bytes. Callers check the length first; these helpers
// assume the bytes they read are present.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orv::net {

using Bytes = std::span<const std::uint8_t>;

inline std::uint16_t le16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint16_t be16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
inline std::uint32_t le32(Bytes b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::uint32_t be32(Bytes b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
         (static_cast<std::uint32_t>(b[at + 2]) << 8) | static_cast<std::uint32_t>(b[at + 3]);
}
inline std::uint64_t le64(Bytes b, std::size_t at) {
  return static_cast<std::uint64_t>(le32(b, at)) | (static_cast<std::uint64_t>(le32(b, at + 4)) << 32);
}
inline std::uint64_t be64(Bytes b, std::size_t at) {
  return (static_cast<std::uint64_t>(be32(b, at)) << 32) | static_cast<std::uint64_t>(be32(b, at + 4));
}
// Actor indexes on the wire: 16 bits with the top bit cleared.
inline std::uint16_t be_index(Bytes b, std::size_t at) { return be16(b, at) & 0x7FFF; }
inline std::uint16_t le_index(Bytes b, std::size_t at) { return le16(b, at) & 0x7FFF; }

// Decodes UTF-8, each invalid or cut-off sequence becoming one U+FFFD.
std::string utf8_lossy(Bytes bytes);

// A fixed-width text field: the bytes before the first zero (all of them when there is none),
// decoded lossily. The part of the field past the end of `bytes` is ignored.
std::string string_from_field(Bytes bytes, std::size_t start, std::size_t width);

// A fixed-width text field of the game's lists, as the siege war and the game master's player map
// read it: decoded lossily, then the trailing NULs removed (a NUL inside stays part of the text).
std::string padded_text(Bytes bytes);

// A player's or guild's name fit to stand as a word of a chat command ("/partyjoin {}"): 1 to
// `max_bytes` bytes, no control character or space, not beginning with "/". Names reach such
// commands from servers and the web front.
bool command_safe_name(std::string_view name, std::size_t max_bytes);

// Exactly `width` bytes: the input cut to the width, or followed by zero bytes up to it.
std::vector<std::uint8_t> zero_padded(Bytes bytes, std::size_t width);
std::vector<std::uint8_t> zero_padded(std::string_view text, std::size_t width);

}  // namespace orv::net
