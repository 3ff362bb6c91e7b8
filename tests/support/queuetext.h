// Sound queue entries as a short text for test messages and comparisons:
// {frequency,units} each, {frequency,units,end} for the last entry of a note.
// Any entry type with the queue's three fields will do.
#pragma once
#include <string>
#include <vector>

template <class Entry>
std::string queuetext(const std::vector<Entry>& entries) {
  std::string s;
  for (const Entry& e : entries) {
    s += '{';
    s += std::to_string(e.freq);
    s += ',';
    s += std::to_string(e.units);
    s += e.endsnote ? ",end} " : "} ";
  }
  return s;
}
