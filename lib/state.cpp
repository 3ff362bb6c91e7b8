// The library's global state and window table.
#include "lib/tolm_internal.h"

tolmstate tolm;
windowrecord windows[10];

int16_t normcolour(int16_t colour) {
  if (tolm.maxy > cgamaxy) return static_cast<int16_t>(colour & 15);
  return static_cast<int16_t>((colour > 0) - (colour < 0));
}
