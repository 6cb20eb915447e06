/*
 * Keeps the list of hot spots under the pointer and builds what goes into it. A producer makes its
 * spot with spot_if_under and hands it to put_spot, which asks Under::changes before it touches
 * the world's resource. Order in the list carries meaning, since its last entry is the one that
 * counts as being under the pointer. url_encode is separate and turns names into URL text.
 */
#include "web/under.hpp"

#include <algorithm>
#include <cmath>

namespace orv::web {

void Under::put(std::string_view key, std::optional<Spot> spot) {
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
  if (it != entries.end()) {
    if (spot && it->second == *spot) return;
    // A changed spot is erased and appended again, which makes it the newest. With entries a, b, a
    // new spot for a gives b, a.
    entries.erase(it);
  }
  if (spot) entries.emplace_back(key, std::move(*spot));
}

// Has to agree with put case by case, because put_spot skips put whenever this says no.
bool Under::changes(std::string_view key, const std::optional<Spot>& spot) const {
  const Spot* had = find(key);
  if (!had) return spot.has_value();
  return !spot || !(*had == *spot);
}

const Spot* Under::find(std::string_view key) const {
  for (const auto& [k, spot] : entries)
    if (k == key) return &spot;
  return nullptr;
}

void put_spot(engine::World& world, std::string_view key, std::optional<Spot> spot) {
  const Under* under = world.get_resource<Under>();
  // Without the resource, an empty spot has nothing to remove, so the resource is not created for
  // it.
  if (under ? !under->changes(key, spot) : !spot) return;
  world.init_resource<Under>().put(key, std::move(spot));
}

std::optional<Spot> spot_if_under(WikiTarget target, std::string_view label, float px, float py, float x, float y, float w,
                                  float h) {
  // NaN-safe: a NaN far edge leaves the rectangle at its near edge.
  const float xw = std::isnan(x + w) ? x : x + w, yh = std::isnan(y + h) ? y : y + h;
  // Sorting the edges handles negative sizes: x = 10 with w = -4 spans 6 to 10.
  const SpotRect r{std::min(x, xw), std::min(y, yh), std::max(x, xw), std::max(y, yh)};
  // Written as a negated "inside" test so that a NaN coordinate, which fails every comparison,
  // counts as outside.
  if (!(r.x0 <= px && px <= r.x1 && r.y0 <= py && py <= r.y1)) return std::nullopt;
  return Spot{std::string(label), std::move(target), r};
}

std::string url_encode(std::string_view text, std::string_view also_kept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // A path segment of dots alone ("." or "..") would be taken as a step within the path, so that
  // a name could ask for another resource: its dots are encoded too.
  const bool slash_kept = also_kept.find('/') != std::string_view::npos;
  bool dots_only = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // Decided once at the start of each segment and kept until the next. With "/" kept, "a/../b"
    // becomes "a/%2E%2E/b", while "v1.0" keeps its dot.
    if (i == 0 || (slash_kept && text[i - 1] == '/')) {
      const std::size_t end = slash_kept ? text.find('/', i) : std::string_view::npos;
      const std::string_view segment = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
      dots_only = segment.find_first_not_of('.') == std::string_view::npos;
    }
    // Unsigned, so that bytes from 0x80 up give a valid index into kHex after the shift: "é" in
    // UTF-8 becomes "%C3%A9".
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                       (b == '.' && !dots_only) || b == '_' || b == '~' || also_kept.find(ch) != std::string_view::npos;
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

}  // namespace orv::web
