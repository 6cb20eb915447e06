/*
 * Turns raw packet bytes into UTF-8 strings and texts into fixed-width byte fields. Both field
 * readers end in utf8_lossy, but string_from_field cuts at the first zero before decoding, while
 * padded_text decodes first and then strips zeros from the end.
 */
#include "net/wire.hpp"

#include <algorithm>
#include <string_view>

namespace orv::net {

std::string utf8_lossy(Bytes bytes) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    std::uint8_t b = bytes[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t need;
    // Four lead bytes narrow this range: E0 and F0 to shut out overlong forms, ED to shut out the
    // surrogates U+D800 to U+DFFF, F4 to stay within U+10FFFF.
    std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    // The longest valid prefix of the sequence is replaced as one unit when it is cut short.
    std::size_t j = 1;
    bool ok = true;
    for (; j <= need; ++j) {
      if (i + j >= n) { ok = false; break; }
      std::uint8_t c = bytes[i + j];
      std::uint8_t l = j == 1 ? lo : 0x80, h = j == 1 ? hi : 0xBF;
      if (c < l || c > h) { ok = false; break; }
    }
    if (ok) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), need + 1);
      i += need + 1;
    } else {
      out += kReplacement;
      // Skips just the bytes that fitted, so the offending byte is decoded afresh. For E2 82 41, j
      // stops at 2: one replacement is written, then 41 is read as "A".
      i += j;
    }
  }
  return out;
}

std::string string_from_field(Bytes bytes, std::size_t start, std::size_t width) {
  // Must precede the subtraction and subspan below, which need start to lie inside the bytes.
  if (start >= bytes.size()) return {};
  std::size_t end = std::min(bytes.size(), start + width);
  Bytes field = bytes.subspan(start, end - start);
  auto zero = std::find(field.begin(), field.end(), std::uint8_t{0});
  return utf8_lossy(field.first(static_cast<std::size_t>(zero - field.begin())));
}

std::string padded_text(Bytes bytes) {
  std::string s = utf8_lossy(bytes);
  while (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

bool command_safe_name(std::string_view name, std::size_t max_bytes) {
  if (name.empty() || name.size() > max_bytes || name.front() == '/') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, a signed char would make bytes from 0x80 up negative, and names with
    // non-ASCII UTF-8 letters would fail the control character test.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || u == ' ';
  });
}

std::vector<std::uint8_t> zero_padded(Bytes bytes, std::size_t width) {
  std::vector<std::uint8_t> out(width, 0);
  std::copy_n(bytes.begin(), std::min(width, bytes.size()), out.begin());
  return out;
}

std::vector<std::uint8_t> zero_padded(std::string_view text, std::size_t width) {
  return zero_padded(Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), width);
}

}  // namespace orv::net
