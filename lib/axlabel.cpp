// The short label text of an axis tick value.
//
// Tick values are multiples of a step computed in single precision and carry
// binary tails (.30000012 for .3, 99.99999 for 100). The label starts from the
// display text of the value, rounds such tails of nines and zeros away, drops
// the zeros and the point it no longer needs, and falls back to the plain
// display text whenever the repaired text strays too far from the value.
#include <cmath>
#include <string>

#include "device/system/numtext.h"
#include "lib/tolm_internal.h"

namespace {

std::string trimmed(std::string s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool endswith(const std::string& s, const char* tail) {
  return s.size() >= std::char_traits<char>::length(tail) &&
         s.compare(s.size() - std::char_traits<char>::length(tail), std::string::npos, tail) == 0;
}

// A tail of nines (or 9996..9998) rounds up to the next round number; a tail
// 0001..0003 behind a run of zeros rounds down. Digit strings of up to five
// digits are left alone.
std::string repaired(const std::string& lab) {
  size_t n = lab.size();
  if (n <= 5) return lab;
  std::string rep;
  if (endswith(lab, "9999") || endswith(lab, "9998") || endswith(lab, "99997") ||
      endswith(lab, "999996")) {
    int carry = realint(10 - (lab[n - 1] - '0'));
    for (size_t i = n; i-- > 0;) {
      int dgt = lab[i] - '0' + carry;
      carry = dgt / 10;
      rep.insert(rep.begin(), static_cast<char>('0' + dgt % 10));
    }
    if (carry) rep.insert(rep.begin(), '1');
  }
  if (lab.find("000") != std::string::npos &&
      (endswith(lab, "0001") || endswith(lab, "0002") || endswith(lab, "00003"))) {
    rep = lab;
    rep.back() = '0';
  }
  return rep.empty() ? lab : rep;
}

// Puts the point back fd digits from the right, dropping the zeros behind it.
std::string withpoint(const std::string& lab, int fd) {
  std::string out;
  bool kept = false;
  int cnt = 0;
  for (size_t i = lab.size(); i-- > 0; ++cnt) {
    char c = lab[i];
    if (c == '0' && !kept && cnt < fd) continue;
    if (cnt == fd && kept) out.insert(out.begin(), '.');
    out.insert(out.begin(), c);
    kept = true;
  }
  if (cnt == fd) out.insert(out.begin(), '.');
  return out;
}

}  // namespace

std::string axlabel(float value, float precision) {
  std::string lab = trimmed(numtext(value));
  std::string sgn;
  if (value < 0) {
    sgn = "-";
    lab.erase(0, 1);
  }
  std::string expo;
  int ev = 0;
  if (size_t p = lab.find('E'); p != std::string::npos) {
    expo = lab.substr(p);
    ev = realint(textnum(expo.substr(1)));
    lab.resize(p);
  }
  int fd = 0;
  if (size_t p = lab.find('.'); p != std::string::npos) {
    fd = static_cast<int>(lab.size() - 1 - p);
    lab.erase(p, 1);
  }
  lab = repaired(lab);
  if (!expo.empty() && static_cast<int>(lab.size()) - 1 > fd) {
    // The repair carried a digit out in front: one more digit after the point.
    ++fd;
    ++ev;
    expo.assign(ev == 0 ? "" : "E");
    if (ev != 0) expo += std::to_string(ev);
  }
  if (fd > 0) lab = withpoint(lab, fd);
  lab = sgn + lab + expo;

  std::string shorter = numtext(textnum(lab));
  if (!shorter.empty() && shorter[0] == ' ') shorter.erase(0, 1);
  if (lab.size() >= shorter.size()) lab = shorter;

  double v = value, err = textnum(lab) - v;
  if ((v != 0 && std::fabs(err / v) > 7.000000096e-06) || std::fabs(err) >= precision)
    lab = trimmed(numtext(value));
  return lab;
}
