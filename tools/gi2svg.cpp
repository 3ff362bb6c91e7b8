// gi2svg: a picture-description file ("temp.gi") as an SVG drawing.
//
//   gi2svg IN.gi OUT.svg
//
// The records and the drawing are described in picturefile/picturefile.h.
// OUT.svg is written whole or not at all. Exit status: 0 written, 1 the file
// is unreadable or malformed, or OUT.svg cannot be written (nothing is written;
// a file OUT.svg already there stays as it was), 2 wrong usage.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "device/capture/shotfile.h"
#include "device/system/options.h"
#include "tools/picturefile/picturefile.h"

static const char* const usage =
    "usage: gi2svg IN.gi OUT.svg\n"
    "The picture-description file IN.gi (plot's temp.gi) as the SVG drawing OUT.svg,\n"
    "written whole or not at all.\n"
    "Exit status: 0 written, 1 unreadable or malformed IN.gi or OUT.svg not written,\n"
    "2 wrong usage.\n";

int main(int argc, char** argv) {
  aboutoptions(argc, argv, usage, true);
  if (argc != 3) {
    std::fprintf(stderr, "usage: gi2svg IN.gi OUT.svg\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "gi2svg: %s: cannot be read\n", argv[1]);
    return 1;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  gipicture picture;
  std::string fault = giread(bytes, picture);
  if (!fault.empty()) {
    std::fprintf(stderr, "gi2svg: %s: %s\n", argv[1], fault.c_str());
    return 1;
  }
  std::string text = gisvg(picture);
  std::string why = shotwrite(argv[2], text);  // whole or not at all
  if (!why.empty()) {
    std::fprintf(stderr, "gi2svg: %s: cannot be written: %s\n", argv[2], why.c_str());
    return 1;
  }
  return 0;
}
