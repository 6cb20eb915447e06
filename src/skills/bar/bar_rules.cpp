/*
 * Decides what the bar's slots hold, which skill is current, what a window point hits and which
 * page is drawn. The functions work on the shared Skills state and, for raven commands, on Pets;
 * callers pass both in. Hit tests first turn the window point into canvas units with to_canvas and
 * then compare it with fixed cells. page_follow_step is meant to run once a frame, since it both
 * notices changes since its last call and advances the slide by the frame's time.
 */
#include "skills/bar/bar_rules.hpp"

#include "engine/log/log.hpp"
#include "pet/pets.hpp"
#include "skills/log_target.hpp"

#include <algorithm>
#include <cmath>

namespace orv::skills {
namespace {

constexpr float kCellsLeft = 222.0f, kCellsRight = 382.0f, kCellWidth = 32.0f;
constexpr float kBoxLeft = 386.0f, kBoxRight = 418.0f;

bool in_bar_band(ui::CanvasPoint p) { return p.y >= ui::kBarTop && p.y < ui::kCanvasHeight; }

}  // namespace

bool skill_present(const Skills& skills, std::uint16_t skill) {
  if (is_raven_command(skill)) return skills.raven_out;
  return std::any_of(skills.learned.begin(), skills.learned.end(), [&](const ListedSkill& e) { return e.skill == skill; });
}

std::string skill_log_name(const SkillTable* table, std::uint16_t skill) {
  if (table && skill < table->records.size() && !table->records[skill].name.empty()) return table->records[skill].name;
  return "skill";
}

std::string press_target_text(const PressTarget& target) {
  switch (target.kind) {
    case PressTarget::Kind::Listed: return "Listed(" + std::to_string(target.number) + ")";
    case PressTarget::Kind::Slot: return "Slot(" + std::to_string(target.number) + ")";
    case PressTarget::Kind::Box: return "Box";
  }
  return "Box";
}

std::string hot_slots_text(const HotSlots& slots) {
  std::string out = "[";
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i) out += ", ";
    out += slots[i] ? std::to_string(*slots[i]) : std::string("-");
  }
  return out + "]";
}

std::string optional_skill_text(std::optional<std::uint16_t> skill) {
  return skill ? std::to_string(*skill) : std::string("none");
}

void move_slot(HotSlots& slots, std::size_t from, std::size_t to) {
  if (from >= slots.size() || to >= slots.size() || from == to) return;
  // Moving slot 0 to slot 2 turns A, B, C into B, C, A. If either slot is empty or they lie on
  // different pages, only the two ends trade places, so no other slot is disturbed.
  if (from / 5 == to / 5 && slots[from] && slots[to]) {
    // The moving skill is saved first because the shift overwrites its slot.
    const auto moving = slots[from];
    if (from < to) {
      // Source and destination overlap, so the direction matters: shifting left copies from the
      // front, shifting right (below) from the back. The other way round would overwrite skills
      // before they are moved.
      std::move(slots.begin() + static_cast<std::ptrdiff_t>(from) + 1, slots.begin() + static_cast<std::ptrdiff_t>(to) + 1,
                slots.begin() + static_cast<std::ptrdiff_t>(from));
    } else {
      std::move_backward(slots.begin() + static_cast<std::ptrdiff_t>(to), slots.begin() + static_cast<std::ptrdiff_t>(from),
                         slots.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
    slots[to] = moving;
    return;
  }
  std::swap(slots[from], slots[to]);
}

void pick_skill(Skills& skills, pet::Pets* pets, std::uint16_t number) {
  if (is_raven_command(number)) {
    const auto command = static_cast<std::uint8_t>(number - kRavenCommandBase);
    // The current skill stays untouched, so it is still there once the command is put away.
    // Without Pets the pick is only logged.
    if (pets) {
      pets->armed = true;
      pets->picked = command;
    }
    ORV_LOG(info, kLog, "skills: raven command {} picked from a key", command);
    return;
  }
  if (pets && pets->armed) {
    pets->armed = false;
    ORV_LOG(info, kLog, "skills: raven command put away for skill {}", number);
  }
  skills.current_skill = number;
}

void hot_slot_put_current(Skills& skills, std::size_t slot) {
  // The slot here is a bar slot 0..9, unlike the quick slot k of the functions below. With no
  // current skill the slot keeps what it had.
  if (slot >= kHotSlots || !skills.current_skill) return;  // a slot past the ten is the caller's error
  skills.hot_slots[slot] = skills.current_skill;
  ORV_LOG(info, kLog, "skills: hotkey {} = skill {}", key_digit(slot), *skills.current_skill);
}

void hot_slot_assign(Skills& skills, std::size_t k, std::optional<std::uint16_t> skill) {
  if (kQuickSlotBase + k >= kHotSlots) return;  // the caller's error
  // An empty skill clears the slot. The log shows k + 6 because quick slot 0 is bar slot 5, whose
  // key is 6.
  skills.hot_slots[kQuickSlotBase + k] = skill;
  ORV_LOG(info, kLog, "skills: hotkey {} = {} (touch)", k + 6,
          skill ? "Some(" + std::to_string(*skill) + ")" : std::string("None"));
}

void hot_slot_swap(Skills& skills, std::size_t from, std::size_t to) {
  // The three quick slots share the second page, so two filled ones follow the shifting rule of
  // move_slot and do not simply trade places. The log line is written even when nothing moved.
  if (from < 3 && to < 3 && from != to) move_slot(skills.hot_slots, kQuickSlotBase + from, kQuickSlotBase + to);
  ORV_LOG(info, kLog, "skills: cluster slot {} moved to {} (touch)", from + 1, to + 1);
}

std::pair<std::uint16_t, std::optional<bool>> hot_slot_skill(const Skills& skills, std::size_t k) {
  if (kQuickSlotBase + k >= kHotSlots) return {0, std::nullopt};
  const auto skill = skills.hot_slots[kQuickSlotBase + k];
  // An empty slot gives number 0, an absent skill its own number; both come without a flag, so a
  // caller must test the flag before treating the slot as usable.
  if (!skill || !skill_present(skills, *skill)) return {skill.value_or(0), std::nullopt};
  const bool grey = std::find(skills.greyed.begin(), skills.greyed.end(), *skill) != skills.greyed.end();
  return {*skill, grey};
}

ui::CanvasPoint to_canvas(const ui::CanvasPlacement& fit, float x, float y) {
  // A placement without a positive scale cannot be inverted; the point (-1, -1) lies outside the
  // bar's band, so the cells and the box both miss.
  if (!(fit.scale > 0.0f)) return {-1.0f, -1.0f};
  return {(x - fit.x) / fit.scale, (y - fit.y) / fit.scale};
}

std::optional<std::size_t> bar_column(ui::CanvasPoint p) {
  if (!in_bar_band(p) || !(p.x >= kCellsLeft && p.x < kCellsRight)) return std::nullopt;
  // x = 300 gives 78 / 32, column 2. The cap at 4 keeps rounding near the right edge from
  // producing a sixth column.
  return std::min<std::size_t>(4, static_cast<std::size_t>((p.x - kCellsLeft) / kCellWidth));
}

bool on_current_box(ui::CanvasPoint p) { return in_bar_band(p) && p.x >= kBoxLeft && p.x < kBoxRight; }

bool hot_bar_hit(const Skills& skills, const ui::WindowMetrics& w, const ui::PlacementEnv& env, float x, float y) {
  const ui::CanvasPoint bar = to_canvas(ui::ui_canvas_fit_sliding(w, env), x, y);
  if (bar_column(bar) || on_current_box(bar)) return true;
  if (!skills.list_rect) return false;
  // The list has its own placement, so the window point is converted again; the bar's canvas point
  // would be wrong here.
  const ui::CanvasPoint p = to_canvas(ui::bottom_bar_offset(w, env), x, y);
  const CanvasRect& r = *skills.list_rect;
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

void page_follow_step(Skills& skills, bool small_phone, float frame_secs) {
  const PageSeen now{skills.hot_slots, skills.current_skill, skills.learned.size()};
  // The page is chosen anew only when the slots, the current skill or the number of learned skills
  // changed. A page set elsewhere therefore stays until the next such change.
  if (skills.page_seen != now) {
    std::optional<std::uint8_t> page;
    if (skills.current_skill) {
      const auto holds = [&](std::size_t i) {
        const auto& s = skills.hot_slots[i];
        return s && *s == *skills.current_skill && skill_present(skills, *s);
      };
      // The first page is searched first, so a skill held on both pages turns to page 0. When no
      // slot holds it, the page stays as it is.
      for (std::size_t i = 0; i < 5 && !page; ++i)
        if (holds(i)) page = 0;
      for (std::size_t i = 5; i < kHotSlots && !page; ++i) {
        if (small_phone && i < kQuickSlotBase + 3) continue;
        if (holds(i)) page = 1;
      }
    }
    if (page && *page != skills.hot_page) {
      skills.hot_page = *page;
      ORV_LOG(info, kLog, "skills: page {}", *page + 1);
    }
    skills.page_seen = now;
  }
  const float target = static_cast<float>(skills.hot_page);
  if (!small_phone) {
    skills.page_slide = target;
    return;
  }
  // A full page takes 0.2 s: a frame of 0.05 s moves the slide by 0.25. A negative frame time
  // counts as zero.
  const float step = std::max(0.0f, frame_secs) / 0.2f;
  const float gap = target - skills.page_slide;
  // The last step lands exactly on the target, which prevents overshoot and lets hot_bar_view,
  // comparing slides for equality, stop redrawing.
  skills.page_slide = std::fabs(gap) <= step ? target : skills.page_slide + std::copysign(step, gap);
}

}  // namespace orv::skills
