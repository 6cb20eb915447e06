/*
 * Checks the UI text tables from the built-in English rows up to the process-wide table behind tr.
 * Parser and plural cases run on tables made from strings by parsed; the merge cases run
 * build_table, which lays an overlay directory's file and then a user directory's file over the
 * built-in base. Language choice, plural forms and placeholder filling are checked on plain
 * values. Cases that depend on the environment set it through ScopedEnv before asking, since the
 * answer comes from those variables.
 */
#include "i18n/text_table.hpp"

#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using orv::i18n::Placeholder;
using orv::i18n::TextTable;

// The text is copied to the heap and handed over with the table, so its address survives the move
// and any view the parser took into it stays valid as long as the table lives.
TextTable parsed(std::string_view text) {
  TextTable table;
  auto source = std::make_unique<const std::string>(text);
  orv::i18n::parse_table_text(*source, table);
  table.sources.push_back(std::move(source));
  return table;
}

// module.words_in_snake_case, optionally .one or .other
bool is_key(std::string_view key) {
  // The first dot ends the module name; a leading dot or no dot at all is refused.
  auto dot = key.find('.');
  if (dot == 0 || dot == std::string_view::npos) return false;
  std::string_view rest = key.substr(dot + 1);
  // Drops the plural ending before the character check, so "items.days.one" is judged as "days".
  // The strict size comparison leaves a bare ".one" alone, whose dot then fails below.
  for (std::string_view form : {".one", ".other"})
    if (rest.size() > form.size() && rest.substr(rest.size() - form.size()) == form) rest.remove_suffix(form.size());
  if (rest.empty()) return false;
  for (char c : key.substr(0, dot))
    if (!(c == '_' || (c >= 'a' && c <= 'z'))) return false;
  // Digits are allowed here but not in the module name: "helper_ui.golden_member_20" passes.
  for (char c : rest)
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

TEST(BuiltinEnglish, HoldsEveryKeyOnceWithTheTellingRows) {
  std::string_view text = orv::i18n::builtin_english();
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "# Our own UI text, English, the base every language falls back to (docs/i18n.md).");

  // Every non-comment line is one well-formed key, and no key is defined twice.
  std::set<std::string> keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    // The key is what stands before the first " =". A line without one becomes its own key and
    // fails the shape check two lines down.
    std::string key = line.substr(0, line.find(" ="));
    EXPECT_TRUE(is_key(key)) << line;
    // Two shapes pass: "key =" for an empty text, exactly two characters longer than the key, and
    // "key = text".
    EXPECT_TRUE(line.size() == key.size() + 2 || line.compare(key.size(), 3, " = ") == 0) << line;
    EXPECT_TRUE(keys.insert(key).second) << "twice: " << line;
  }
  EXPECT_EQ(keys.size(), 737u);

  // Neither directory is meant to exist, so the table holds the built-in rows alone. Its size must
  // equal the count of the scan above; adding or removing a built-in key means changing both
  // numbers.
  TextTable table = orv::i18n::build_table({"en", "/no/overlay", "/no/user"});
  EXPECT_EQ(table.texts.size(), 737u);
  EXPECT_EQ(orv::i18n::lookup(table, "sidebar.click_a_monster"), "Click a monster");
  EXPECT_EQ(orv::i18n::lookup(table, "sidebar.level_level"), "Level {level}");
  EXPECT_EQ(orv::i18n::lookup(table, "helper_ui.golden_member_20"), "  (Golden Member -20%)");
  EXPECT_EQ(orv::i18n::lookup(table, "hud.lv_lv"), " Lv {lv}");
  EXPECT_EQ(orv::i18n::lookup(table, "menu.the_other_maps_download_while"),
            "The other maps download while you play (about 260 MB).\n"
            "All the music and monster sounds too? About 100 MB more. Options can change it later.");
  EXPECT_EQ(orv::i18n::tr_plural_in(table, "tooltip.jewels_of_wyndrel_count", 1, std::vector<Placeholder>{{"amount", "1"}}),
            "1 Jewel of Wyndrel");
  // The count fills its own placeholder, so no pairs are needed for the 3 to appear.
  EXPECT_EQ(orv::i18n::tr_plural_in(table, "player_info.stall_items", 3, {}), "Showcase (3 items)");
  EXPECT_EQ(orv::i18n::tr_plural_in(table, "items.days", 1, {}), "1 day");
}

TEST(TableText, LinesQuotesAndEscapes) {
  // Each row is one parsing rule. Quotes come off only when they enclose the whole value, an
  // unknown escape such as \q keeps just its letter, and a key must be followed by " =".
  TextTable table = parsed(
      "# comment\n"
      "   indented.key = kept\r\n"
      "quoted = \"  spaces kept  \"\n"
      "ends_quote = a \"b\"\n"
      "open_quote = \"not closed\n"
      "lone_quote = \"\n"
      "escapes = a\\tb\\nc\\\\d\\\"e\\qf\n"
      "trailing = end\\\n"
      "empty =\n"
      "no_spaces=ignored\n"
      "junk line\n"
      "trailing_spaces = text  \n"
      "twice = first\n"
      "twice = second\n"
      "eq.inside = a = b\n");
  auto text = [&](std::string_view key) { return orv::i18n::lookup(table, key); };
  EXPECT_EQ(text("indented.key"), "kept");
  EXPECT_EQ(text("quoted"), "  spaces kept  ");
  EXPECT_EQ(text("ends_quote"), "a \"b\"");
  EXPECT_EQ(text("open_quote"), "\"not closed");
  EXPECT_EQ(text("lone_quote"), "\"");
  EXPECT_EQ(text("escapes"), "a\tb\nc\\d\"eqf");
  EXPECT_EQ(text("trailing"), "end\\");
  // A key defined as empty gives the empty text, not the key.
  EXPECT_EQ(text("empty"), "");
  // Looked up in the map itself, because lookup answers an undefined key with the key and so can't
  // show absence as plainly.
  EXPECT_EQ(table.texts.count("no_spaces=ignored"), 0u);
  EXPECT_EQ(table.texts.count("no_spaces"), 0u);
  EXPECT_EQ(text("trailing_spaces"), "text  ");
  EXPECT_EQ(text("twice"), "second");
  EXPECT_EQ(text("eq.inside"), "a = b");
  EXPECT_EQ(text("not.defined"), "not.defined");
}

TEST(TableText, LanguageFilesMergeOverlayThenUser) {
  orv::test::TempDir tmp;
  orv::test::ScopedEnv env;
  env.unset("ORV_READS").unset("ORV_BUNDLE_DATA");
  // Both files define sidebar.kills, which shows that the user's text wins; sidebar.reset is only
  // in the overlay and must survive the user's file.
  tmp.write("overlay/lang/en.lang", "sidebar.reset = Overlay reset\nsidebar.kills = Overlay kills\nnew.key = New\n");
  tmp.write("user/lang/en.lang", "sidebar.kills = User kills\n");
  // The bytes ff and fe never occur in UTF-8, so the whole file is refused.
  tmp.write("broken/lang/en.lang", "sidebar.reset = \xff\xfe\n");
  tmp.write("capitals/LANG/EN.LANG", "sidebar.reset = Capitals\n");
  TextTable table = orv::i18n::build_table({"en", tmp / "overlay", tmp / "user"});
  EXPECT_EQ(orv::i18n::lookup(table, "sidebar.reset"), "Overlay reset");
  EXPECT_EQ(orv::i18n::lookup(table, "sidebar.kills"), "User kills");
  EXPECT_EQ(orv::i18n::lookup(table, "new.key"), "New");
  EXPECT_EQ(orv::i18n::lookup(table, "sidebar.no_target"), "No target");  // base stays

  // Not UTF-8, missing, or not named lang/en.lang: the base stays.
  TextTable skipped = orv::i18n::build_table({"en", tmp / "broken", tmp / "missing"});
  EXPECT_EQ(orv::i18n::lookup(skipped, "sidebar.reset"), "Reset");
  EXPECT_EQ(orv::i18n::lookup(orv::i18n::build_table({"en", tmp / "capitals", tmp / "missing"}), "sidebar.reset"), "Reset");
}

TEST(Language, CandidatesNormaliseAndOnlyBuiltInLanguagesCount) {
  EXPECT_EQ(orv::i18n::builtin_language(" EN-us "), "en");
  EXPECT_EQ(orv::i18n::builtin_language("en_GB.UTF-8"), "en");
  EXPECT_EQ(orv::i18n::builtin_language("pt_BR"), std::nullopt);
  // A language name must match as a whole: "english" is not taken for "en" by its beginning.
  EXPECT_EQ(orv::i18n::builtin_language("english"), std::nullopt);
  std::optional<std::string> portuguese[] = {"pt_BR", std::nullopt, "de_DE.UTF-8"};
  EXPECT_EQ(orv::i18n::choose_language(portuguese), "en");
  std::optional<std::string> none[] = {std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(orv::i18n::choose_language(none), "en");

  orv::test::ScopedEnv env;
  env.set("LANGUAGE", "fr:en").set("LANG", "de_DE.UTF-8");
  // LANGUAGE is a list parted by colons and goes before LANG; its first entry is returned.
  EXPECT_EQ(orv::i18n::system_language(), "fr");
  // With the variables that rank above LANG gone, its value comes back as written; normalising is
  // left to builtin_language and choose_language.
  env.unset("LANGUAGE").unset("LC_ALL").unset("LC_MESSAGES");
  EXPECT_EQ(orv::i18n::system_language(), "de_DE.UTF-8");
}

TEST(Plural, FormsByLanguage) {
  struct Case {
    std::string_view language;
    std::uint64_t n;
    std::string_view form;
  };
  // Zero is the telling count: "other" in English but "one" in Portuguese. Vietnamese and
  // Indonesian use "other" even for 1, and an unknown language still gets "one" for 1.
  const Case cases[] = {
      {"en", 0, "other"}, {"en", 1, "one"},   {"en", 2, "other"}, {"pt", 0, "one"},  {"pt", 1, "one"},
      {"pt", 2, "other"}, {"vi", 1, "other"}, {"id", 1, "other"}, {"xx", 1, "one"},
  };
  for (const auto& c : cases) EXPECT_EQ(orv::i18n::plural_form(c.language, c.n), c.form) << c.language << c.n;
}

TEST(Plural, OtherStandsInAndTheCountComesFirst) {
  TextTable table = parsed("apples.other = {n} apples of {who}\nonly.one.one = {n} thing\n");
  // The pair for n is a decoy: the count passed to tr_plural_in must win over 99.
  std::vector<Placeholder> pairs{{"who", "Ann"}, {"n", 99}};
  EXPECT_EQ(orv::i18n::tr_plural_in(table, "apples", 1, pairs), "1 apples of Ann");  // .one missing
  EXPECT_EQ(orv::i18n::tr_plural_in(table, "apples", 3, pairs), "3 apples of Ann");
  // A missing .other is not replaced by .one, though the reverse replacement works above.
  EXPECT_EQ(orv::i18n::tr_plural_in(table, "only.one", 2, {}), "only.one");  // neither form: the key
  EXPECT_EQ(orv::i18n::tr_plural_in(table, "only.one", 1, {}), "1 thing");
}

TEST(FillPlaceholders, BracesAndMissingValues) {
  // The name a stands twice and the first value, 5, is used. The value of v looks like a
  // placeholder but must come out as it is, so filled text is not scanned again.
  std::vector<Placeholder> a5{{"a", 5}, {"a", 6}, {"v", "{a}"}};
  struct Case {
    std::string_view text;
    std::string_view filled;
  };
  // Read from left to right: "{{{a}}}" is an escaped brace, then {a}, then an escaped brace,
  // giving "{5}". Unknown names and unclosed braces stay as written.
  const Case cases[] = {
      {"{{a}}", "{a}"},    {"{a}", "5"},        {"x{b}y", "x{b}y"}, {"{", "{"},       {"}", "}"},
      {"a{b", "a{b"},      {"{a {{", "{a {"},   {"}}", "}"},        {"{}", "{}"},     {"{v}", "{a}"},
      {"{a}{a}", "55"},    {"no braces", "no braces"},            {"{{{a}}}", "{5}"},
  };
  for (const auto& c : cases) EXPECT_EQ(orv::i18n::fill_placeholders(c.text, a5), c.filled) << c.text;
}

TEST(ProcessTable, TrGivesBuiltInTextsAndUndefinedKeysThemselves) {
  orv::test::TempDir tmp;
  orv::test::ScopedEnv env;
  // The other tests here work on tables of their own, so this sets the variables before the first
  // use of the process table. The data directories lie in the temporary directory, where no
  // language files were written.
  env.set("ORV_LANG", "pt_BR").set("XDG_DATA_HOME", tmp.path().string()).set("ORV_OVERLAY", (tmp / "o").string());
  env.unset("ORV_READS").unset("ORV_BUNDLE_DATA");
  EXPECT_EQ(orv::i18n::tr("sidebar.click_a_monster"), "Click a monster");
  std::string_view missing;
  {
    // The key dies with this block, so the view returned by tr must not point into it.
    std::string key = "no.such.key.in.any.table";
    missing = orv::i18n::tr(key);
  }
  EXPECT_EQ(missing, "no.such.key.in.any.table");  // still valid after the caller's text is gone
  // ORV_LANG asks for pt_BR, which is not built in, so English is used.
  EXPECT_EQ(orv::i18n::text_table().language, "en");
  EXPECT_EQ(orv::i18n::tr_plural("items.days", 30), "30 days");
}

}  // namespace
