// The program's texts in every language it speaks: one row per text, one
// column per language, the column being the run's language (TOLM_LANG). A
// language more is a column more.
#pragma once
#include <cstdint>

#include "device/system/settings.h"

enum apptext : int {
  // The title screen: the heading, the prompts, the two choices' options.
  headingtext,
  numberprompttext,
  replayprompttext,
  yestext,
  notext,
  shapeprompttext,
  diskstext,
  conetext,
  // The result, written over the search's picture.
  foundtext,
  minimumtext,
  counttext,
  apptextcount
};

// The CP866 bytes of every text in every language.
extern const char* const apptexts[apptextcount][runsettings::languagecount];

// A text in the run's language.
const char* apptextof(apptext t);

// Where a text placed to look centred starts: the Russian text starts at x,
// the text in the run's language keeps the same middle.
int16_t centredx(apptext t, int16_t x);
