// The skill bar's input on a 640x480 window at scale 1, where window and canvas points agree:
// the cells lie at x 222..382 (five of 32), y 429..480, the current-skill box at x 386..418.
#include "pet/pets.hpp"
#include "skills/bar/bar_input.hpp"
#include "skills/bar/bar_rules.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace sk = orv::skills;
using sk::GhostOp;
using sk::HotSlots;
using sk::PointerPhase;
using sk::PointerStep;
using sk::Skills;

// Pointer id the touch cases press with; kFinger + 1 plays the second finger in the box test.
constexpr std::uint64_t kFinger = 7;

// Centre of a cell by its column on the shown page, not by slot: column 3 gives 222 + 96 + 16 =
// 334, and column 0 is slot 0 on page 0 but slot 5 on page 1.
float cell_x(int column) { return 222.0f + 32.0f * static_cast<float>(column) + 16.0f; }
constexpr float kBarY = 450.0f;

// List indices run from 0 in the order given. The slots are stored without checking them against
// the learned skills, which lets cases put an unlearned skill such as 40 in a slot.
Skills hero_with(std::vector<std::uint16_t> learned, HotSlots slots) {
  Skills s;
  std::uint8_t index = 0;
  for (std::uint16_t skill : learned) s.learned.push_back({index++, skill});
  s.hot_slots = slots;
  return s;
}

// Drives press, moves and release through the pointer step, collecting the ghost's orders.
struct Bar {
  Skills skills;
  orv::pet::Pets pets;
  // Kept between steps, so its clock runs on from one tap to the next; only tap moves the clock,
  // and a whole drag happens at one instant.
  sk::BarScene scene;
  // Orders pile up over all steps of one Bar and are not cleared here, so front() and back() refer
  // to everything driven so far.
  std::vector<GhostOp> ghost;
  // Independent of the pointer id below: a case that acts as a finger sets both.
  bool touch = false;
  std::uint64_t pointer = sk::kMousePointer;

  explicit Bar(Skills s) : skills(std::move(s)) {}
  // The press under way lives in skills.hot_press between calls, so a move or an end has meaning
  // only after a start with the same pointer id.
  void step(PointerPhase phase, float x, float y) {
    sk::bar_pointer_step(skills, &pets, scene, PointerStep{pointer, phase, x, y}, touch, ghost);
  }
  // The first move goes 20 pixels below the midpoint, so the path is bent: from (370, 400) to
  // (334, 450) it passes (352, 445). The release comes at the point of the last move.
  void drag(float x0, float y0, float x1, float y1) {
    step(PointerPhase::Started, x0, y0);
    step(PointerPhase::Moved, (x0 + x1) / 2.0f, (y0 + y1) / 2.0f + 20.0f);
    step(PointerPhase::Moved, x1, y1);
    step(PointerPhase::Ended, x1, y1);
  }
  // Sends no move at all, and lets go 2 pixels to the right of the press, so a tap has to tolerate
  // a little travel. The clock advances between the two steps because the hold time is judged at
  // the release.
  void tap(float x, float y, double held = 0.1) {
    step(PointerPhase::Started, x, y);
    scene.now += held;
    step(PointerPhase::Ended, x + 2.0f, y);
  }
};

TEST(SkillBarRules, SlotKeysAndQuickSlots) {
  struct Case { std::size_t slot; int digit; };
  // Slots 0 to 8 carry digits 1 to 9, and the last slot wraps to digit 0.
  for (const Case c : {Case{0, 1}, Case{4, 5}, Case{7, 8}, Case{8, 9}, Case{9, 0}}) EXPECT_EQ(sk::key_digit(c.slot), c.digit);

  Skills s = hero_with({12, 16}, {});
  s.greyed = {16};
  sk::hot_slot_assign(s, 2, 12);
  EXPECT_EQ(s.hot_slots[7], 12);  // quick slot 2 is bar slot 7 (key 8)
  sk::hot_slot_assign(s, 0, 16);
  sk::hot_slot_assign(s, 1, 99);  // not learned
  // The second value has three states: true for a learned but greyed skill, false for a learned
  // one that is not greyed, and nullopt for skill 99, which sits in its slot without being
  // learned.
  EXPECT_EQ(sk::hot_slot_skill(s, 0), (std::pair<std::uint16_t, std::optional<bool>>{16, true}));
  EXPECT_EQ(sk::hot_slot_skill(s, 2).second, false);
  EXPECT_EQ(sk::hot_slot_skill(s, 1).second, std::nullopt);
  sk::hot_slot_swap(s, 0, 2);  // both filled on one page: 16 goes to 7, 99 and 12 shift toward 5
  EXPECT_EQ((std::vector<std::optional<std::uint16_t>>{s.hot_slots[5], s.hot_slots[6], s.hot_slots[7]}),
            (std::vector<std::optional<std::uint16_t>>{99, 12, 16}));
  sk::hot_slot_assign(s, 1, std::nullopt);
  EXPECT_FALSE(s.hot_slots[6]);

  s.current_skill = 16;
  sk::hot_slot_put_current(s, 9);
  EXPECT_EQ(s.hot_slots[9], 16);
  sk::hot_slot_put_current(s, 10);  // a caller's error: nothing happens
  // Quick slot 5 would be bar slot 10, past the last key, just like the call above; slot 9 must
  // come through both unchanged.
  sk::hot_slot_assign(s, 5, 1);
  EXPECT_EQ(s.hot_slots[9], 16);
}

TEST(SkillBarRules, MoveRuleShiftsWithinAPageElseSwaps) {
  // Each filled slot holds its index plus one, so a result shows where every skill came from.
  // Slots 0 to 4 are one page and 5 to 9 the other. Moving 2 to 4 lifts out skill 3, shifts 4 and
  // 5 down by one and puts 3 in slot 4.
  const HotSlots start{1, 2, 3, 4, 5, 6, std::nullopt, 8, 9, 10};
  struct Case { std::size_t from, to; HotSlots want; };
  const std::optional<std::uint16_t> none;
  for (const Case& c : {
           Case{2, 4, {1, 2, 4, 5, 3, 6, none, 8, 9, 10}},   // keys 3, 4, 2 in slots 2..4
           Case{4, 1, {1, 5, 2, 3, 4, 6, none, 8, 9, 10}},   // upward: the ones between move up
           Case{0, 1, {2, 1, 3, 4, 5, 6, none, 8, 9, 10}},   // neighbours swap
           Case{5, 6, {1, 2, 3, 4, 5, none, 6, 8, 9, 10}},   // onto an empty slot: swap
           Case{1, 8, {1, 9, 3, 4, 5, 6, none, 8, 2, 10}},   // other page: swap
       }) {
    HotSlots slots = start;
    sk::move_slot(slots, c.from, c.to);
    EXPECT_EQ(slots, c.want) << c.from << " -> " << c.to;
  }
}

TEST(SkillBarRules, PickSkillSwitchesTheRavenCommandMode) {
  Skills s;
  orv::pet::Pets pets;
  s.current_skill = 3;
  // Skill 122 is a raven command: it arms the pet state with command 2 and leaves the current
  // skill at 3. The ordinary skill 9 afterwards disarms it and becomes current.
  sk::pick_skill(s, &pets, 122);
  EXPECT_TRUE(pets.armed);
  EXPECT_EQ(pets.picked, 2);
  EXPECT_EQ(s.current_skill, 3);
  sk::pick_skill(s, &pets, 9);
  EXPECT_FALSE(pets.armed);
  EXPECT_EQ(s.current_skill, 9);
  sk::pick_skill(s, nullptr, 11);  // without the pet state the skill still becomes current
  EXPECT_EQ(s.current_skill, 11);
}

TEST(SkillBarInput, ListedSkillDroppedOnASlotBindsItOnceOnTheDesktopTwiceOnThePhone) {
  for (const bool phone : {false, true}) {
    Bar bar(hero_with({12, 16}, {12, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    bar.scene.phone = phone;
    // Each entry is a skill followed by its left, top, right and bottom edges. The drag starts at
    // (370, 400), inside the second entry, so it carries skill 12.
    bar.scene.listed = {{16, 385, 390, 417, 428}, {12, 353, 390, 385, 428}};
    bar.drag(370, 400, cell_x(3), kBarY);
    EXPECT_EQ(bar.skills.hot_slots[3], 12) << phone;
    // Skill 12 was already in slot 0. The desktop empties that slot so the skill keeps a single
    // key, while the phone leaves it there beside the new one in slot 3.
    EXPECT_EQ(bar.skills.hot_slots[0], phone ? std::optional<std::uint16_t>(12) : std::nullopt) << phone;
    EXPECT_EQ(bar.skills.current_skill, 12);
    EXPECT_FALSE(bar.skills.hot_press);
    // The ghost got the skill's icon, followed the pointer 24 pixels up-left, and hid on release.
    ASSERT_GE(bar.ghost.size(), 3u);
    EXPECT_EQ(bar.ghost.front().kind, GhostOp::Kind::Picture);
    EXPECT_EQ(bar.ghost.front().skill, 12);
    // The last two orders are the placing at the drop point and then the hiding, hence the index
    // from the end.
    EXPECT_EQ(bar.ghost[bar.ghost.size() - 2].kind, GhostOp::Kind::Place);
    EXPECT_FLOAT_EQ(bar.ghost[bar.ghost.size() - 2].x, cell_x(3) - 24.0f);
    EXPECT_FLOAT_EQ(bar.ghost[bar.ghost.size() - 2].y, kBarY - 24.0f);
    EXPECT_EQ(bar.ghost.back().kind, GhostOp::Kind::Hide);
  }
}

TEST(SkillBarInput, ListedPressWithoutDragOrDroppedOffTheBarChangesNothing) {
  Bar bar(hero_with({12}, {}));
  bar.scene.listed = {{12, 385, 390, 417, 428}};
  // Both gestures use the same Bar, so the drag also shows that the tap left no press behind to
  // block it. The drag ends at y 200, far above the cells.
  bar.tap(400, 400);
  bar.drag(400, 400, 300, 200);
  EXPECT_EQ(bar.skills.hot_slots, HotSlots{});
  EXPECT_FALSE(bar.skills.current_skill);
}

TEST(SkillBarInput, SlotDragsMoveClearOrKeep) {
  const HotSlots start{1, 2, 3, 4, 5};
  struct Case { const char* what; float x, y; HotSlots want; };
  const std::optional<std::uint16_t> none;
  // The drag lifts skill 3 from slot 2. Leaving the bar upward empties the slot, but a drop at x
  // 500, right of the box yet still at the bar's height, keeps it. The second case ends at x 312,
  // still within the cell's 286 to 318.
  for (const Case& c : {Case{"onto slot 4", cell_x(4), kBarY, {1, 2, 4, 5, 3}},
                        Case{"back onto itself", cell_x(2) + 10.0f, kBarY + 12.0f, start},
                        Case{"up off the bar", cell_x(2), 300.0f, {1, 2, none, 4, 5}},
                        Case{"beside the cells on the band", 500.0f, kBarY, start}}) {
    Bar bar(hero_with({1, 2, 3, 4, 5}, start));
    bar.drag(cell_x(2), kBarY, c.x, c.y);
    EXPECT_EQ(bar.skills.hot_slots, c.want) << c.what;
  }
}

TEST(SkillBarInput, OnlyTouchSwipesTurnThePage) {
  for (const bool touch : {false, true}) {
    Bar bar(hero_with({1}, {1}));
    bar.touch = touch;
    bar.pointer = touch ? kFinger : sk::kMousePointer;
    // The path runs from x 270 to 150 with only 5 pixels of drop, so a finger turns to page 1. For
    // the mouse the same path is a slot drag released beside the cells, which keeps the slots.
    bar.drag(cell_x(1), kBarY, 150.0f, kBarY + 5.0f);  // 100 pixels left, ending beside the cells
    EXPECT_EQ(bar.skills.hot_page, touch ? 1 : 0) << touch;
    EXPECT_EQ(bar.skills.hot_slots, HotSlots{1});  // nothing moved
  }
  Bar steep(hero_with({1}, {1}));
  steep.touch = true;
  steep.pointer = kFinger;
  // Twice the 38 pixels of drop is 76, more than the 68 across, so even a finger's drag is no page
  // swipe.
  steep.drag(cell_x(0), 440.0f, 170.0f, 478.0f);  // 68 across, 38 down: not twice as wide
  EXPECT_EQ(steep.skills.hot_page, 0);
}

TEST(SkillBarInput, TapPicksThePresentSkillUnlessATouchWasHeld) {
  Bar bar(hero_with({16}, {16, 40}));
  bar.tap(cell_x(1), kBarY);  // skill 40 is not learned
  EXPECT_FALSE(bar.skills.current_skill);
  bar.tap(cell_x(0), kBarY);
  EXPECT_EQ(bar.skills.current_skill, 16);

  Bar held(hero_with({16}, {16}));
  held.touch = true;
  held.pointer = kFinger;
  // The longer hold comes first, while no skill is current, so a wrong pick would show. The pair
  // brackets the limit: 0.35 seconds is already a hold, 0.34 still a tap.
  held.tap(cell_x(0), kBarY, 0.35);
  EXPECT_FALSE(held.skills.current_skill);
  held.tap(cell_x(0), kBarY, 0.34);
  EXPECT_EQ(held.skills.current_skill, 16);

  // With the skill list open a held finger changes nothing here either: storing the skill in use
  // in the slot is the touch controls' (their step for the bottom bar).
  Bar storing(hero_with({16, 40}, {16, 40}));
  storing.touch = true;
  storing.pointer = kFinger;
  storing.skills.current_skill = 40;
  storing.skills.list_open = true;
  storing.tap(cell_x(0), kBarY, 0.5);
  EXPECT_EQ(storing.skills.hot_slots[0], 16);
  EXPECT_EQ(storing.skills.current_skill, 40);

  Bar second_page(hero_with({16}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 16}));
  second_page.skills.hot_page = 1;
  second_page.tap(cell_x(0), kBarY);  // page 2's first cell is slot 5
  EXPECT_EQ(second_page.skills.current_skill, 16);
}

TEST(SkillBarInput, BoxTapTogglesTheListForTouchOnlyAndASecondPointerIsIgnored) {
  Bar mouse(hero_with({}, {}));
  mouse.tap(400, kBarY);
  EXPECT_FALSE(mouse.skills.list_open);

  Bar finger(hero_with({}, {}));
  finger.touch = true;
  finger.pointer = kFinger;
  finger.tap(400, kBarY);
  EXPECT_TRUE(finger.skills.list_open);
  finger.step(PointerPhase::Started, 400, kBarY);
  finger.pointer = kFinger + 1;
  // While the first finger's press on the box is pending, another pointer's start must not replace
  // it, nor its end finish it.
  finger.step(PointerPhase::Started, cell_x(0), kBarY);
  finger.step(PointerPhase::Ended, cell_x(0), kBarY);  // not the press's pointer
  ASSERT_TRUE(finger.skills.hot_press);
  EXPECT_EQ(finger.skills.hot_press->target.kind, orv::skills::PressTarget::Kind::Box);
  finger.pointer = kFinger;
  finger.step(PointerPhase::Cancelled, 460, kBarY);  // moved away more than 8 pixels: no toggle
  // The first tap opened the list, so a toggle at the cancel would have closed it. The press is
  // dropped all the same, leaving the bar free for the next one.
  EXPECT_TRUE(finger.skills.list_open);
  EXPECT_FALSE(finger.skills.hot_press);
}

// The three flags after the window are button just pressed, just released and held. At scale 2 the
// physical cursor (800, 900) becomes (400, 450), the unit that the stored press uses.
TEST(SkillBarInput, MouseStepsFromTheButtonAndTheCursor) {
  orv::ui::WindowMetrics w;
  w.physical_width = 1280;
  w.physical_height = 960;
  w.scale_factor = 2.0f;
  Skills s;
  w.pointer_physical = orv::ui::CanvasPoint{800, 900};
  auto step = sk::mouse_step(w, true, false, true, s);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->phase, PointerPhase::Started);
  EXPECT_FLOAT_EQ(step->x, 400.0f);
  EXPECT_FLOAT_EQ(step->y, 450.0f);
  EXPECT_FALSE(sk::mouse_step(w, false, false, true, s));  // held without a press of ours
  // The press last saw the pointer at (400, 450), where the cursor still is, so holding the button
  // yields no move step.
  s.hot_press = orv::skills::HotPress{{}, sk::kMousePointer, {400, 450}, {400, 450}, 0.0, false};
  EXPECT_FALSE(sk::mouse_step(w, false, false, true, s));  // not moved
  // A cursor at x -5 lies outside the window and gives no usable point, so the end step falls back
  // on the press's last one.
  w.pointer_physical = orv::ui::CanvasPoint{-5, 900};
  step = sk::mouse_step(w, false, true, false, s);  // released outside: ends where it last was
  ASSERT_TRUE(step);
  EXPECT_EQ(step->phase, PointerPhase::Ended);
  EXPECT_FLOAT_EQ(step->x, 400.0f);
}

TEST(SkillBarInput, DigitKeys) {
  struct Case {
    const char* what;
    sk::DigitKeys keys;
    bool list_open;
    std::optional<std::uint16_t> current;
    HotSlots slots;
  };
  const HotSlots start{16, 40, std::nullopt, 12};
  const auto press = [](std::size_t slot) {
    sk::DigitKeys k;
    k.pressed[slot] = true;
    return k;
  };
  auto typing = press(0);
  typing.typing = true;
  auto shift = press(0);
  shift.shift = true;
  // Control with key 3 over listed skill 12 binds it to slot 2. Skill 12 was in slot 3, which is
  // emptied, as in a desktop drop; nothing becomes current.
  auto bind = press(2);
  bind.control = true;
  bind.hovered = 12;
  const std::optional<std::uint16_t> none;
  for (const Case& c : {Case{"key 1 picks slot 0", press(0), false, 16, start},
                        Case{"key 2 holds a skill not learned", press(1), false, none, start},
                        Case{"key 3 on an empty slot", press(2), false, none, start},
                        Case{"typing", typing, false, none, start},
                        Case{"shift", shift, false, none, start},
                        Case{"control over an entry binds it", bind, true, none, {16, 40, 12, none}},
                        Case{"control with the list closed binds nothing", bind, false, none, start}}) {
    Skills s = hero_with({16, 12}, start);
    s.list_open = c.list_open;
    orv::pet::Pets pets;
    sk::digit_keys_step(s, &pets, c.keys);
    EXPECT_EQ(s.current_skill, c.current) << c.what;
    EXPECT_EQ(s.hot_slots, c.slots) << c.what;
  }
  // A raven command on a key works only while the raven is out.
  Skills raven = hero_with({}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt, std::nullopt, 121});
  orv::pet::Pets pets;
  sk::digit_keys_step(raven, &pets, press(9));
  EXPECT_FALSE(pets.armed);
  raven.raven_out = true;
  sk::digit_keys_step(raven, &pets, press(9));
  EXPECT_TRUE(pets.armed);
  EXPECT_EQ(pets.picked, 1);
}

TEST(SkillBarPage, FollowsTheCurrentSkillButNotToTheQuickSlotsOfASmallPhone) {
  // Skill 12 is in slot 7, one of the quick slots on the second page. A small phone ignores it
  // there and stays on page 0; elsewhere the page turns, and one step of 0.05 seconds completes
  // the slide.
  for (const bool small_phone : {false, true}) {
    Skills s = hero_with({16, 12}, {16, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                    std::nullopt, 12});
    s.current_skill = 12;
    sk::page_follow_step(s, small_phone, 0.05f);
    EXPECT_EQ(s.hot_page, small_phone ? 0 : 1) << small_phone;
    EXPECT_FLOAT_EQ(s.page_slide, small_phone ? 0.0f : 1.0f);
  }
  // Slot 8 is on the second page but is not skipped as a quick slot, so the small phone follows
  // it. Two steps of 0.05 seconds cover half of the slide.
  Skills s = hero_with({16, 12}, {16, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, 12});
  s.current_skill = 12;
  for (int frame = 0; frame < 2; ++frame) sk::page_follow_step(s, true, 0.05f);
  EXPECT_EQ(s.hot_page, 1);
  EXPECT_FLOAT_EQ(s.page_slide, 0.5f);  // a full page takes 0.2 s on a small phone
  // The page the player swiped to stays while nothing the follow looks at changes.
  s.hot_page = 0;
  sk::page_follow_step(s, true, 0.05f);
  EXPECT_EQ(s.hot_page, 0);
  s.current_skill = 16;
  // The follow compares the state at one step with that at the step before, so a change undone
  // between steps goes unseen.
  s.current_skill = 12;  // unchanged in the end: still nothing to follow
  sk::page_follow_step(s, true, 0.05f);
  EXPECT_EQ(s.hot_page, 0);
  // Learning any skill counts as a change, even one that is in no slot, so the page is pulled back
  // to the current skill and the player's swipe is overridden.
  s.learned.push_back({9, 30});
  sk::page_follow_step(s, true, 0.05f);
  EXPECT_EQ(s.hot_page, 1);
}

TEST(SkillBarHit, CellsBoxAndOpenList) {
  orv::ui::WindowMetrics w;
  w.physical_width = 640;
  w.physical_height = 480;
  const orv::ui::PlacementEnv env;
  Skills s;
  struct Case { float x, y; bool hit; };
  // Left and top edges count and right edges do not: 222 hits and 382 misses. The gap from 382 to
  // 386 between cells and box belongs to neither. The last point misses only while no list
  // rectangle is set.
  for (const Case c : {Case{222, 429, true}, Case{381.9f, 479, true}, Case{382, 450, false}, Case{386, 450, true},
                       Case{418, 450, false}, Case{300, 428, false}, Case{100, 400, false}})
    EXPECT_EQ(sk::hot_bar_hit(s, w, env, c.x, c.y), c.hit) << c.x << "," << c.y;
  // Position and size, so the list spans x 33 to 449 and y 352 to 428. Unlike the cells, it
  // includes its right and bottom edges.
  s.list_rect = orv::skills::CanvasRect{33, 352, 416, 76};
  EXPECT_TRUE(sk::hot_bar_hit(s, w, env, 100, 400));
  EXPECT_TRUE(sk::hot_bar_hit(s, w, env, 449, 428));  // the far edge counts
  EXPECT_FALSE(sk::hot_bar_hit(s, w, env, 450, 400));
}

}  // namespace
