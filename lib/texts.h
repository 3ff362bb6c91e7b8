// The library's texts in every language it speaks: one row per text, one column
// per language, the column being the run's language (TOLM_LANG). A language
// more is a column more.
#pragma once
#include <cstdint>

#include "device/system/settings.h"

enum libtext : int {
  // The error report: the name of an operation it does not know, the reasons in
  // the order of their codes (unsupportedmode first), the headline, the labels.
  unknownoperationtext,
  unsupportedmodetext,
  badwindownumbertext,
  windowisopentext,
  badlengthtext,
  badoperationtext,
  badscreentypetext,
  windownotopentext,
  xlimitsreversedtext,
  ylimitsreversedtext,
  badfonttext,
  noadaptertext,
  badfileoptionstext,
  headlinetext,
  operationlabeltext,
  reasonlabeltext,
  // The picture-mode menu and the format menu: a title, then the three lines.
  modetitletext,
  modeline1text,
  modeline2text,
  modeline3text,
  formattitletext,
  formatline1text,
  formatline2text,
  formatline3text,
  // The banner's three lines.
  bannertitletext,
  bannerline2text,
  bannerline3text,
  libtextcount
};

// The CP866 bytes of every text in every language.
extern const char* const libtexts[libtextcount][runsettings::languagecount];

// A text in the run's language.
const char* libtextof(libtext t);

// Where a text placed to look centred starts: the Russian text starts at at
// (pixels or text columns of width cell), the text in the run's language keeps
// the same middle.
int16_t centredat(libtext t, int16_t at, int16_t cell);
