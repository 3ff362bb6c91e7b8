// The TOLM_* settings: each value read once, the values each setting allows (in
// lower or upper case), and a refusal with status 4 naming them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "device/screen/display.h"
#include "device/system/settings.h"
#include "support/ending.h"
#include "tests/support/setting.h"

namespace {

struct refusalcase {
  const char* name;
  const char* value;
  const char* line;  // the whole report
};

TEST(Settings, UnknownValuesAreRefusedNamingTheValuesAllowed) {
  const refusalcase cases[] = {
      {"TOLM_VIDEO", "garbage", "TOLM_VIDEO must be none (headless) or not set (a window)"},
      {"TOLM_VIDEO", "sdl", "TOLM_VIDEO must be none (headless) or not set (a window)"},
      {"TOLM_VIDEO", "None", "TOLM_VIDEO must be none (headless) or not set (a window)"},
      {"TOLM_VIDEO", " none", "TOLM_VIDEO must be none (headless) or not set (a window)"},
      {"TOLM_ADAPTER", "garbage", "TOLM_ADAPTER must be cga, ega or vga (the default)"},
      {"TOLM_ADAPTER", "svga", "TOLM_ADAPTER must be cga, ega or vga (the default)"},
      {"TOLM_ADAPTER", "Ega", "TOLM_ADAPTER must be cga, ega or vga (the default)"},
      {"TOLM_AUDIO", "garbage", "TOLM_AUDIO must be none (no sound) or sdl (sound even when headless)"},
      {"TOLM_AUDIO", "pulse", "TOLM_AUDIO must be none (no sound) or sdl (sound even when headless)"},
      {"TOLM_LANG", "english", "TOLM_LANG must be ru (Russian, the default) or en (English)"},
      {"TOLM_LANG", "En", "TOLM_LANG must be ru (Russian, the default) or en (English)"},
      {"TOLM_LANG", "de", "TOLM_LANG must be ru (Russian, the default) or en (English)"},
      {"TOLM_FPS", "fast", "TOLM_FPS must be a number of frames a second, 0 for no limit"},
      {"TOLM_FPS", "-1", "TOLM_FPS must be a number of frames a second, 0 for no limit"},
      {"TOLM_FPS", "10001", "TOLM_FPS must be a number of frames a second, 0 for no limit"},
      // Blanks at either end refused alike, as every other setting's are.
      {"TOLM_FPS", " 5", "TOLM_FPS must be a number of frames a second, 0 for no limit"},
      {"TOLM_FPS", "5 ", "TOLM_FPS must be a number of frames a second, 0 for no limit"},
      {"TOLM_FPS", "\t5", "TOLM_FPS must be a number of frames a second, 0 for no limit"},
      {"TOLM_FPS", "+5", "TOLM_FPS must be a number of frames a second, 0 for no limit"},
  };
  for (const auto& c : cases) {
    setting s(c.name, c.value);
    programended e = ending([] { settings(); });
    EXPECT_EQ(e.status, 4) << c.name << "=" << c.value;
    EXPECT_EQ(e.report, c.line) << c.name << "=" << c.value;
  }
}

TEST(Settings, AllowedValuesInEitherCase) {
  {
    setting s("TOLM_VIDEO", "NONE");
    EXPECT_TRUE(settings().headless);
  }
  {
    setting s("TOLM_VIDEO", "");
    EXPECT_FALSE(settings().headless);
  }
  const struct {
    const char* value;
    adapter a;
  } adapters[] = {{"cga", adapter::cga}, {"EGA", adapter::ega}, {"vga", adapter::vga}, {"", adapter::vga}};
  for (const auto& c : adapters) {
    setting s("TOLM_ADAPTER", c.value);
    EXPECT_EQ(currentadapter(), c.a) << c.value;
  }
  const struct {
    const char* value;
    runsettings::audiochoice audio;
  } audios[] = {{"none", runsettings::none}, {"SDL", runsettings::sdl}, {"", runsettings::automatic}};
  for (const auto& c : audios) {
    setting s("TOLM_AUDIO", c.value);
    EXPECT_EQ(settings().audio, c.audio) << c.value;
  }
  const struct {
    const char* value;
    runsettings::languagechoice language;
  } languages[] = {{"ru", runsettings::russian}, {"EN", runsettings::english}, {"en", runsettings::english},
                   {"RU", runsettings::russian}, {"", runsettings::russian}};
  for (const auto& c : languages) {
    setting s("TOLM_LANG", c.value);
    EXPECT_EQ(settings().language, c.language) << c.value;
  }
  {
    setting s("TOLM_FPS", "10000");
    EXPECT_EQ(settings().pace, 10000);
  }
}

// A recording's folder is looked at as the shots folder is: refused at start,
// naming what is wrong with it, not when the recording is to be written.
TEST(Settings, ARecordingFolderThatTakesNoFilesIsRefused) {
  char tmpl[] = "/tmp/recsetXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string file = dir + "/plain";
  std::fclose(std::fopen(file.c_str(), "w"));
  struct Row { std::string value, says; };  // says: "" when taken
  const Row rows[] = {
      {dir + "/r.gif", ""},
      {"r.gif", ""},
      {dir + "/missing/r.gif", dir + "/missing: No such file or directory"},
      {file + "/r.gif", file + " is not a folder"},
  };
  for (const Row& r : rows) {
    setting s("TOLM_RECORD", r.value.c_str());
    if (r.says.empty()) {
      EXPECT_EQ(settings().record, r.value);
      continue;
    }
    programended e = ending([] { settings(); });
    EXPECT_EQ(e.status, 4) << r.value;
    EXPECT_EQ(e.report, "TOLM_RECORD must be a file in a folder to write in: " + r.says);
  }
  std::filesystem::remove_all(dir);
}

// The command line reads the refusal to name its own option: the settings
// then leave the telling to it and no longer end the program themselves.
TEST(Settings, ARefusalReadAsSuchIsNotToldAgain) {
  {
    setting s("TOLM_FPS", "fast");
    EXPECT_EQ(settingsrefusal(), "TOLM_FPS must be a number of frames a second, 0 for no limit");
    programended e = ending([] { settings(); });
    EXPECT_EQ(e.status, -1);
    EXPECT_EQ(settings().pace, -1);  // the refused value at its default
  }
  setting s("TOLM_FPS", "12");
  EXPECT_EQ(settingsrefusal(), "");
  EXPECT_EQ(settings().pace, 12);
}

TEST(Settings, ReadOnceUntilReloaded) {
  setting s("TOLM_TEXTLOG", "/first");
  EXPECT_EQ(settings().textlog, "/first");
  setenv("TOLM_TEXTLOG", "/second", 1);
  EXPECT_EQ(settings().textlog, "/first");
  settingsreload();
  EXPECT_EQ(settings().textlog, "/second");
}

// The shots folder is looked at as the settings are read: one that is missing
// or not a folder is refused, naming it, and no end snapshot is tried there.
TEST(Settings, AShotsFolderThatTakesNoShotsIsRefused) {
  char tmpl[] = "/tmp/settingsXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string file = dir + "/file";
  std::fclose(std::fopen(file.c_str(), "w"));
  struct Row { std::string value, says; };  // says: "" when taken
  const Row rows[] = {
      {"", ""},
      {dir, ""},
      {dir + "/", ""},
      {file, file + " is not a folder"},
      {dir + "/missing", dir + "/missing: No such file or directory"},
      {file + "/x", file + "/x: Not a directory"},
  };
  for (const Row& r : rows) {
    setting s("TOLM_SHOTS", r.value.c_str());
    if (r.says.empty()) {
      EXPECT_TRUE(settings().shotsok) << r.value;
      continue;
    }
    programended e = ending([] { settings(); });
    EXPECT_EQ(e.status, 4) << r.value;
    EXPECT_EQ(e.report, "TOLM_SHOTS must be a folder to write shots in: " + r.says);
    EXPECT_FALSE(settings().shotsok);
  }
  std::remove(file.c_str());
  rmdir(dir.c_str());
}

TEST(Settings, AnEmptyKeyScriptIsAScript) {
  {
    setting s("TOLM_KEYS", "");
    EXPECT_TRUE(settings().keysgiven);
  }
  unsetenv("TOLM_KEYS");
  settingsreload();
  EXPECT_FALSE(settings().keysgiven);
}

}  // namespace
