// Names the toolkit's components keep: built from strings that are gone by the time the
// components are read (a pane named at run time, a field key put together, a question's tag).
#include "toolkit_fixture.hpp"
#include "ui/asks.hpp"
#include "ui/names.hpp"
#include "ui/painter.hpp"
#include "ui/panes.hpp"
#include "ui/scroll_drag.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace orv::ui;
using testing::ElementsAre;
using toolkit_test::Toolkit;

// A name in a heap buffer that is overwritten and freed once the call returns.
template <class F>
void with_passing_name(std::string_view text, F use) {
  auto buffer = std::make_unique<char[]>(text.size());
  std::memcpy(buffer.get(), text.data(), text.size());
  use(std::string_view(buffer.get(), text.size()));
  std::memset(buffer.get(), '#', text.size());
}

TEST(Names, ComponentsKeepNamesBuiltFromPassingStrings) {
  Toolkit t;
  static std::string_view pane_name;
  with_passing_name("quest window of npc 4711", [&](std::string_view pane) {
    pane_name = pane;
    t.world().resource_mut<Panes>().open(pane, 100, 100, 200, 150);
    t.world().run_system([](engine::World& w) {
      Painter p = Painter::begin(w, {}, pane_name);
      with_passing_name("reward amount field", [&](std::string_view key) { p.field_box(key, {110, 120, 80, 14}, 8, false, 0); });
      with_passing_name("reward list rows grip", [&](std::string_view grip) { p.scrollbar(grip, {280, 110, 120}, 0, 0.25f); });
    });
    t.world().flush();
  });
  pane_name = {};
  EXPECT_EQ(t.world().resource<Panes>().entries.back().name, "quest window of npc 4711");
  EXPECT_TRUE(t.world().resource<Panes>().is_open("quest window of npc 4711"));
  EXPECT_FALSE(t.pane_nodes("quest window of npc 4711").empty());
  const std::vector<engine::Entity> fields = t.with<FieldBox>();
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(t.world().get<FieldBox>(fields[0])->pane, "quest window of npc 4711");
  EXPECT_EQ(t.world().get<FieldBox>(fields[0])->key, "reward amount field");
  const std::vector<engine::Entity> grips = t.with<ScrollGrip>();
  ASSERT_EQ(grips.size(), 1u);
  EXPECT_EQ(t.world().get<ScrollGrip>(grips[0])->name, "reward list rows grip");

  // Dragging a movable pane by its title: the drag and its Placed carry the name.
  with_passing_name("sidebar target", [&](std::string_view pane) {
    t.world().resource_mut<Panes>().open(pane, 400, 200, 150, 100);
  });
  t.pointer(450, 205);
  t.mouse(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_EQ(t.world().resource<Drag>().pane, "sidebar target");
  t.mouse(engine::ButtonState::Released);
  t.frame();
  std::vector<std::string> placed;
  for (const Placed& p : t.world().read<Placed>()) placed.emplace_back(p.pane);
  EXPECT_THAT(placed, ElementsAre("sidebar target"));

  // A question tagged with a passing string answers under that tag.
  with_passing_name("confirm the reward choice", [&](std::string_view id) {
    open_ask_one_label(t.world().resource_mut<Asks>(), id, "Take it?", "Take");
  });
  t.frame();
  t.key(engine::KeyCode::Enter, engine::NamedKey::Enter);
  t.frame();
  std::vector<std::string> answered;
  for (const Answer& a : t.world().read<Answer>()) answered.emplace_back(a.id);
  EXPECT_THAT(answered, ElementsAre("confirm the reward choice"));
}

TEST(Names, EqualTextsShareOneStoredName) {
  const std::string a = "a name made at run time";
  const std::string b = a;
  EXPECT_EQ(intern_name(a).data(), intern_name(b).data());
  EXPECT_EQ(intern_name(a), a);
  EXPECT_TRUE(intern_name("").empty());
}

}  // namespace
