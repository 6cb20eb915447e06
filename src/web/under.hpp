#pragma once
// The frame's hot spots of the interface (a key, the wiki page it looks up, the screen rectangle
// it covers and the name the look-up's hint shows), which the wiki's look-up opens.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orv::web {

// Logical window pixels.
struct SpotRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const SpotRect&, const SpotRect&) = default;
};

struct HotSpot {
  std::string target;  // the wiki page: a guide file ("guide-x.html#y") or a title
  SpotRect rect;
  std::string label;   // what the look-up's hint names; empty: the target
  friend bool operator==(const HotSpot&, const HotSpot&) = default;
};

struct Under {
  std::map<std::string, HotSpot, std::less<>> spots;

  // Registers or replaces the spot of `key`; with no target the key's spot is emptied.
  void put(std::string_view key, std::optional<std::string_view> target, SpotRect rect, std::string_view label = {});
  // The spot holding the window point (edges included), the first by key.
  const HotSpot* at(float x, float y) const;
};

// Percent-encoding of a page title for a URL: unreserved characters (letters, digits, - . _ ~)
// and those of `also_kept` stay, every other byte (UTF-8 bytes included) becomes %XX.
std::string url_encode(std::string_view text, std::string_view also_kept = {});

// The wiki page's address: the "web.wiki_page" setting followed by the encoded title.
std::string wiki_page_url(std::string_view title);

}  // namespace orv::web
