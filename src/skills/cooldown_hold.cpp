// ORV_COOLDOWN, a test hook: a skill's cooldown held at a fixed share, so that a picture of the
// bar shows its shade at a known height however long the run takes to get there.
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/debug_form.hpp"
#include "engine/log/log.hpp"
#include "shell/switches.hpp"
#include "skills/bar_view.hpp"

#include <charconv>
#include <string>

namespace orv::skills {

// Splits at the first colon: "12:0.5" gives skill 12 at share 0.5.
std::optional<CooldownHold> parse_cooldown_hold(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  const std::size_t colon = value->find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view skill_text = value->substr(0, colon), share_text = value->substr(colon + 1);
  CooldownHold hold;
  const auto [skill_end, skill_error] = std::from_chars(skill_text.data(), skill_text.data() + skill_text.size(), hold.skill);
  const auto [share_end, share_error] = std::from_chars(share_text.data(), share_text.data() + share_text.size(), hold.share);
  // Both numbers must use up their whole text, so "12:" and "12:0.5x" are refused. The range is
  // written as a negated test so that NaN fails it too; 0 is out and 1 is in.
  if (skill_error != std::errc{} || skill_end != skill_text.data() + skill_text.size() || share_error != std::errc{} ||
      share_end != share_text.data() + share_text.size() || !(hold.share > 0.0f && hold.share <= 1.0f))
    return std::nullopt;
  return hold;
}

std::optional<CooldownHold> cooldown_hold_switch() {
  const std::optional<std::string> text = shell::env_text("ORV_COOLDOWN");
  if (!text) return std::nullopt;
  const auto hold = parse_cooldown_hold(*text);
  // An unset variable is passed over silently; only text that does not parse is worth a warning.
  if (!hold) ORV_LOG(warn, "orv_client::skills", "skills: ORV_COOLDOWN {} is not SKILL:SHARE; ignored", engine::debug_form(*text));
  return hold;
}

void hold_cooldown(engine::World& world, const CooldownHold& hold) {
  const SkillTable* table = world.get_resource<SkillTable>();
  Skills* skills = world.get_resource_mut<Skills>();
  const auto* time = world.get_resource<engine::Time>();
  if (!table || !skills || !time || hold.skill >= table->records.size()) return;
  const double delay = static_cast<double>(table->records[hold.skill].delay_ms) / 1000.0;
  // The end is set anew from the present time, so the caller must repeat this for the share to
  // stand still. A delay of 4000 ms at share 0.5 always ends 2 seconds from now. Skills outside
  // the table were turned away above.
  skills->cooldowns[hold.skill] = time->elapsed_secs_f64 + static_cast<double>(hold.share) * delay;
}

}  // namespace orv::skills
