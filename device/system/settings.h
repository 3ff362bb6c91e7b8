// The settings of a run: the TOLM_* environment variables, read once, when a
// service first asks (the program's start), and answered from here ever after.
// A value outside its set is refused: exitcannotstart and one line naming the values
// allowed. A value may be written in lower or in upper case ("none", "NONE").
// A TOLM_SHOTS folder that is missing, not a folder or not writable is refused
// too, naming it.
#pragma once
#include <string>

struct runsettings {
  bool headless = false;         // TOLM_VIDEO=none: no window, no audio device
  int pace = -1;                 // TOLM_FPS: drawn states a second, 0..10000 (0 none); -1 unset
  bool keysgiven = false;        // TOLM_KEYS is set (even empty)
  std::string keys;              // the key script
  std::string shots;             // TOLM_SHOTS: folder of shots ("" the current one)
  bool shotsok = true;           // false: TOLM_SHOTS is refused, and no end snapshot is tried
  std::string textlog;           // TOLM_TEXTLOG: the text log ("" none)
  std::string record;            // TOLM_RECORD: the whole run as an animated GIF ("" none)
  std::string adapter = "vga";   // TOLM_ADAPTER: "cga", "ega" or "vga"
  enum audiochoice { automatic, none, sdl } audio = automatic;  // TOLM_AUDIO
  // TOLM_LANG: "ru" (the default) or "en", the language of every text shown; its
  // value is the column of the texts' tables.
  enum languagechoice { russian, english } language = russian;
  static constexpr int languagecount = 2;
};

const runsettings& settings();

// The refusal of the settings ("" none), read as settings() reads them but
// without ending the program: the caller tells it, settings() no longer does.
const std::string& settingsrefusal();
// Two outputs of a run that are one file (the same device and inode, or the same
// resolved path) are refused as the settings are read, exitcannotstart, the line
// naming both: the text log, the recording and the end snapshot among
// themselves, and the files of the check registered (the key script's shots).
// outputclash: file, named by what, against those of s: "" or the line.
std::string outputclash(const runsettings& s, const std::string& what, const std::string& file);
// A check of a service run as the settings are read: "" or its refusal. A
// refused run writes none of its outputs at its end.
void settingscheck(std::string (*check)(const runsettings&));

// Tests: read the environment anew after changing it.
void settingsreload();
