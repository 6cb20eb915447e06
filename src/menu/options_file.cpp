/*
 * Turns the one line of "options.txt" into StoredOptions and back. Numbers are known by their
 * place in the line, words such as "nomana" by their spelling wherever they stand. read_options
 * gives each absent value a default and then lets the start-up switches override the file.
 * format_options must write the numbers in the order read_options counts them, so a new number
 * belongs after the last one.
 */
#include "menu/options_file.hpp"

#include "shell/switches.hpp"
#include "shell/text.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace orv::menu {
namespace {

constexpr std::size_t kMaxUnknownWords = 4;
constexpr std::size_t kMaxWordShown = 24;

bool has_word(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// What a log line may show of a word from the user's file: printable ASCII, cut short.
std::string shown_word(std::string_view word) {
  // Each byte outside the range becomes one "?", so a control character cannot break up the log
  // line. A word of 30 characters shows 24 and "...".
  std::string out;
  for (char c : word.substr(0, kMaxWordShown)) out.push_back(c >= 0x21 && c <= 0x7E ? c : '?');
  if (word.size() > kMaxWordShown) out += "...";
  return out;
}

// "tab2" gives 2, while "tabx" and "tab300" give none and count as unknown words.
std::optional<std::uint8_t> tab_of(std::string_view word) {
  if (!word.starts_with("tab")) return std::nullopt;
  return parse_u8(word.substr(3));
}

// A version word counts only at the start; "v3" further on is reported as unknown.
bool known_word(std::string_view word, bool first) {
  if (first && (word == "v2" || word == "v3" || word == "v4")) return true;
  return word == "nomana" || word == "nostats" || word == "padphone" || word == "paddesktop" || tab_of(word);
}

// These are the codes of the file, where 2 stands for "not chosen", hence 3 for upright. An
// unknown word gives none and leaves the file's choice in force.
std::optional<std::uint8_t> chat_code_of_env(const std::optional<std::string>& word) {
  if (!word) return std::nullopt;
  if (*word == "panel") return 0;
  if (*word == "split") return 1;
  if (*word == "upright") return 3;
  return std::nullopt;
}

// The chat layout code the file keeps for (split, upright); none when neither was chosen.
std::optional<std::uint8_t> chat_code(std::uint8_t split, std::uint8_t upright) {
  // A chosen split decides alone, whatever upright holds. Upright is asked only after that.
  if (split == 1) return 1;
  if (split == 0) return upright == 1 ? 3 : 0;
  if (upright == 0) return 0;
  if (upright == 1) return 3;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> parse_u8(std::string_view text) { return shell::parse_unsigned<std::uint8_t>(text); }

OptionEnv read_option_env() {
  OptionEnv e;
  e.sound = shell::switch_present("ORV_SOUND");
  e.test_run = shell::switch_present("ORV_USER") || shell::switch_present("ORV_OFFSCREEN");
  e.save_in_test = shell::switch_present("ORV_SAVE_OPTIONS");
  e.vanilla = shell::switch_present("ORV_VANILLA");
  e.wheel_zoom = shell::switch_present("ORV_WHEEL_ZOOM");
  e.tap_inspects = shell::switch_present("ORV_TAP_INSPECTS");
  e.no_drink_mana = shell::switch_present("ORV_NO_DRINK_MANA");
  e.phone = shell::switch_present("ORV_PHONE");
  // These five are kept as text because their content decides, not just their presence.
  e.stats = shell::env_text("ORV_STATS");
  e.fps_cap = shell::env_text("ORV_FPS_CAP");
  e.scale = shell::env_text("ORV_SCALE");
  e.chat_layout = shell::env_text("ORV_CHAT_LAYOUT");
  e.pad_layout = shell::env_text("ORV_PAD_LAYOUT");
  return e;
}

std::uint8_t pad_layout_choice(std::string_view text, const std::optional<std::string>& env_word) {
  // A word other than these three falls through to the file's own token.
  if (env_word) {
    if (*env_word == "tablet") return 0;
    if (*env_word == "phone") return 1;
    if (*env_word == "desktop") return 2;
  }
  const auto words = shell::white_space_words(text);
  if (has_word(words, "padphone")) return 1;
  if (has_word(words, "paddesktop")) return 2;
  return 0;
}

ReadOptions read_options(std::string_view text, const OptionEnv& env) {
  ReadOptions out;
  StoredOptions& o = out.options;
  const auto words = shell::white_space_words(text);
  std::vector<std::uint8_t> numbers;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Numbers are collected apart from the words, so a known word between them shifts nothing: in
    // "v4 1 nomana 50" the 50 is still number 1, the effects volume.
    if (auto n = parse_u8(words[i])) numbers.push_back(*n);
    else if (!known_word(words[i], i == 0) && out.unknown_words.size() < kMaxUnknownWords)
      out.unknown_words.push_back(shown_word(words[i]));
  }
  const auto number = [&](std::size_t i) -> std::optional<std::uint8_t> {
    return i < numbers.size() ? std::optional(numbers[i]) : std::nullopt;
  };
  // The second argument is the value for a line too short to hold that number.
  const auto flag = [&](std::size_t i, bool missing) { return number(i) ? *number(i) != 0 : missing; };
  const bool versioned = !words.empty() && (words[0] == "v2" || words[0] == "v3" || words[0] == "v4");

  // The volume for a missing number: silent unless ORV_SOUND is set.
  const std::uint8_t quiet = env.sound ? 50 : 0;
  const auto volume = [&](std::size_t i, std::uint8_t missing) {
    return number(i) ? std::min<std::uint8_t>(*number(i), 100) : missing;
  };
  // A line without a version word holds volumes in steps of ten: 7 becomes 70, and 12 is cut to 10
  // and becomes 100.
  const auto tenths = [&](std::size_t i) {
    return number(i) ? static_cast<std::uint8_t>(std::min<std::uint8_t>(*number(i), 10) * 10) : quiet;
  };
  if (versioned) {
    o.effects_volume = volume(1, quiet);
    o.music_volume = volume(2, quiet);
    o.master_volume = volume(8, 100);
    o.area_volume = volume(9, quiet);
  } else {
    // The unversioned line has one number for both effects and area sounds, and none for the
    // master volume.
    o.effects_volume = o.area_volume = tenths(1);
    o.music_volume = tenths(2);
    o.master_volume = 100;
  }
  // ORV_SOUND or a test run overrides stored volumes too: 50 with the switch, 0 in a test run
  // without it. The master volume stays as read.
  if (env.sound || env.test_run) o.effects_volume = o.music_volume = o.area_volume = quiet;

  o.automatic_attack = flag(0, true);
  o.whisper_sound = flag(3, false);
  // ORV_VANILLA can only turn the effects off, and ORV_WHEEL_ZOOM can only turn the zoom on.
  o.enhanced_effects = flag(4, true) && !env.vanilla;
  o.wheel_zoom = flag(5, true) || env.wheel_zoom;
  // Number 6 is used only in a line that starts with "v4 "; in any other, only the switch turns
  // this on.
  o.tap_inspects = (text.starts_with("v4 ") && flag(6, false)) || env.tap_inspects;
  o.names_always = flag(7, true);
  o.keep_awake = flag(10, true) && !env.test_run;

  // A stored 0 reads as the default; only the switch can ask for no cap.
  const std::optional<std::uint8_t> stored_cap = number(11);
  o.frame_rate_cap = stored_cap && *stored_cap != 0 ? *stored_cap : (env.phone ? 30 : 60);
  if (env.fps_cap)
    if (auto cap = parse_u8(*env.fps_cap)) o.frame_rate_cap = *cap;
  int scale = number(12).value_or(env.phone ? 75 : 100);
  if (env.scale)
    if (auto v = parse_u8(*env.scale)) scale = *v;
  // A scale of 10 becomes 25 and one of 200 becomes 100, whether it came from the file or the
  // switch.
  o.resolution_3d = static_cast<std::uint8_t>(std::clamp(scale, 25, 100));

  std::optional<std::uint8_t> code = number(13);
  if (auto forced = chat_code_of_env(env.chat_layout)) code = forced;
  // Codes 0, 1 and 3 each set both bytes, so chat_code gives the same code back for them.
  if (!code) o.chat_split = 2, o.chat_upright = 2;
  else if (*code == 0) o.chat_split = 0, o.chat_upright = 0;
  else if (*code == 1) o.chat_split = 1, o.chat_upright = 0;
  else if (*code == 2) o.chat_split = 2, o.chat_upright = 2;
  else if (*code == 3) o.chat_split = 0, o.chat_upright = 1;
  else o.chat_split = 2, o.chat_upright = 0;
  // A stored 1 holds only on the phone form; elsewhere it reads as 0. An absent number stays "not
  // chosen".
  if (auto w = number(14)) o.window_optimized = (*w != 0 && env.phone) ? 1 : 0;
  else o.window_optimized = 2;

  o.drink_mana = !has_word(words, "nomana") && !env.no_drink_mana;
  o.usage_stats = !has_word(words, "nostats");
  // ORV_STATS wins both ways: "0" turns the statistics off, and any other text turns them on even
  // if the file says "nostats".
  if (env.stats) o.usage_stats = *env.stats != "0";
  o.pad_layout = pad_layout_choice(text, env.pad_layout);
  o.options_tab = 0;
  if (!env.phone)
    for (std::string_view w : words)
      if (auto tab = tab_of(w)) {
        // The first tab word decides, and "tab9" is cut to 2.
        o.options_tab = std::min<std::uint8_t>(*tab, 2);
        break;
      }
  return out;
}

// Untouched defaults give "v4 1 0 0 0 1 1 0 1 100 0 1 60 100" and a line feed. The trailing words
// are written only for values that differ from the defaults.
std::string format_options(const StoredOptions& o, bool phone) {
  const auto b = [](bool v) { return v ? 1 : 0; };
  std::string line = fmt::format("v4 {} {} {} {} {} {} {} {} {} {} {} {} {}", b(o.automatic_attack), o.effects_volume,
                                 o.music_volume, b(o.whisper_sound), b(o.enhanced_effects), b(o.wheel_zoom),
                                 b(o.tap_inspects), b(o.names_always), o.master_volume, o.area_volume, b(o.keep_awake),
                                 o.frame_rate_cap, o.resolution_3d);
  const auto code = chat_code(o.chat_split, o.chat_upright);
  // The window number is known by its place after the chat code. With no chat choice and a window
  // value of 1 the line must carry "2 1", or the 1 would be read as the chat code.
  if (code) line += fmt::format(" {}", *code);
  else if (o.window_optimized != 2) line += " 2";
  if (o.window_optimized != 2) line += fmt::format(" {}", o.window_optimized);
  if (!o.drink_mana) line += " nomana";
  if (!phone && std::min<std::uint8_t>(o.options_tab, 2) > 0) line += fmt::format(" tab{}", std::min<std::uint8_t>(o.options_tab, 2));
  if (!o.usage_stats) line += " nostats";
  if (o.pad_layout == 1) line += " padphone";
  else if (o.pad_layout >= 2) line += " paddesktop";
  line += '\n';
  return line;
}

}  // namespace orv::menu
