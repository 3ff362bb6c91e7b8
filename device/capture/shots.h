// Snapshots of the screen into TOLM_SHOTS: NAME.png as the monitor shows the
// visible page, and in text mode NAME.txt with the text cells.
#pragma once
#include <string>

void hostshot(const std::string& name);             // NAME.png (and NAME.txt in text mode)
std::string hostshotpath(const std::string& file);  // file inside TOLM_SHOTS (default ".")
