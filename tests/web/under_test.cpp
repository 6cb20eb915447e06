/*
 * Checks how a name becomes part of a wiki address and how hot spots are kept in order and hit by
 * the pointer. The encoding tests compare url_encode() with exact strings, for whole names and for
 * single path segments. The order tests fill an Under through put() and read back its keys,
 * because the entry at the end is the one last() returns. The rectangle test calls spot_if_under()
 * with plain numbers and needs no window.
 */
#include "web/under.hpp"

#include "shell/browser.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using orv::web::SpotRect;

TEST(WikiLink, ASkillNameIsPercentEncodedIntoOneSafeLink) {
  // Spaces, quotes, shell separators, a newline and non-ASCII letters all leave the name encoded.
  const std::string name = "Fire & Ice; \"Bolt\" 'x' $(rm) \xC3\x86lf\xC3\xA9\n-_.~";
  EXPECT_EQ(orv::web::url_encode(name),
            "Fire%20%26%20Ice%3B%20%22Bolt%22%20%27x%27%20%24%28rm%29%20%C3%86lf%C3%A9%0A-_.~");
  const std::string url = "https://wiki.tarnvale.test/page/" + orv::web::url_encode(name);
  EXPECT_TRUE(orv::shell::is_browser_url(url));
  EXPECT_EQ(url.find_first_of(" \"'&;$()\n"), std::string::npos);
  // The slash is encoded too when no second argument is given, so a name cannot add a path step;
  // the two dots stay because the segment holds more than dots.
  EXPECT_EQ(orv::web::url_encode("/../a?b=c#d"), "%2F..%2Fa%3Fb%3Dc%23d");
}

// A name of dots alone is no step up the path: "/stall/kind/.." must not ask for "/stall/".
TEST(WikiLink, ASegmentOfDotsAloneIsEncoded) {
  const std::pair<std::string_view, std::string_view> names[] = {{"..", "%2E%2E"}, {".", "%2E"}, {"a..b", "a..b"}, {"...x", "...x"}};
  for (const auto& [name, encoded] : names) EXPECT_EQ(orv::web::url_encode(name), encoded) << name;
  // The second argument lists characters to keep, so the slashes split the text and each segment
  // is judged by itself: .. and . are encoded, y and .z are not.
  EXPECT_EQ(orv::web::url_encode("maps/../x/./y/.z", "/"), "maps/%2E%2E/x/%2E/y/.z");
}

orv::web::Spot spot(std::string label, SpotRect rect = {0, 0, 10, 10}) {
  return {label, orv::web::GuidePage{"guide-" + label + ".html"}, rect};
}

std::vector<std::string_view> keys(const orv::web::Under& under) {
  std::vector<std::string_view> out;
  for (const auto& [key, s] : under.entries) out.push_back(key);
  return out;
}

TEST(WikiHotSpots, TheLastChangedSpotIsLastAndAnUnchangedOneKeepsItsPlace) {
  orv::web::Under under;
  under.put("dock", spot("pelk"));
  under.put("zone", spot("menu"));
  EXPECT_EQ(keys(under), (std::vector<std::string_view>{"dock", "zone"}));
  EXPECT_EQ(under.last()->label, "menu");

  under.put("dock", spot("pelk"));  // the same again: no move
  EXPECT_EQ(keys(under), (std::vector<std::string_view>{"dock", "zone"}));
  EXPECT_FALSE(under.changes("dock", spot("pelk")));

  under.put("dock", spot("pelk", {0, 0, 10, 11}));  // one number differs: moves to the end
  EXPECT_EQ(keys(under), (std::vector<std::string_view>{"zone", "dock"}));

  under.put("item", std::nullopt);  // nothing for a key without an entry
  EXPECT_EQ(keys(under), (std::vector<std::string_view>{"zone", "dock"}));
  under.put("dock", std::nullopt);
  EXPECT_EQ(keys(under), (std::vector<std::string_view>{"zone"}));
  EXPECT_EQ(under.last()->label, "menu");
  under.put("zone", std::nullopt);
  EXPECT_EQ(under.last(), nullptr);
}

TEST(WikiHotSpots, TheRectangleTestIncludesItsEdgesAndTakesEitherDirection) {
  const orv::web::WikiTarget t = orv::web::GuidePage{"guide-pelk.html"};
  struct Case {
    float px, py, x, y, w, h;
    bool hit;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Width 5 from x 10 ends at 15, so 15 hits and 15.01 misses. Width -5 spans 5 to 10, which holds
  // 7. A NaN width leaves the left edge alone: x 10 hits, x 11 does not.
  for (const Case& c : {Case{10, 20, 10, 20, 5, 5, true}, Case{15, 25, 10, 20, 5, 5, true}, Case{15.01f, 25, 10, 20, 5, 5, false},
                        Case{7, 18, 10, 20, -5, -5, true}, Case{11, 20, 10, 20, nan, 5, false}, Case{10, 21, 10, 20, nan, 5, true}}) {
    const auto got = orv::web::spot_if_under(t, "Pelk", c.px, c.py, c.x, c.y, c.w, c.h);
    EXPECT_EQ(got.has_value(), c.hit) << c.px << "," << c.py << " in " << c.x << "," << c.y << " " << c.w << "x" << c.h;
    if (got) EXPECT_EQ(got->label, "Pelk");
  }
  // Negative sizes come back as ordered corners, the smaller x and y first.
  EXPECT_EQ(orv::web::spot_if_under(t, "Pelk", 7, 18, 10, 20, -5, -5)->rect, (SpotRect{5, 15, 10, 20}));
}

}  // namespace
