#pragma once
// A bounds-checked little-endian reader over a byte span. Every read reports whether the bytes
// were there; a failed read leaves the cursor where it was.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace orv {

static_assert(std::endian::native == std::endian::little, "the readers assume a little-endian host");

struct ByteCursor {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;

  std::size_t remaining() const { return bytes.size() - pos; }
  bool has(std::size_t n) const { return n <= remaining(); }
  // Room for count records of size bytes each, without overflow.
  bool has_records(std::size_t count, std::size_t size) const {
    return size == 0 || count <= remaining() / size;
  }
  const std::uint8_t* here() const { return bytes.data() + pos; }
  bool skip(std::size_t n) {
    if (!has(n)) return false;
    pos += n;
    return true;
  }
  template <class T>
  bool read(T& out) {
    if (!has(sizeof(T))) return false;
    std::memcpy(&out, here(), sizeof(T));
    pos += sizeof(T);
    return true;
  }
};

template <class T>
inline T load_le(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

}  // namespace orv
