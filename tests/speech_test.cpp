// The texts said for listening: CP866 as UTF-8, blanks as a listener needs
// them, and the Latin p the library's texts write for the Cyrillic er heard as
// the Cyrillic letter, within Russian words only. Nobody listens headless.
#include <gtest/gtest.h>

#include <string>

#include "device/host/host.h"
#include "device/host/speech.h"
#include "lib/cp866text.h"

namespace {

struct listencase {
  const char* cp866;
  const char* heard;  // UTF-8
};

TEST(Speech, TextsAsHeard) {
  const listencase cases[] = {
      {"Минимум pавен  1.234567890123D+00"_cp866, "Минимум равен 1.234567890123D+00"},
      {"Минимум найден"_cp866, "Минимум найден"},
      {"  X1:   2  "_cp866, "X1: 2"},
      {"Пpичина ошибки: длина <= 0!"_cp866, "Причина ошибки: длина <= 0!"},
      {"Подпpогpамма или функция: editlin"_cp866, "Подпрограмма или функция: editlin"},
      {"pежим Pежим"_cp866, "режим Режим"},  // a word that begins with the er
      {"Press any key to stop", "Press any key to stop"},
      {"p P pp", "p P pp"},              // Latin among Latin and alone stays
      {"Итераций - 57"_cp866, "Итераций - 57"},
      {"Ёж"_cp866, "Ёж"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(listenable(c.cp866), c.heard) << c.heard;
}

TEST(Speech, NobodyListensHeadless) {
  hoststart();
  EXPECT_FALSE(hostspeaking());
  EXPECT_FALSE(hostsearchdue());
  hostsay(saying::result, "Минимум найден"_cp866);  // nothing happens, nothing fails
}

}  // namespace
