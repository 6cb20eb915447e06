#include "web/under.hpp"

#include "settings/settings.hpp"

namespace orv::web {

void Under::put(std::string_view key, std::optional<std::string_view> target, SpotRect rect, std::string_view label) {
  if (!target) {
    if (auto it = spots.find(key); it != spots.end()) spots.erase(it);
    return;
  }
  HotSpot spot{std::string(*target), rect, std::string(label)};
  if (auto it = spots.find(key); it != spots.end()) {
    if (!(it->second == spot)) it->second = std::move(spot);
    return;
  }
  spots.emplace(std::string(key), std::move(spot));
}

const HotSpot* Under::at(float x, float y) const {
  for (const auto& [key, spot] : spots)
    if (x >= spot.rect.x0 && x <= spot.rect.x1 && y >= spot.rect.y0 && y <= spot.rect.y1) return &spot;
  return nullptr;
}

std::string url_encode(std::string_view text, std::string_view also_kept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '.' || b == '_' || b == '~' || also_kept.find(ch) != std::string_view::npos;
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

std::string wiki_page_url(std::string_view title) {
  return std::string(settings::value("web.wiki_page")) + url_encode(title);
}

}  // namespace orv::web
