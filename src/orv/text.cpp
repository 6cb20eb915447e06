/*
 * Cuts fixed-size text fields at their NUL and converts their bytes to UTF-8, either by repairing
 * UTF-8 input or by widening Latin-1.
 */
#include "orv/text.hpp"

#include <algorithm>

namespace orv {

// The result is a view into field and is valid only as long as those bytes are.
std::span<const std::uint8_t> until_nul(std::span<const std::uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return field.first(static_cast<std::size_t>(end - field.begin()));
}

std::string lossy_utf8(std::span<const std::uint8_t> b) {
  std::string out;
  out.reserve(b.size());
  const char replacement[] = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < b.size()) {
    const std::uint8_t c = b[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte (excludes overlongs and surrogates).
    std::size_t len = 0;
    // These limits narrow only the second byte; later ones take 0x80..0xBF. A lead byte matched by
    // no branch (0x80..0xC1, 0xF5..0xFF) keeps len 0 and is replaced alone.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c == 0xE0) { len = 3; lo = 0xA0; }
    else if (c >= 0xE1 && c <= 0xEC) len = 3;
    else if (c == 0xED) { len = 3; hi = 0x9F; }
    else if (c >= 0xEE && c <= 0xEF) len = 3;
    else if (c == 0xF0) { len = 4; lo = 0x90; }
    else if (c >= 0xF1 && c <= 0xF3) len = 4;
    else if (c == 0xF4) { len = 4; hi = 0x8F; }
    std::size_t good = 1;  // bytes of the maximal valid prefix
    if (len != 0) {
      for (; good < len && i + good < b.size(); ++good) {
        const std::uint8_t t = b[i + good];
        const std::uint8_t tlo = good == 1 ? lo : 0x80, thi = good == 1 ? hi : 0xBF;
        if (t < tlo || t > thi) break;
      }
    }
    if (len != 0 && good == len) {
      out.append(reinterpret_cast<const char*>(b.data() + i), len);
    } else {
      out.append(replacement, 3);
    }
    // The byte that broke the sequence is not consumed: E2 82 41 gives one U+FFFD for the first
    // two bytes, then 41 is read as "A".
    i += good;
  }
  return out;
}

std::string latin1_to_utf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Codes from 0x80 up take two bytes, the top two bits first: E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace orv
