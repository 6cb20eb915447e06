/*
 * Writes event results as one-line text for the log and sorts map numbers into event kinds. The
 * variant's debug_form picks a form by the alternative held and builds court rows through
 * row_form; the optional's form wraps that text. The three kinds of map share no number, so a map
 * belongs to one of them at most.
 */
#include "events/events.hpp"

#include <fmt/format.h>

namespace orv::events {
namespace {

const char* flag(bool b) { return b ? "true" : "false"; }

std::string row_form(const Row& r) {
  // Doubled braces print as single ones in fmt.
  return fmt::format("Row {{ name: \"{}\", score: {}, exp: {}, pelk: {} }}", r.name, r.score, r.exp, r.pelk);
}

}  // namespace

std::string debug_form(const EventResult& result) {
  if (const auto* c = std::get_if<CourtResult>(&result)) {
    std::string rows;
    for (const Row& r : c->rows) rows += (rows.empty() ? "" : ", ") + row_form(r);
    return fmt::format("Court {{ my: {}, rows: [{}] }}", c->my, rows);
  }
  if (const auto* c = std::get_if<CastleResult>(&result))
    return fmt::format("Castle {{ zc: {}, won: {}, score: {}, exp: {}, pelk: {} }}", flag(c->zc), flag(c->won), c->score, c->exp,
                       c->pelk);
  // Only ZaldrinResult is left here; a new alternative needs its own branch above, or std::get
  // throws.
  const auto& z = std::get<ZaldrinResult>(result);
  return fmt::format("Zaldrin {{ won: {}, exp: {}, kills: {}, pk: {} }}", flag(z.won), z.exp, z.kills, z.pk);
}

std::string debug_form(const std::optional<EventResult>& result) {
  return result ? "Some(" + debug_form(*result) + ")" : std::string("None");
}

bool is_court_map(std::uint16_t map) { return map == 9 || map == 32; }
bool is_keep_map(std::uint16_t map) { return (map >= 11 && map <= 17) || map == 52; }
bool is_zaldrin_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }
bool is_event_map(std::uint16_t map) { return is_court_map(map) || is_keep_map(map) || is_zaldrin_map(map); }

}  // namespace orv::events
