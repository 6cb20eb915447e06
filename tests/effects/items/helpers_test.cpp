// The small helpers: the carried-item test, event result entries, the tinted fire strip and the
// ridden mount.
#include "actors/actor.hpp"
#include "assets/asset_fixture.hpp"
#include "effects/items/helpers.hpp"
#include "inventory/inventory.hpp"
#include "items/item.hpp"
#include "player_core/hero_control.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orv::effects {
namespace {

// Checks the small helpers with hand-made inputs, each test standing alone. An inventory filled at
// the edges of the bag shows which slots count as carried, and a packet built byte by byte shows
// how an entry is bounded and its name cleaned. A flat four-pixel image shows tint and strip
// offset, and a short list of candidates shows how a rider's item and position pick the mount
// model.
TEST(CarriedItem, FindsAListedItemOnlyInTheBag) {
  inventory::Inventory inv;
  EXPECT_FALSE(carries_listed_item(inv, 0));
  inv.items[12] = items::Item{.index = 15, .group = 12};  // entry 7
  inv.items[203] = items::Item{.index = 44, .group = 14};  // entry 9, the last bag slot
  inv.items[204] = items::Item{.index = 13, .group = 14};  // entry 0, past the bag
  inv.items[11] = items::Item{.index = 14, .group = 14};   // entry 1, worn
  EXPECT_TRUE(carries_listed_item(inv, 7));
  EXPECT_TRUE(carries_listed_item(inv, 9));
  EXPECT_FALSE(carries_listed_item(inv, 0));
  EXPECT_FALSE(carries_listed_item(inv, 1));
  // Entry 8 is in the list, but the bag holds no item of that kind.
  EXPECT_FALSE(carries_listed_item(inv, 8));
  // An entry past the list is never carried (the number may come from the server).
  EXPECT_FALSE(carries_listed_item(inv, 10));
  // The largest unsigned number would wrap to 0 under a bounds test that first adds one.
  EXPECT_FALSE(carries_listed_item(inv, 0xFFFFFFFFu));
}

// Builds a packet of a five-byte header and 24 bytes per entry: ten of name, two of padding, three
// 32-bit values. Four entries give 5 + 4 * 24 = 101 bytes. The length has one byte, so at most ten
// entries (245 bytes) fit.
std::vector<std::uint8_t> result_packet(const std::vector<std::pair<std::string, std::array<std::int32_t, 3>>>& entries) {
  std::vector<std::uint8_t> p{0xC1, 0, 0x01, 0x02, static_cast<std::uint8_t>(entries.size())};
  for (const auto& [name, values] : entries) {
    std::array<std::uint8_t, 24> e{};
    // A name of ten bytes fills its field and leaves no closing zero; a shorter one is padded by
    // the zeroed array.
    std::memcpy(e.data(), name.data(), std::min<std::size_t>(name.size(), 10));
    std::memcpy(e.data() + 12, values.data(), 12);  // little-endian on this machine, as on the wire
    p.insert(p.end(), e.begin(), e.end());
  }
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

TEST(EventResultEntry, ReadsTheNameAndThreeValuesOfAnEntryThatIsThere) {
  const auto packet = result_packet({{"Ardent", {1, -2, 300000}}, {"Fullname10", {4, 5, 6}}, {"x", {}}, {"y", {}}});
  EXPECT_EQ(named_entry_at(packet, 0), (NamedEntry{"Ardent", 1, -2, 300000}));
  EXPECT_EQ(named_entry_at(packet, 1), (NamedEntry{"Fullname10", 4, 5, 6})) << "ten bytes without a zero";
  EXPECT_FALSE(named_entry_at(packet, 4)) << "a packet of four entries has no fifth";
  // Entry 3 spans bytes 77 to 100, so dropping four bytes cuts its third value while entry 2 stays
  // whole. The header still says four entries and 101 bytes, so the reader has to measure the
  // bytes it really has.
  const std::vector<std::uint8_t> short_values(packet.begin(), packet.end() - 4);
  EXPECT_TRUE(named_entry_at(short_values, 2));
  EXPECT_FALSE(named_entry_at(short_values, 3)) << "the name is there, the values are cut";
  EXPECT_FALSE(named_entry_at(std::span<const std::uint8_t>{}, 0));

  auto bad = packet;
  bad[5] = 0xFF;  // not UTF-8
  const auto entry = named_entry_at(bad, 0);
  ASSERT_TRUE(entry);
  // The broken first byte becomes U+FFFD, three bytes in UTF-8, and the rest of the name is kept.
  EXPECT_EQ(entry->name, "\xEF\xBF\xBD" "rdent");
}

class TintedImage : public assets_test::AssetFiles {};

TEST_F(TintedImage, ShowsOneQuarterOfTheStripTintedWarm) {
  assets_test::write_file(data() / "Effect/Fire.OZJ", assets_test::ozj_file(assets_test::solid(4, 1, 9, 9, 9), 4, 1));
  const auto m = load_tinted_effect_image(ctx, "Effect/Fire.OZJ", 0.5f, 2);
  ASSERT_TRUE(m);
  const engine::StandardMaterial& got = material(*m);
  // Brightness 0.5 times the warm tint (1, 0.6, 0.4) gives (0.5, 0.3, 0.2).
  EXPECT_FLOAT_EQ(got.base_color.r, 0.5f);
  EXPECT_FLOAT_EQ(got.base_color.g, 0.3f);
  EXPECT_FLOAT_EQ(got.base_color.b, 0.2f);
  // Each quarter is 0.25 wide, so quarter 2 starts at 2 * 0.25 = 0.5.
  EXPECT_EQ(got.uv_transform, engine::UvTransform::from_scale_translation({0.25f, 1.0f}, {0.5f, 0.0f}));
  EXPECT_FALSE(load_tinted_effect_image(ctx, "Effect/Missing.OZJ", 1.0f, 0));
}

TEST(RiddenMount, IsTheNearVisibleMountModelOfARiderWithTheMountItem) {
  player::Player hero;
  hero.worn[8] = {37, 13, 0, 3, 0};
  const engine::Entity far{1, 0}, hidden{2, 0}, other{3, 0}, near{4, 0};
  auto at = [](glm::vec3 p) { return engine::Transform::from_translation(p); };
  const std::vector<MountCandidate> candidates{
      {far, at({150, 0, 0}), 0, 58}, {hidden, at({10, 0, 0}), 1, 58}, {other, at({10, 0, 0}), 0, 57},
      {near, at({120, 130, 500}), 0, 58}};
  // The match is 20 and 30 units away on the ground, about 36 in all; its height of 500 does not
  // count.
  const auto found = find_mount_model(&hero, nullptr, {100, 100, 0}, candidates);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->entity, near);
  EXPECT_EQ(found->variant, 3);
  // From here the offset is (30, 40), exactly 50, so the limit itself is already out of reach.
  EXPECT_FALSE(find_mount_model(&hero, nullptr, {90, 90, 0}, candidates)) << "50 units away is too far";

  hero.worn[8].state = 2;
  EXPECT_FALSE(find_mount_model(&hero, nullptr, {100, 100, 0}, candidates));
  actors::Actor rider;
  rider.look[0].state = 0;
  rider.look[8] = {37, 13, 0, 1, 0};
  EXPECT_EQ(find_mount_model(nullptr, &rider, {100, 100, 0}, candidates)->variant, 1);
  // This state in slot 0 marks an actor without a gear look, so the mount item in slot 8 is
  // ignored.
  rider.look[0].state = actors::kNoLook;
  EXPECT_FALSE(find_mount_model(nullptr, &rider, {100, 100, 0}, candidates));
}

}  // namespace
}  // namespace orv::effects
