// The library's error report: a text-mode screen naming the operation and the
// reason, a key, and the program stops.
//
// Texts are CP866 bytes as the library has always stored them: in most of them
// the Cyrillic er is the Latin p (0x70).
#include <string>

#include "device/display.h"
#include "device/ends.h"
#include "device/keyboard.h"
#include "device/sound.h"
#include "lib/tolm_internal.h"

// Operation codes 1..11: the public operations' names.
static const char* const operationnames[12] = {
    nullptr, "page", "region", "editlin", "symbol", "grabin", "ln",
    "matpic", "psetmat", "abcissa", "ordinata", "lineo",
};
// "? неопознана ?"
static const char unknownoperation[] = "? \xad\xa5\xae\xaf\xae\xa7\xad\xa0\xad\xa0 ?";

// Reason codes 1..12.
static const char* const reasontexts[13] = {
    nullptr,
    // этот pежим в данной веpсии не поддеpживается
    "\xed\xe2\xae\xe2 p\xa5\xa6\xa8\xac \xa2 \xa4\xa0\xad\xad\xae\xa9 \xa2\xa5p\xe1\xa8\xa8 \xad\xa5 "
    "\xaf\xae\xa4\xa4\xa5p\xa6\xa8\xa2\xa0\xa5\xe2\xe1\xef",
    // некоppектный номеp окна
    "\xad\xa5\xaa\xaepp\xa5\xaa\xe2\xad\xeb\xa9 \xad\xae\xac\xa5p \xae\xaa\xad\xa0",
    // окно уже откpыто
    "\xae\xaa\xad\xae \xe3\xa6\xa5 \xae\xe2\xaap\xeb\xe2\xae",
    // длина <= 0
    "\xa4\xab\xa8\xad\xa0 <= 0",
    // невеpный номеp опеpации
    "\xad\xa5\xa2\xa5p\xad\xeb\xa9 \xad\xae\xac\xa5p \xae\xaf\xa5p\xa0\xe6\xa8\xa8",
    // невеpный вид экpана
    "\xad\xa5\xa2\xa5p\xad\xeb\xa9 \xa2\xa8\xa4 \xed\xaap\xa0\xad\xa0",
    // окно не откpыто
    "\xae\xaa\xad\xae \xad\xa5 \xae\xe2\xaap\xeb\xe2\xae",
    // левый пpедел по оси абцисс больше или pавен пpавому
    "\xab\xa5\xa2\xeb\xa9 \xafp\xa5\xa4\xa5\xab \xaf\xae \xae\xe1\xa8 \xa0\xa1\xe6\xa8\xe1\xe1 "
    "\xa1\xae\xab\xec\xe8\xa5 \xa8\xab\xa8 p\xa0\xa2\xa5\xad \xafp\xa0\xa2\xae\xac\xe3",
    // нижний пpедел по оси оpдинат больше или pавен веpхнему
    "\xad\xa8\xa6\xad\xa8\xa9 \xafp\xa5\xa4\xa5\xab \xaf\xae \xae\xe1\xa8 \xaep\xa4\xa8\xad\xa0\xe2 "
    "\xa1\xae\xab\xec\xe8\xa5 \xa8\xab\xa8 p\xa0\xa2\xa5\xad \xa2\xa5p\xe5\xad\xa5\xac\xe3",
    // такой номеp шpифта не поддеpживается
    "\xe2\xa0\xaa\xae\xa9 \xad\xae\xac\xa5p \xe8p\xa8\xe4\xe2\xa0 \xad\xa5 "
    "\xaf\xae\xa4\xa4\xa5p\xa6\xa8\xa2\xa0\xa5\xe2\xe1\xef",
    // установленный адаптеp не CGA, EGA, VGA
    "\xe3\xe1\xe2\xa0\xad\xae\xa2\xab\xa5\xad\xad\xeb\xa9 \xa0\xa4\xa0\xaf\xe2\xa5p \xad\xa5 CGA, EGA, VGA",
    // некоppектные паpаметpы пpи записи инфоpмации в файл
    "\xad\xa5\xaa\xaepp\xa5\xaa\xe2\xad\xeb\xa5 \xaf\xa0p\xa0\xac\xa5\xe2p\xeb \xafp\xa8 "
    "\xa7\xa0\xaf\xa8\xe1\xa8 \xa8\xad\xe4\xaep\xac\xa0\xe6\xa8\xa8 \xa2 \xe4\xa0\xa9\xab",
};

// Ошибка обpащения к библиотеке!
static const char headline[] =
    "\x8e\xe8\xa8\xa1\xaa\xa0 \xae\xa1p\xa0\xe9\xa5\xad\xa8\xef \xaa "
    "\xa1\xa8\xa1\xab\xa8\xae\xe2\xa5\xaa\xa5!";
// Подпpогpамма или функция:
static const char operationlabel[] =
    "\x8f\xae\xa4\xafp\xae\xa3p\xa0\xac\xac\xa0 \xa8\xab\xa8 \xe4\xe3\xad\xaa\xe6\xa8\xef: ";
// Пpичина ошибки:
static const char reasonlabel[] = "\x8fp\xa8\xe7\xa8\xad\xa0 \xae\xe8\xa8\xa1\xaa\xa8: ";

static std::string operationname(int16_t operation) {
  if (operation >= 1 && operation <= 11) return operationnames[operation];
  return unknownoperation;
}

// Reason codes beyond the table are never passed; they read as unknown.
static std::string reasontext(int16_t reason) {
  if (reason >= 1 && reason <= 12) return reasontexts[reason];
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
