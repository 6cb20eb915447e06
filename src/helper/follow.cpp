#include "helper/follow.hpp"

#include "helper/notices.hpp"

namespace orv::helper {

FollowUpdate update_follow(const FollowInput& in, const FollowState& old) {
  FollowUpdate out;
  const bool was = old.tag != 2;
  const auto end = [&](FollowEnd why) {
    out.state = FollowState{};
    out.ended = was ? why : FollowEnd::None;
    return out;
  };
  if (!in.wanted) return end(FollowEnd::NotWanted);
  FollowState next = old;
  if (!was) {
    // It starts only with the leader in sight and near home. The walk's destination is not the
    // leader's yet: unless the hero already stands by them, it walks there first.
    if (!in.seen || tile_distance(*in.seen, in.home) > in.reach) return out;
    next.known = next.seen = *in.seen;
    out.started = true;
  } else if (old.tag == 1 && in.seen && tile_distance(*in.seen, old.seen) > 3) {
    return end(FollowEnd::Teleported);
  }
  const std::optional<Tile> known = in.seen ? in.seen : in.known;
  if (!known) return end(in.seen_dead ? FollowEnd::Died : FollowEnd::Gone);
  next.known = *known;
  if (in.seen) next.seen = *in.seen;
  if (tile_distance(in.hero, *known) < 3) next.dest = *known;
  next.tag = in.seen ? 1 : 0;
  out.must_walk = tile_distance(in.hero, *known) > in.reach || tile_distance(next.dest, *known) > 2;
  out.state = next;
  return out;
}

}  // namespace orv::helper
