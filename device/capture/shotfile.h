// Shot files (snapshots, rasters, the text screen): written whole or not at all.
// The bytes go to a temporary name in the same folder, which is renamed to the
// file's own name only once every byte has been written; a file that was there
// before stays as it was when the new one cannot be written. A device or pipe
// named (/dev/null, say) is written straight.
#pragma once
#include <string>

// "" when written, else the reason it was not (e.g. "No space left on device").
std::string shotwrite(const std::string& path, const std::string& bytes);

// The first half of shotwrite: every byte under a hidden temporary name beside
// path, left for the caller to rename (part: its name; "" when path is a device
// or a pipe, written in place). "" when written, else the reason; nothing is
// left behind then.
std::string shotpart(const std::string& path, const std::string& bytes, std::string& part);

// As shotwrite, and a file that cannot be written is told in one line on
// standard error, naming it and the reason. True when written.
bool shotsave(const std::string& path, const std::string& bytes);

// The one line on standard error: "shot PATH not written: WHY".
void shotfailed(const std::string& path, const std::string& why);

// ".NAME.PID-N" + ending in the folder of path: hidden, and no other process's.
// A long NAME is shortened so that the whole stays within the folder's limit of
// a name: it fits wherever NAME does.
std::string hiddenname(const std::string& path, int n, const std::string& ending);

// A device, a pipe or a socket already there: written in place, never renamed over.
bool inplace(const std::string& path);
