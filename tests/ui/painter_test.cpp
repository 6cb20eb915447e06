// The painter: what each primitive spawns, respawning a pane, and missing art.
#include "canvas/on_top.hpp"
#include "caret/caret_nodes.hpp"
#include "log_lines.hpp"
#include "toolkit_fixture.hpp"
#include "ui/art.hpp"
#include "ui/components.hpp"
#include "ui/missing_art.hpp"
#include "ui/painter.hpp"
#include "ui/widgets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace orv::ui;
using orv::canvas::Virt;
using toolkit_test::Toolkit;

// Takes two corners in texels, not a corner and a size.
engine::ImageRect texels(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// The systems run below capture nothing, so they hand out what they spawned through this variable
// and get their inputs from statics. An empty value means that the primitive drew nothing.
std::optional<engine::Entity> g_result;

TEST(Painter, ImagesShowTheTopLeftPartOrRepeatTheTexture) {
  Toolkit t;
  struct Case {
    float w, h;
    bool tiled;
  };
  static Case c;
  // At three texels to a unit, 300 by 300 units would need 900 by 900 texels and is expected to
  // repeat. The last case has fractions, to show that the size is not rounded: its source ends at
  // 571.2 by 193.2.
  for (Case each : {Case{50, 20, false}, Case{300, 300, true}, Case{190.4f, 64.4f, false}}) {
    c = each;
    t.world().run_system([](engine::World& w) {
      Painter p = Painter::begin(w, {}, "test");
      g_result = p.image("newui_item_back01.OZT", {10, 20, c.w, c.h}, 3);
    });
    t.world().flush();
    ASSERT_TRUE(g_result);
    const auto* image = t.world().get<engine::ImageNode>(*g_result);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image_mode.kind == engine::NodeImageMode::Kind::Tiled, each.tiled) << each.w;
    if (!each.tiled) {
      // The source starts at the texture's corner and grows with the drawn size, so the picture is
      // cut and not scaled: 50 by 20 units show 150 by 60 texels.
      EXPECT_EQ(*image->rect, texels(0, 0, 3 * each.w, 3 * each.h));
    }
    EXPECT_EQ(*t.world().get<Virt>(*g_result), Virt::from_rect(10, 20, each.w, each.h));
    EXPECT_EQ(t.world().get<Part>(*g_result)->pane, "test");
    EXPECT_EQ(t.world().get<engine::GlobalZIndex>(*g_result)->value, 3);
  }
  EXPECT_EQ(t.pane_nodes("test").size(), 1u) << "each begin removed the previous drawing";
}

TEST(Painter, TextButtonsChooseTheirArtByWidth) {
  Toolkit t;
  static float width;
  // A width of exactly 64 still uses the 64-unit art; half a unit more moves on to 108, and 129 is
  // past that too and gets 180.
  for (auto [w, frame] : {std::pair{64.0f, 64.0f}, {64.5f, 108.0f}, {129.0f, 180.0f}}) {
    width = w;
    t.world().run_system([](engine::World& world) {
      Painter p = Painter::begin(world, {}, "test");
      // The caller gives only x, y and width. The height is the art's own 29 units, which is 87
      // texels in the source checked below.
      g_result = p.text_button("OK", {0, 0, width}, 0);
    });
    t.world().flush();
    ASSERT_TRUE(g_result);
    // The frame has the width of the chosen art, not of the button: a button 64.5 units wide has
    // frames of 108.
    EXPECT_EQ(*t.world().get<Frames>(*g_result), (Frames{frame, 29}));
    EXPECT_EQ(*t.world().get<engine::ImageNode>(*g_result)->rect, texels(0, 0, 3 * frame, 87));
    EXPECT_EQ(t.world().get<Virt>(*g_result)->height(), 29.0f);
    EXPECT_TRUE(t.world().has<engine::Interaction>(*g_result)) << "a button";
    const auto* children = t.world().get<engine::Children>(*g_result);
    ASSERT_TRUE(children && children->size() == 1);
    EXPECT_EQ(t.world().get<engine::Text>((*children)[0])->text, "OK");
  }
}

TEST(Painter, PanelBackOfAHundredUnitsHasNoMiddleStrip) {
  Toolkit t;
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "panel");
    p.panel_back({100, 50, 100, 200}, "Title", std::nullopt);
  });
  t.world().flush();
  std::vector<std::pair<Virt, engine::ImageRect>> parts;
  bool mirrored = false;
  for (auto [e, part, rect, image] : t.world().query<const Part, const Virt, const engine::ImageNode>()) {
    // Pictures without a source rectangle are left out of the list, but they still count for the
    // mirror check on the next line.
    if (image.rect) parts.emplace_back(rect, *image.rect);
    mirrored |= image.flip_x;
  }
  EXPECT_TRUE(mirrored) << "the top-right corner is mirrored";
  // The top band's right piece: 10 units from (140, 0)-(150, 64) of the texture.
  const auto right = std::find_if(parts.begin(), parts.end(), [](const auto& p) {
    return p.first == Virt::from_rect(150, 50, 10, 64);
  });
  ASSERT_NE(right, parts.end());
  // The source is in texels, so the 10 units from 140 to 150 become 420 to 450, and the band's 64
  // units of height become 192.
  EXPECT_EQ(right->second, texels(420, 0, 450, 192));
  // No 2-unit middle strip when the two halves meet.
  for (const auto& [rect, source] : parts) EXPECT_NE(source.size().x, 6.0f);
  EXPECT_THAT(t.pane_texts("panel"), testing::ElementsAre("Title"));
}

TEST(Painter, FieldBoxesAreMultiLineAboveEighteenUnits) {
  Toolkit t;
  static float height;
  // The two heights lie on either side of the limit: 18 is still a single line, 19 is not.
  for (float h : {18.0f, 19.0f}) {
    height = h;
    t.world().run_system([](engine::World& w) {
      Painter p = Painter::begin(w, {}, "form");
      g_result = p.field_box("name", {10, 10, 100, height}, 10, false, 2);
    });
    t.world().flush();
    const bool multi = h > 18.0f;
    const auto* box = t.world().get<FieldBox>(*g_result);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->multiline, multi);
    EXPECT_EQ(box->pane, "form");
    // Both sides are bools: a single-line box must clip its text, and a multi-line box must not
    // have that same overflow setting.
    EXPECT_EQ(t.world().get<engine::Node>(*g_result)->overflow == engine::Overflow::clip(), !multi);
    EXPECT_TRUE(t.world().has<orv::caret::Full>(*g_result));
    const auto& children = *t.world().get<engine::Children>(*g_result);
    // A single-line box has its text first and the caret bar second, and the checks below rely on
    // that order. A multi-line box has the text alone.
    ASSERT_EQ(children.size(), multi ? 1u : 2u);
    EXPECT_EQ(t.world().get<engine::TextLayout>(children[0])->linebreak,
              multi ? engine::LineBreak::WordBoundary : engine::LineBreak::NoWrap);
    if (!multi) {
      EXPECT_TRUE(t.world().has<orv::caret::Bar>(children[1]));
    }
  }
}

TEST(Painter, ScrollbarThumbStaysOnTheTrack) {
  Toolkit t;
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "list");
    // The position 1.7 lies past the end on purpose. The bar is given as x, top and height.
    p.scrollbar("rows", {100, 50, 200}, 1, 1.7f);
  });
  t.world().flush();
  std::optional<Virt> thumb;
  std::optional<ScrollGrip> grip;
  for (auto [e, rect, image] : t.world().query<const Virt, const engine::ImageNode>())
    if (rect.width() == 15.0f) thumb = rect;
  for (auto [e, g] : t.world().query<const ScrollGrip>()) grip = g;
  ASSERT_TRUE(thumb && grip);
  // The thumb is 30 high on a track of 200, which leaves 170 units of travel. Held at 1 it starts
  // at 50 + 170 = 220 and ends at 250, the end of the track.
  EXPECT_EQ(*thumb, Virt::from_rect(96, 50 + 170, 15, 30)) << "page 1.7 draws as page 1";
  // The braces take edges here, unlike from_rect: 96 to 111 is the thumb's width of 15, and 50 to
  // 250 is the whole track.
  EXPECT_EQ(grip->track, (Virt{96, 50, 111, 250}));
}

TEST(Painter, NodesSpawnedAfterABeginSurviveASecondBeginInTheSameRun) {
  Toolkit t;
  t.world().run_system([](engine::World& w) {
    Painter a = Painter::begin(w, {}, "twice");
    a.fill({0, 0, 1, 1}, engine::colors::white, 0);
    // A second begin on the same pane clears what earlier runs left, but not what the first
    // painter has just drawn in this run, so both fills are there after the flush.
    Painter b = Painter::begin(w, {}, "twice");
    b.fill({0, 0, 2, 2}, engine::colors::white, 0);
  });
  t.world().flush();
  EXPECT_EQ(t.pane_nodes("twice").size(), 2u);
  // A begin with nothing drawn after it is the way to empty a pane: in a later run it finds both
  // fills and removes them.
  t.world().run_system([](engine::World& w) { Painter::begin(w, {}, "twice"); });
  t.world().flush();
  EXPECT_TRUE(t.pane_nodes("twice").empty());
}

// A node spawned elsewhere and adopted carries the pane's marks (on top when the painter draws so)
// and goes with the pane's next begin.
TEST(Painter, AnAdoptedNodeBelongsToThePane) {
  Toolkit t;
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "own");
    // Set before adopt, so that the adopted node gets the on-top mark along with the pane's.
    p.on_top = true;
    // Spawned through the bare commands with nothing but a rectangle, so the node's tie to the
    // pane can come only from adopt.
    g_result = p.commands.spawn(Virt{10, 10, 20, 20}).id();
    p.adopt(*g_result);
  });
  t.world().flush();
  ASSERT_TRUE(g_result);
  const engine::Entity adopted = *g_result;
  ASSERT_EQ(t.pane_nodes("own"), std::vector<engine::Entity>{adopted});
  EXPECT_TRUE(t.world().has<orv::canvas::OnTop>(adopted));
  t.world().run_system([](engine::World& w) { Painter::begin(w, {}, "own"); });
  t.world().flush();
  // The node itself has to be gone, not just its link to the pane.
  EXPECT_FALSE(t.world().alive(adopted));
}

// A picture that cannot be loaded draws nothing, whichever primitive asks for it; a button's
// picture is the one exception (below).
TEST(Painter, MissingArtDrawsNothing) {
  // Declared before the toolkit, so the layer already listens while the toolkit is set up and is
  // removed only after the toolkit is destroyed.
  toolkit_test::LogLines log;
  Toolkit t;
  t.world().insert_resource(InterfaceArt{{}, [](std::string_view) -> std::optional<ArtPixels> { return std::nullopt; }});
  static std::vector<std::optional<engine::Entity>> results;
  // The list is static and would keep its entries if the test were run again in the same process.
  results.clear();
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "bare");
    results.push_back(p.image("not_there.OZT", {1, 2, 30, 40}, 0));
    results.push_back(p.image_part("not_there.OZT", {1, 2, 30, 40}, {0, 0, 1, 1}, 0));
    results.push_back(p.image_stretched("not_there.OZT", {1, 2, 30, 40}, 0));
    p.scrollbar("list", {50, 50, 100}, 0, 0.0f);
  });
  t.world().flush();
  for (const auto& r : results) EXPECT_FALSE(r);
  EXPECT_EQ(t.pane_nodes("bare").size(), 1u) << "only the scroll bar's grip, which is no picture";
  // Three primitives asked for the same name, yet one line is expected: the report is made per
  // picture and not per request.
  EXPECT_EQ(log.count("ui: interface art not_there.OZT is missing"), 1u) << "logged once";
}

// A button without its picture is a plain box at the picture's place that takes the clicks and
// carries its label: the caller's, else the word of a known button picture. It lights up under
// the pointer as the picture's frames would.
TEST(Painter, AButtonWithoutItsArtIsAPlainBoxWithItsLabel) {
  Toolkit t;
  t.world().insert_resource(InterfaceArt{{}, [](std::string_view) -> std::optional<ArtPixels> { return std::nullopt; }});
  static std::vector<engine::Entity> made;
  made.clear();
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "bare");
    // Neither a label nor a known picture name, so this box has no word to show.
    made.push_back(p.picture_button("not_there.OZT", {1, 2, 54, 30}, Source{0, 0, 54, 30}, 0, Frames{54, 30}));
    // No label is passed; the word "Cancel" has to come from the picture's name.
    made.push_back(p.picture_button("newui_button_cancel.OZT", {60, 2, 54, 30}, std::nullopt, 0));
    // The caller's "Go" wins over the word that belongs to the OK picture.
    made.push_back(p.picture_button("newui_button_ok.OZT", {120, 2, 54, 30}, std::nullopt, 0, std::nullopt, "Go"));
    made.push_back(p.text_button("Yes", {180, 2, 60}, 0));
  });
  t.world().flush();
  EXPECT_EQ(t.pane_nodes("bare").size(), 4u) << "one box each, nothing drawn under it";
  // The boxes keep the places the pictures would have had. The text button, given only a width,
  // gets its usual height of 29.
  const Virt where[] = {Virt::from_rect(1, 2, 54, 30), Virt::from_rect(60, 2, 54, 30), Virt::from_rect(120, 2, 54, 30),
                        Virt::from_rect(180, 2, 60, 29)};
  // In the order of the calls above; a null stands for a box that must have no text child.
  const char* labels[] = {nullptr, "Cancel", "Go", "Yes"};
  for (std::size_t i = 0; i < made.size(); ++i) {
    const engine::Entity e = made[i];
    EXPECT_TRUE(t.world().has<engine::BackgroundColor>(e)) << i;
    EXPECT_FALSE(t.world().has<engine::ImageNode>(e)) << i;
    EXPECT_TRUE(t.world().has<engine::Interaction>(e)) << i << ": takes the clicks";
    EXPECT_EQ(*t.world().get<Virt>(e), where[i]) << i;
    const auto* children = t.world().get<engine::Children>(e);
    if (!labels[i]) {
      EXPECT_TRUE(!children || children->empty()) << i << ": an unknown picture has no word";
      continue;
    }
    ASSERT_TRUE(children && children->size() == 1) << i;
    EXPECT_EQ(t.world().get<engine::Text>((*children)[0])->text, labels[i]) << i;
  }

  const engine::Color unlit = t.world().get<engine::BackgroundColor>(made[1])->color;
  t.set_interaction(made[1], engine::Interaction::Hovered);
  // The colour follows the Interaction only when a frame runs, so each change of state is followed
  // by one before the colour is read.
  t.frame();
  EXPECT_NE(t.world().get<engine::BackgroundColor>(made[1])->color, unlit) << "the hovered box lights up";
  t.set_interaction(made[1], engine::Interaction::None);
  t.frame();
  EXPECT_EQ(t.world().get<engine::BackgroundColor>(made[1])->color, unlit);
}

// A button whose picture shows its pressed frame in every state keeps its box lit whatever the
// pointer does; a window's own look for its plain buttons is kept through the pointer's states.
TEST(Painter, AButtonsBoxCanBeHeldLitOrTakeItsWindowsLook) {
  Toolkit t;
  t.world().insert_resource(InterfaceArt{{}, [](std::string_view) -> std::optional<ArtPixels> { return std::nullopt; }});
  static constexpr engine::Color kOwn = engine::Color::linear_rgb(0.16f, 0.13f, 0.09f);
  // The first three colours are the same, so hovering or pressing cannot change the box. The last
  // one is the label's colour, checked below.
  static constexpr StandInLook kOwnLook{kOwn, kOwn, kOwn, kStandInLook.edge, engine::colors::white};
  static std::vector<engine::Entity> made;
  made.clear();
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "bare");
    made.push_back(p.picture_button("not_there.OZT", {1, 2, 54, 30}, Source{0, 0, 54, 30}, 0, std::nullopt, "On",
                                    kHeldStandInLook));
    made.push_back(p.text_button("Retry", {60, 2, 108}, 0, kOwnLook));
  });
  t.world().flush();
  const engine::Color held = t.world().get<engine::BackgroundColor>(made[0])->color;
  // Nothing has touched the button yet, but it already has the fill of a pressed one.
  EXPECT_EQ(held, stand_in_button_fill(engine::Interaction::Pressed));
  EXPECT_EQ(t.world().get<engine::BackgroundColor>(made[1])->color, kOwn);
  const auto* label = t.world().get<engine::Children>(made[1]);
  ASSERT_TRUE(label && label->size() == 1);
  EXPECT_EQ(t.world().get<engine::TextColor>((*label)[0])->color, engine::colors::white);
  // Goes to hovered and back to none, since either change could repaint the box with the default
  // look.
  for (engine::Interaction state : {engine::Interaction::Hovered, engine::Interaction::None}) {
    for (engine::Entity e : made) t.set_interaction(e, state);
    t.frame();
    EXPECT_EQ(t.world().get<engine::BackgroundColor>(made[0])->color, held);
    EXPECT_EQ(t.world().get<engine::BackgroundColor>(made[1])->color, kOwn);
  }
}

TEST(Widgets, WindowTitlesAreCutToTheFrame) {
  // A frame of 100 units leaves room for ten of the sixteen letters.
  EXPECT_EQ(window_title_cut("Abcdefghijklmnop", 100), "Abcdefghij");
  // At 40 units there is no room for even one character, and the result is empty rather than an
  // error.
  EXPECT_EQ(window_title_cut("Anything", 40), "");
  EXPECT_EQ(window_title_cut("Letters   ", 200), "Letters");
  EXPECT_EQ(window_title_cut("Letters of the king", 100), "Letters of") << "trailing blank dropped after the cut";
}

TEST(Widgets, WinScrollThumb) {
  // 10 visible of 100 rows, offset 200: clamped to the bottom of a 100-unit track.
  auto [top, t] = win_scroll_thumb(12, 100, 10, 100, 200);
  // The thumb covers the visible share of the track: 10 / 100 * 100 = 10. The offset 200 is held
  // at the last possible one, 100 - 10 = 90, so the top is 12 + 90 = 102.
  EXPECT_FLOAT_EQ(t, 10);
  EXPECT_FLOAT_EQ(top + t, 112);
  // 10 of 5 rows fill the track; a 50-unit track with 1 of 1000 rows gives the 6-unit minimum.
  EXPECT_EQ(win_scroll_thumb(12, 100, 10, 5, 3), (std::pair{12.0f, 100.0f}));
  // The plain share would be 50 * 1 / 1000 = 0.05 units, too thin to see or grab.
  EXPECT_FLOAT_EQ(win_scroll_thumb(0, 50, 1, 1000, 0).second, 6);
}

TEST(Widgets, FramesAndOptionBacksDrawTheirParts) {
  Toolkit t;
  // Holds the height of the back in whole units on its way into the system, not the number of
  // rows.
  static int option_rows;
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "sidebar xp");
    draw_window_frame(p, {0, 0, 200, 100}, "Experience", 0, false, 1.0f);
  });
  t.world().flush();
  bool grip = false;
  for (auto [e, part, rect] : t.world().query<const Part, const Virt>())
    grip |= rect == Virt::from_rect(200 - 11, 100 - 3, 9, 1);
  // The grip is recognised by one piece of it, 9 by 1 units, 11 in from the right edge and 3 up
  // from the bottom: (189, 97) in this frame.
  EXPECT_TRUE(grip) << "sidebar xp always has the resize grip";
  // The row count follows from the height: 150 units give 4 rows and so 3 + 2 * 4 = 11 pictures,
  // while 100 units give none and leave the 3 fixed ones.
  for (auto [h, rows] : {std::pair{150.0f, 4}, {100.0f, 0}}) {
    option_rows = static_cast<int>(h);
    t.world().run_system([](engine::World& w) {
      Painter p = Painter::begin(w, {}, "options");
      draw_option_back(p, {0, 0, 190, static_cast<float>(option_rows)});
    });
    t.world().flush();
    // A picture each: back, top, 2 per row, bottom.
    EXPECT_EQ(t.pane_nodes("options").size(), static_cast<std::size_t>(3 + 2 * rows)) << h;
  }
}

// Without their pictures the window-style frame's title buttons, its plain buttons and its scroll
// bar's arrows are the owner's click targets still: a plain box each with its sign or label;
// the frame's other pictures (its title strip, the resize grip, the thumb) draw nothing.
TEST(Widgets, WithoutTheirPicturesTheFramesButtonsArePlainBoxes) {
  Toolkit t;
  t.world().insert_resource(InterfaceArt{{}, [](std::string_view) -> std::optional<ArtPixels> { return std::nullopt; }});
  t.world().run_system([](engine::World& w) {
    Painter p = Painter::begin(w, {}, "bare");
    draw_window_frame(p, {0, 0, 200, 100}, "", 0, true, 1.0f);
    draw_win_button(p, "Send", {20, 60, 49, 16}, 0);
    draw_win_scrollbar(p, {180, 20, 60}, 10, 100, 0, 0);
  });
  t.world().flush();
  std::map<std::string, Virt> boxes;
  for (engine::Entity e : t.pane_nodes("bare")) {
    if (!t.world().has<StandInButton>(e)) continue;
    const auto* children = t.world().get<engine::Children>(e);
    // The sign is the text of the first child. The "Send" button has no such child and is
    // therefore filed under the empty string.
    const std::string sign = children && !children->empty() ? t.world().get<engine::Text>((*children)[0])->text : "";
    // Two boxes with the same sign would overwrite each other here, so the comparison works
    // because each of the five has its own.
    boxes[sign] = *t.world().get<Virt>(e);
  }
  // The title buttons sit 27 and 16 units in from the right edge of the 200-unit frame. The arrows
  // reach one unit past the track, which runs from 20 to 80: the upper starts at 19, the lower
  // ends at 68 + 13 = 81.
  EXPECT_EQ(boxes, (std::map<std::string, Virt>{{"-", Virt::from_rect(173, 8, 9, 9)},
                                                {"x", Virt::from_rect(184, 8, 9, 9)},
                                                {"", Virt::from_rect(20, 60, 49, 16)},
                                                {"^", Virt::from_rect(180, 19, 13, 13)},
                                                {"v", Virt::from_rect(180, 68, 13, 13)}}));
  // Covers the other nodes of the pane too, so the title strip, the grip and the thumb must not
  // leave an empty picture behind.
  for (engine::Entity e : t.pane_nodes("bare")) EXPECT_FALSE(t.world().has<engine::ImageNode>(e));
}

}  // namespace
