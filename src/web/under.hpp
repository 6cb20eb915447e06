#pragma once
// Least form of the wiki hand-off: the frame's hot spots (a key, the wiki page it looks up, the
// screen rectangle it covers) that the wiki's look-up opens, and the page's address. The wiki's
// viewer and its look-up input join here.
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
  std::string target;  // the wiki page's title, as the game data names it
  SpotRect rect;
  friend bool operator==(const HotSpot&, const HotSpot&) = default;
};

struct Under {
  std::map<std::string, HotSpot, std::less<>> spots;

  // Registers or replaces the spot of `key`; with no target the key's spot is emptied.
  void put(std::string_view key, std::optional<std::string_view> target, SpotRect rect);
  // The spot holding the window point (edges included), the first by key.
  const HotSpot* at(float x, float y) const;
};

// Percent-encoding of a page title for a URL: unreserved characters (letters, digits, - . _ ~)
// stay, every other byte (UTF-8 bytes included) becomes %XX.
std::string url_encode(std::string_view text);

// The wiki page's address: the "web.wiki_page" setting followed by the encoded title.
std::string wiki_page_url(std::string_view title);

}  // namespace orv::web
