// The chat macros: defining them from the chat line, the macro.txt file (read defensively,
// written in one step and readable by the owner only), Alt and a digit sending at most once every
// 4 seconds, and the wait bar.
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_panel.hpp"
#include "chat/macros.hpp"
#include "chat/slash_commands.hpp"
#include "chat_rig.hpp"
#include "chat_texts.hpp"
#include "engine/ui/node.hpp"
#include "support/log_capture.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace orv;
namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct MacroRig : testing::Test {
  chat_test::ChatRig rig;
  fs::path dir = fs::path(testing::TempDir()) / ("orv-macros-" + std::to_string(::getpid()));
  fs::path file = dir / "macro.txt";
  static void SetUpTestSuite() { chat_test::provide_chat_texts(); }
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    rig.w.add_message<audio::Sfx>();
    rig.w.insert_resource(chat::MacroFile{file});
  }
  void TearDown() override { fs::remove_all(dir); }
  void say(const std::string& text) {
    rig.w.write(chat::Said{text, std::nullopt});
    rig.run(chat::said_line_interpreter);
  }
  const chat::Macros& macros() { return rig.w.resource<chat::Macros>(); }
  engine::ButtonInput<engine::KeyCode>& keys() { return rig.w.resource_mut<engine::ButtonInput<engine::KeyCode>>(); }
};

TEST_F(MacroRig, DefinitionsFromTheChatLineAreStoredAndSaved) {
  say("/3 hello");
  say("/0 bye");
  say("/4hello");  // the character after the digit always goes
  say("/5");
  EXPECT_EQ(macros().texts[2], "hello");
  EXPECT_EQ(macros().texts[9], "bye");
  EXPECT_EQ(macros().texts[3], "ello");
  EXPECT_EQ(macros().texts[4], "");
  EXPECT_EQ(read_all(file), "\n\nhello\nello\n\n\n\n\n\nbye");
  EXPECT_EQ(::access(file.c_str(), F_OK), 0);
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(rig.messages<audio::Sfx>().size(), 4u);
  EXPECT_TRUE(rig.sent().empty());
}

TEST_F(MacroRig, ASocialCommandIsNoMacroAndGoesToTheServer) {
  say("/2 /party");
  EXPECT_EQ(macros().texts[1], "");
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(chat_test::bytes_of(sent[0]).substr(13), std::string("/2 /party") + '\0');
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(MacroRig, TheFileIsReadDefensively) {
  std::ofstream(file, std::ios::binary) << "one\r\ntwo\nthree";
  chat::Macros m = chat::load_macros(file);
  EXPECT_EQ(m.texts[0], "one");
  EXPECT_EQ(m.texts[1], "two");
  EXPECT_EQ(m.texts[2], "three");
  for (std::size_t i = 3; i < 10; ++i) EXPECT_EQ(m.texts[i], "") << i;
  ASSERT_TRUE(chat::save_macros(m, file));
  EXPECT_EQ(read_all(file), "one\ntwo\nthree\n\n\n\n\n\n\n");  // ten lines joined by nine line feeds

  std::ofstream(file, std::ios::binary) << std::string(80, 'x') << "\n\xFF\xFEoops";
  m = chat::load_macros(file);
  EXPECT_EQ(m.texts[0], std::string(60, 'x'));  // no macro longer than a chat line
  EXPECT_EQ(m.texts[1], "\xEF\xBF\xBD\xEF\xBF\xBDoops");

  // A carriage return left at a macro's end (the file's last line, or one cut at 60 bytes) would
  // read back as a line end's: none is kept, so what is saved reads back the same.
  std::ofstream(file, std::ios::binary) << std::string(59, 'y') << "\rzz\nlast\r\r";
  m = chat::load_macros(file);
  EXPECT_EQ(m.texts[0], std::string(59, 'y'));
  EXPECT_EQ(m.texts[1], "last");
  ASSERT_TRUE(chat::save_macros(m, file));
  EXPECT_EQ(chat::load_macros(file).texts, m.texts);

  // A file too large to read is the player's still: kept aside whole, and the next save starts a
  // new file beside it.
  const std::string oversized(chat::kMacroFileCap + 1, 'a');
  std::ofstream(file, std::ios::binary) << oversized;
  orv::test::LogCapture capture;
  m = chat::load_macros(file);
  EXPECT_EQ(m.texts[0], "");
  EXPECT_EQ(capture.count("chat: macro.txt not read"), 1);
  fs::path aside = file;
  aside += ".unreadable";
  EXPECT_EQ(read_all(aside), oversized);
  m.texts[0] = "new";
  ASSERT_TRUE(chat::save_macros(m, file));
  EXPECT_EQ(chat::load_macros(file).texts[0], "new");
  EXPECT_EQ(read_all(aside), oversized);
  EXPECT_EQ(chat::load_macros(dir / "absent.txt").texts[0], "");
}

TEST_F(MacroRig, AnUnwritableFileKeepsTheMacroForTheRun) {
  fs::create_directories(file);  // a folder where the file should be
  orv::test::LogCapture capture;
  say("/1 still here");
  EXPECT_EQ(macros().texts[0], "still here");
  EXPECT_EQ(capture.count("chat: macro.txt not saved: "), 1);
}

TEST_F(MacroRig, AltAndADigitSendAtMostOnceEveryFourSeconds) {
  rig.w.resource_mut<chat::Macros>().texts[0] = "first";
  rig.w.resource_mut<chat::Macros>().texts[1] = "second";
  keys().press(engine::KeyCode::AltLeft);
  keys().press(engine::KeyCode::Digit1);
  keys().press(engine::KeyCode::Digit2);
  rig.at(1.0f);  // the run's first macro is never held back
  rig.run(chat::macro_keys);
  rig.at(4.9f);
  rig.run(chat::macro_keys);
  rig.at(5.0f);
  rig.run(chat::macro_keys);
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(chat_test::bytes_of(sent[0]).substr(13), std::string("first") + '\0');
  EXPECT_EQ(chat_test::bytes_of(sent[1]).substr(13), std::string("first") + '\0');

  rig.at(20.0f);
  rig.w.resource_mut<canvas::Typing>().chat_typing = true;
  rig.run(chat::macro_keys);
  rig.w.resource_mut<canvas::Typing>().chat_typing = false;
  world::TerrainMap castle;
  castle.record.map = 20;
  rig.w.insert_resource(castle);
  rig.run(chat::macro_keys);
  keys().release(engine::KeyCode::Digit1);
  keys().release(engine::KeyCode::Digit2);
  keys().press(engine::KeyCode::Digit3);  // an empty slot
  rig.w.remove_resource<world::TerrainMap>();
  rig.run(chat::macro_keys);
  EXPECT_TRUE(rig.sent().empty());
  EXPECT_EQ(macros().last_sent, 5.0f);
}

TEST_F(MacroRig, AMacroTakesTheStatRewriteAndThePostGates) {
  rig.w.resource_mut<chat::Macros>().texts[0] = "/str 5";
  rig.w.resource_mut<chat::Macros>().texts[1] = "/post hi";
  rig.stats().level = 3;
  keys().press(engine::KeyCode::AltRight);
  keys().press(engine::KeyCode::Digit1);
  rig.run(chat::macro_keys);
  keys().release(engine::KeyCode::Digit1);
  keys().press(engine::KeyCode::Digit2);
  rig.at(10.0f);
  rig.run(chat::macro_keys);
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(chat_test::bytes_of(sent[0]).substr(13), std::string("/add str 5") + '\0');
  EXPECT_EQ(rig.log().notice_ring.back().text, "Global chat opens at level 10.");
  EXPECT_EQ(macros().last_sent, 10.0f);  // the wait starts though the post was refused
}

TEST_F(MacroRig, TheWaitBarShrinksOverFourSeconds) {
  chat::spawn_chat_panel(rig.w);
  const auto fill = [&] {
    for (auto [e, part, rect] : rig.w.query<const chat::MacroPart, const canvas::Virt>())
      if (part.kind == 1) return std::pair{rect, rig.w.get<engine::Node>(e)->display};
    return std::pair{canvas::Virt{}, engine::Display::Flex};
  };
  rig.run(chat::macro_keys);
  EXPECT_EQ(fill().second, engine::Display::None);  // nothing sent yet
  rig.w.resource_mut<chat::Macros>().last_sent = 1.0f;
  rig.at(1.0f);
  rig.run(chat::macro_keys);
  EXPECT_FLOAT_EQ(fill().first.width(), 50.0f);
  rig.at(3.0f);
  rig.run(chat::macro_keys);
  EXPECT_FLOAT_EQ(fill().first.width(), 25.0f);
  EXPECT_EQ(fill().second, engine::Display::Flex);
  rig.at(5.0f);
  rig.run(chat::macro_keys);
  EXPECT_EQ(fill().second, engine::Display::None);
}

TEST(MacroKeys, SlotsAndTheirDigits) {
  EXPECT_EQ(chat::macro_key(0), engine::KeyCode::Digit1);
  EXPECT_EQ(chat::macro_key(8), engine::KeyCode::Digit9);
  EXPECT_EQ(chat::macro_key(9), engine::KeyCode::Digit0);
  engine::ButtonInput<engine::KeyCode> keys;
  keys.press(engine::KeyCode::Numpad1);  // the keypad is not the digit row
  std::array<std::string, chat::kMacroCount> texts{"a"};
  EXPECT_FALSE(chat::held_macro_slot(0, 10, keys, texts));
  keys.press(engine::KeyCode::Digit1);
  EXPECT_EQ(chat::held_macro_slot(0, 10, keys, texts), 0u);
}

}  // namespace
