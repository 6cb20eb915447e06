#include "web/under.hpp"

#include "shell/browser.hpp"

#include <gtest/gtest.h>

namespace {

using orv::web::SpotRect;

TEST(WikiLink, ASkillNameIsPercentEncodedIntoOneSafeLink) {
  // Spaces, quotes, shell separators, a newline and non-ASCII letters all leave the name encoded.
  const std::string name = "Fire & Ice; \"Bolt\" 'x' $(rm) \xC3\x86lf\xC3\xA9\n-_.~";
  EXPECT_EQ(orv::web::url_encode(name),
            "Fire%20%26%20Ice%3B%20%22Bolt%22%20%27x%27%20%24%28rm%29%20%C3%86lf%C3%A9%0A-_.~");
  const std::string url = orv::web::wiki_page_url(name);
  EXPECT_EQ(url, "https://wiki.tarnvale.test/page/" + orv::web::url_encode(name));
  EXPECT_TRUE(orv::shell::is_browser_url(url));
  EXPECT_EQ(url.find_first_of(" \"'&;$()\n"), std::string::npos);
  EXPECT_EQ(orv::web::url_encode("/../a?b=c#d"), "%2F..%2Fa%3Fb%3Dc%23d");
}

TEST(WikiHotSpots, PutReplacesOrEmptiesTheKeysSpot) {
  orv::web::Under under;
  under.put("skill", "Frost Ring", {10, 20, 30, 40});
  ASSERT_NE(under.at(10, 40), nullptr);  // edges included
  EXPECT_EQ(under.at(20, 30)->target, "Frost Ring");
  EXPECT_EQ(under.at(31, 30), nullptr);
  under.put("skill", "Spark", {100, 100, 110, 110});
  EXPECT_EQ(under.spots.size(), 1u);
  EXPECT_EQ(under.at(20, 30), nullptr);
  EXPECT_EQ(under.at(105, 105)->target, "Spark");
  under.put("skill", std::nullopt, {});
  EXPECT_TRUE(under.spots.empty());
}

}  // namespace
