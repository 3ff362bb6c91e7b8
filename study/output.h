// Files of the study: each appears whole or not at all.
#pragma once
#include <string>
#include <vector>

// Writes bytes to path through a temporary name beside it and a rename; false,
// with the reason in fault, when it cannot (nothing is left behind then).
bool writewhole(const std::string& path, const std::string& bytes, std::string& fault);
// The same for a PNG of w x h pixels 0xRRGGBB.
bool writepng(const std::string& path, int w, int h, const void* pixels, std::string& fault);

// Staged: from outputstage on, writewhole leaves each file under its temporary
// name; outputcommit renames them all into place (signals held off until the
// last is done: all of them or, before it, none), answering the faults of
// those it could not rename; outputdiscard removes them all instead.
void outputstage();
bool outputwritefailed();  // a file of the stage could not be written
std::vector<std::string> outputcommit();
void outputdiscard();
