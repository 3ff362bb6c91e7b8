// What the program says for listening: the texts a screen reader speaks in
// the web page (a live region), by their kind. The window and the headless
// host speak nothing; the text log is apart from this and stays as it is.
#pragma once
#include <string>

enum class saying {
  heading,  // the title screen's heading
  prompt,   // a field opened: its prompt and its content
  field,    // a field's content as edited (the page waits for a pause in typing)
  choice,   // a choice shown: its question and the option lit
  option,   // the option lit after a switch
  search,   // the search's area and step (at most every searchseconds)
  result,   // the result screen's texts
  report,   // the library's error report
};
constexpr int searchseconds = 3;

bool hostspeaking();                                  // someone listens (the web page)
void hostsay(saying kind, const std::string& cp866);  // nothing when nobody listens
bool hostsearchdue();  // listened to, and the last search line is searchseconds old

// A CP866 text as it is to be heard, in UTF-8: the blanks around it dropped,
// runs of them made one, and a Latin p or P written within a Cyrillic word
// (the library's texts have them for the er) made the Cyrillic letter.
std::string listenable(const std::string& cp866);
