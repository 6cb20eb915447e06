/*
 * Works out which part of the party window, the rules window or the party list lies under the
 * pointer and publishes a guide page and title for it. The windows are tried first, the list cards
 * only when they give nothing. Window areas are fixed offsets from the pane's left edge, so they
 * have to follow the layout drawn in windows.cpp.
 */
#include "party/rules_help.hpp"

#include "engine/ui/node.hpp"
#include "i18n/text_table.hpp"
#include "party/components.hpp"
#include "party/hero.hpp"
#include "party/party_list.hpp"
#include "party_core/party.hpp"
#include "ui/panes.hpp"
#include "ui/window_env.hpp"
#include "web/lookup.hpp"
#include "web/under.hpp"

namespace orv::party {
namespace {

constexpr std::string_view kTools = "guide-party-pk-and-commands.html#party-tools";
constexpr std::string_view kAutoAccept = "guide-party-rules.html#auto-accept-for-the-leader-who-steps-away";

// All four edges count as inside. The rule rows touch, so y = 77 lies in both the first and the
// second, and the loop's first match wins.
bool inside(float x, float y, float x0, float y0, float x1, float y1) { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }

}  // namespace

std::optional<HelpSpot> party_help_spot(engine::World& world, float x, float y) {
  const ui::Panes& panes = world.resource<ui::Panes>();
  const auto* party = world.get_resource<Party>();
  if (const auto at = panes.rect_of("party")) {
    const float p = at->x0;
    if (inside(x, y, p + 70, 392, p + 178, 421))
      return HelpSpot{p + 70, 392, p + 178, 421, "guide-party-rules.html", std::string(i18n::tr("party.party_rules"))};
    if (party)
      for (std::size_t i = 0; i < party->members.size(); ++i) {
        // Boxes sit 71 apart and are 70 tall: the first covers 40 to 110, the second 111 to 181.
        // member_box uses the same spacing.
        const float top = 40 + 71.0f * static_cast<float>(i);
        if (inside(x, y, p + 10, top, p + 180, top + 70))
          return HelpSpot{p + 10, top, p + 180, top + 70, std::string(kTools), party->members[i].name};
      }
  }
  if (const auto at = panes.rect_of("party_rules")) {
    const float r = at->x0;
    struct Row {
      std::string_view title;
      std::string_view page;
    };
    static constexpr Row kRows[5] = {
        {"party.pelk_rule", "guide-party-rules.html#pelk-to-the-picker-or-shared-equally"},
        {"party.join_requests_rule", "guide-party-rules.html#join-requests-on-or-off"},
        {"party.accept_requests", kAutoAccept},
        {"party.accept_invites", kAutoAccept},
        {"party.join_level", kAutoAccept}};
    for (std::size_t k = 0; k < 5; ++k) {
      const float top = 45 + 32.0f * static_cast<float>(k);
      if (inside(x, y, r + 14, top, r + 180, top + 32))
        return HelpSpot{r + 14, top, r + 180, top + 32, std::string(kRows[k].page), std::string(i18n::tr(kRows[k].title))};
    }
    // The first member is the leader; the area for handing on the lead exists only for a hero in
    // that place.
    const bool lead = party && !party->members.empty() && party->members.front().name == hero_name(world);
    if (lead && inside(x, y, r + 18, 205, r + 180, 355))
      return HelpSpot{r + 18, 205, r + 180, 355, "guide-party-rules.html#handing-on-the-lead",
                      std::string(i18n::tr("party.hand_on_the_lead"))};
  }
  return std::nullopt;
}

void party_rules_help(engine::World& world) {
  const auto* lookup = world.get_resource<web::Lookup>();
  const std::optional<ui::CanvasPoint> at = ui::pointer_canvas_pos(world);
  std::optional<web::Spot> spot;
  if (lookup && lookup->on && at && at->y < 429.0f) {
    if (auto help = party_help_spot(world, at->x, at->y)) {
      spot = web::Spot{std::move(help->title), web::GuidePage{std::move(help->page)}, {help->x0, help->y0, help->x1, help->y1}};
    } else if (const auto* party = world.get_resource<Party>()) {
      // The list card under the pointer, where the list draws it (logical pixels onto the canvas).
      const ui::CanvasPlacement fit = ui::primary_canvas_fit(world);
      const float s = std::max(fit.scale, 0.01f);
      const auto hover = world.resource<ListHover>().card;
      // The hovered index is kept apart from the party, so it is checked against the present
      // member count before use.
      if (hover && *hover < party->members.size())
        for (auto [e, card, node] : world.query<const Card, const engine::ComputedNode>())
          if (card.position == *hover) {
            // inverse_scale_factor turns the position into logical pixels; taking off the canvas
            // offset and dividing by its scale gives canvas units. With fit.x 100 and scale 2, 300
            // becomes 100.
            const glm::vec2 lo = node.position * node.inverse_scale_factor, hi = lo + node.logical_size();
            spot = web::Spot{party->members[*hover].name, web::GuidePage{std::string(kTools)},
                             {(lo.x - fit.x) / s, (lo.y - fit.y) / s, (hi.x - fit.x) / s, (hi.y - fit.y) / s}};
          }
    }
  }
  // Reached on every path, with an empty spot when nothing matched.
  web::put_spot(world, "party", std::move(spot));
}

}  // namespace orv::party
