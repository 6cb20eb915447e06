/*
 * Keeps one span of settings changes, from its first state to its newest, and lays the difference
 * over another Setup. merge_change passes the listed member pointers to take_all, which calls take
 * for each field; only a field that differs between `from` and `to` is written to `onto`. The four
 * mode flags are handled apart, as a group.
 */
#include "helper_core/held_change.hpp"

#include <array>
#include <type_traits>

namespace orv::helper {
namespace {

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// One field: an array element by element (a changed skill slot leaves the others to the server).
template <class T>
void take(const Setup& from, const Setup& to, Setup& onto, T Setup::*field) {
  // Only arrays are merged entry by entry: skills {1, 2, 3} changed to {1, 9, 3} over {7, 8, 6}
  // give {7, 9, 6}. The names vector takes the other branch and is replaced whole.
  if constexpr (IsArray<T>::value) {
    for (std::size_t i = 0; i < (to.*field).size(); ++i)
      if ((from.*field)[i] != (to.*field)[i]) (onto.*field)[i] = (to.*field)[i];
  } else if (from.*field != to.*field) {
    onto.*field = to.*field;
  }
}

template <class... F>
void take_all(const Setup& from, const Setup& to, Setup& onto, F... fields) {
  (take(from, to, onto, fields), ...);
}

}  // namespace

void hold_change(HeldChange& held, const Setup& from, const Setup& to) {
  // After A to B and then B to C the held span is A to C, so a field set back to its value in A no
  // longer counts as changed.
  if (!held.from) held.from = from;
  held.to = to;
}

Setup merge_change(const Setup& from, const Setup& to, Setup onto) {
  // Every setting of the record; the bookkeeping (price, from_server, server_block, sent) is not
  // a setting. A new field of Setup joins this list.
  take_all(from, to, onto, &Setup::names, &Setup::gear_rows, &Setup::home_after_secs, &Setup::skills, &Setup::act_delay_secs,
           &Setup::buffs, &Setup::recast_every_secs, &Setup::party_buffs, &Setup::summon_skill, &Setup::use_potion,
           &Setup::heal_self, &Setup::act_delay_on, &Setup::act_cond_on, &Setup::act_cond_kind, &Setup::combo,
           &Setup::swing_when_dry, &Setup::recast_before_out, &Setup::spare_flag, &Setup::heal_party, &Setup::party_buff,
           &Setup::party_ee, &Setup::repair, &Setup::pick_all, &Setup::pick_jewels, &Setup::pick_ancient, &Setup::pick_pelk,
           &Setup::pick_excellent, &Setup::pick_named, &Setup::buff_summon, &Setup::auto_summon, &Setup::raven,
           &Setup::hunt_range, &Setup::roam_size, &Setup::heal_potion_at, &Setup::mana_potion_at, &Setup::heal_self_at,
           &Setup::act_cond_count, &Setup::heal_party_at, &Setup::pick_range, &Setup::stack, &Setup::raven_order);
  // Copied one by one, a change from home to roam laid over settings with follow on would leave
  // both roam and follow set.
  const bool mode_changed =
      from.home != to.home || from.roam != to.roam || from.follow != to.follow || from.gather != to.gather;
  if (mode_changed) {
    onto.home = to.home;
    onto.roam = to.roam;
    onto.follow = to.follow;
    onto.gather = to.gather;
  }
  return onto;
}

}  // namespace orv::helper
