// The library's texts, Russian beside English, in the order of libtext.
//
// The Russian texts are CP866 bytes as the library has always stored them: in
// many of them the Cyrillic er is the Latin p (0x70), and so it is written here.
#include "lib/texts.h"

#include <cstring>

#include "lib/cp866text.h"

const char* const libtexts[libtextcount][runsettings::languagecount] = {
    // Russian, English
    // The error report.
    {"? неопознана ?"_cp866, "? unknown ?"_cp866},  // unknownoperationtext
    {"этот pежим в данной веpсии не поддеpживается"_cp866, "this mode is not supported in this version"_cp866},  // unsupportedmodetext
    {"некоppектный номеp окна"_cp866, "wrong window number"_cp866},  // badwindownumbertext
    {"окно уже откpыто"_cp866, "the window is already open"_cp866},  // windowisopentext
    {"длина <= 0"_cp866, "length <= 0"_cp866},  // badlengthtext
    {"невеpный номеp опеpации"_cp866, "wrong operation number"_cp866},  // badoperationtext
    {"невеpный вид экpана"_cp866, "wrong type of screen"_cp866},  // badscreentypetext
    {"окно не откpыто"_cp866, "the window is not open"_cp866},  // windownotopentext
    {"левый пpедел по оси абцисс больше или pавен пpавому"_cp866, "left limit of the x axis is greater than or equal to the right one"_cp866},  // xlimitsreversedtext
    {"нижний пpедел по оси оpдинат больше или pавен веpхнему"_cp866, "lower limit of the y axis is greater than or equal to the upper one"_cp866},  // ylimitsreversedtext
    {"такой номеp шpифта не поддеpживается"_cp866, "this font number is not supported"_cp866},  // badfonttext
    {"установленный адаптеp не CGA, EGA, VGA"_cp866, "the adapter installed is not CGA, EGA or VGA"_cp866},  // noadaptertext
    {"некоppектные паpаметpы пpи записи инфоpмации в файл"_cp866, "wrong parameters for writing to the file"_cp866},  // badfileoptionstext
    {"Ошибка обpащения к библиотеке!"_cp866, "Error in a call to the library!"_cp866},  // headlinetext
    {"Подпpогpамма или функция: "_cp866, "Routine or function: "_cp866},  // operationlabeltext
    {"Пpичина ошибки: "_cp866, "Reason: "_cp866},  // reasonlabeltext
    // The menus.
    {"Выберите необходимый режим построения изображения:"_cp866, "Choose how to output the picture:"_cp866},  // modetitletext
    {"1 - вывод на принтер копии экрана"_cp866, "1 - print a copy of the screen"_cp866},  // modeline1text
    {"2 - вывод информации о изображении в файл"_cp866, "2 - write the picture's description to a file"_cp866},  // modeline2text
    {"3 - вывод на принтер качественного изображения"_cp866, "3 - print a quality picture"_cp866},  // modeline3text
    {"Выберите формат будущего вывода на принтер"_cp866, "Choose the size of the printout"_cp866},  // formattitletext
    {"1 - средний формат"_cp866, "1 - medium size"_cp866},  // formatline1text
    {"2 - малый или огромный форматы"_cp866, "2 - small or huge sizes"_cp866},  // formatline2text
    {"3 - пропорциональный формат"_cp866, "3 - proportional size"_cp866},  // formatline3text
    // The banner.
    {"TOLM - библиотека графических подпрограмм для Q-BASICа"_cp866, "TOLM - a library of graphics routines for Q-BASIC"_cp866},  // bannertitletext
    {"Учебная версия"_cp866, "Teaching edition"_cp866},  // bannerline2text
    {"Версия 7.0"_cp866, "Version 7.0"_cp866},  // bannerline3text
};

const char* libtextof(libtext t) { return libtexts[t][settings().language]; }

int16_t centredat(libtext t, int16_t at, int16_t cell) {
  const auto russian = std::strlen(libtexts[t][runsettings::russian]), shown = std::strlen(libtextof(t));
  return static_cast<int16_t>(at + (static_cast<long>(russian) - static_cast<long>(shown)) * cell / 2);
}
