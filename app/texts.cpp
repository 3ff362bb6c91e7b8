// The program's texts, Russian beside English, in the order of apptext.
#include "app/texts.h"

#include <cstring>

#include "lib/cp866text.h"

const char* const apptexts[apptextcount][runsettings::languagecount] = {
    // Russian, English
    // The title screen.
    {"Вычисление минимальной поверхности вращения методом Эйлера"_cp866, "Computing the minimal surface of revolution by Euler's method"_cp866},  // headingtext
    {"Число переменных в методе Хука-Дживса:"_cp866, "Variables in the Hooke-Jeeves method:"_cp866},  // numberprompttext
    {"Воспроизводить весь процесс поиска:"_cp866, "Replay the whole search:"_cp866},  // replayprompttext
    {" Да "_cp866, " Yes "_cp866},  // yestext
    {" Нет, только удачные вариации "_cp866, " No, only successful steps "_cp866},  // notext
    {"В качестве начального приближения брать"_cp866, "Initial approximation:"_cp866},  // shapeprompttext
    {" Диски "_cp866, " Disks "_cp866},  // diskstext
    {" Конус "_cp866, " Cone "_cp866},  // conetext
    // The result.
    {"Минимум найден"_cp866, "Minimum found"_cp866},  // foundtext
    {"Минимум pавен "_cp866, "Minimum is "_cp866},  // minimumtext, the Russian with the Latin p
    {"Итераций -"_cp866, "Evaluations"_cp866},  // counttext: the count of evaluations of the area follows
};

const char* apptextof(apptext t) { return apptexts[t][settings().language]; }

int16_t centredx(apptext t, int16_t x) {
  const auto russian = std::strlen(apptexts[t][runsettings::russian]), shown = std::strlen(apptextof(t));
  return static_cast<int16_t>(x + 4 * (static_cast<long>(russian) - static_cast<long>(shown)));
}
