// The command line. minsurf takes GNU-style options (`--name value`,
// `--name=value`, `--` ends them), each the command-line form of a setting:
// the option sets its TOLM_* variable, which wins over the one in the
// environment, and the value goes through the setting's own checks. Two are
// options only: --fullscreen and --mute. --help and --version answer and end
// with status 0; an unknown option, a missing or a refused value ends with
// status 4 and one line naming the option and pointing to --help. With no
// arguments nothing is read and nothing changes.
#pragma once
#include <string>

struct commandline {
  bool fullscreen = false;  // the window opens fullscreen
  bool mute = false;        // the sound starts off, as after Ctrl+F8
};

void programoptions(int argc, char** argv);
const commandline& programcommandline();

// How a refusal names a setting: the option that gave it ("--textlog"), else
// the variable ("TOLM_TEXTLOG").
std::string settingname(const char* variable);

// The other programs: --help prints the usage, --version the version, both
// ending with status 0. Their other arguments are the caller's when it takes
// any (operands); else any other is refused with status 4. The usage's second
// word names the program ("usage: banner ...").
void aboutoptions(int argc, char** argv, const char* usage, bool operands);
