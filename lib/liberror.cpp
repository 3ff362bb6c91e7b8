// The library's error report: a text-mode screen naming the operation and the
// reason, a key, and the program stops.
//
// Texts are CP866 bytes as the library has always stored them: in most of them
// the Cyrillic er is the Latin p (0x70), and so it is written here.
#include <string>

#include "device/screen/display.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"
#include "device/sound/sound.h"
#include "lib/cp866text.h"
#include "lib/tolm_internal.h"

// Operation codes oppage..oplineo: the public operations' names.
static const char* const operationnames[oplineo + 1] = {
    nullptr, "page", "region", "editlin", "symbol", "grabin", "ln",
    "matpic", "psetmat", "abcissa", "ordinata", "lineo",
};
static const char* const unknownoperation = "? неопознана ?"_cp866;

// Reason codes unsupportedmode..badfileoptions.
static const char* const reasontexts[badfileoptions + 1] = {
    nullptr,
    "этот pежим в данной веpсии не поддеpживается"_cp866,  // unsupportedmode
    "некоppектный номеp окна"_cp866,  // badwindownumber
    "окно уже откpыто"_cp866,  // windowisopen
    "длина <= 0"_cp866,  // badlength
    "невеpный номеp опеpации"_cp866,  // badoperation
    "невеpный вид экpана"_cp866,  // badscreentype
    "окно не откpыто"_cp866,  // windownotopen
    "левый пpедел по оси абцисс больше или pавен пpавому"_cp866,  // xlimitsreversed
    "нижний пpедел по оси оpдинат больше или pавен веpхнему"_cp866,  // ylimitsreversed
    "такой номеp шpифта не поддеpживается"_cp866,  // badfont
    "установленный адаптеp не CGA, EGA, VGA"_cp866,  // noadapter
    "некоppектные паpаметpы пpи записи инфоpмации в файл"_cp866,  // badfileoptions
};

static const char* const headline = "Ошибка обpащения к библиотеке!"_cp866;
static const char* const operationlabel = "Подпpогpамма или функция: "_cp866;
static const char* const reasonlabel = "Пpичина ошибки: "_cp866;

static std::string operationname(int16_t operation) {
  if (operation >= oppage && operation <= oplineo) return operationnames[operation];
  return unknownoperation;
}

// Reason codes beyond the table are never passed; they read as unknown.
static std::string reasontext(int16_t reason) {
  if (reason >= unsupportedmode && reason <= badfileoptions) return reasontexts[reason];
  return unknownoperation;
}

// Keys typed before the report was shown must not dismiss it.
static void drainkeys() {
  while (!keypoll().empty()) {
  }
}

void liberror(int16_t operation, int16_t reason) {
  beep();
  scrmode(0);
  beep();
  txtcolor(-1, 0);
  scrclear();
  txtcolor(15, 1);
  txtout("TOLM v.7.0");
  txtcolor(12, 0);
  txtpos(5, 28);
  txtout(headline);
  beep();
  txtpos(7, 2);
  txtcolor(4);
  txtout(operationlabel);
  txtcolor(12);
  txtout(operationname(operation));
  txtpos(9, 2);
  txtcolor(4);
  txtout(reasonlabel);
  txtcolor(12);
  txtout(reasontext(reason) + "!");
  txtcolor(10, 0);
  txtpos(24, 1);
  txtout("Press any key to stop");
  txtcolor(7, 0);
  drainkeys();
  keywait();
  progstop();
}
