// File and environment services: one sequential binary output file at a time
// (numbers 1..255), and the process environment.
#pragma once
#include <string>

int filefree();                                  // lowest file number not open
void fileopen(const std::string& name, int num); // create/truncate; DOS path forms accepted
void fileput(int num, const std::string& bytes); // append bytes unchanged
void fileclose(int num);                         // write out and close
void filecloseall();                             // every end of the program runs this
std::string envget(const std::string& name);     // "" when not set

// The path on this file system of a DOS file name: trailing blanks dropped, a
// drive letter and its colon dropped, backslashes made slashes.
std::string dosname(const std::string& name);
