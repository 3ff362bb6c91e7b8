// The CP866 bytes of every Russian text of the library and the program, file by
// file in the order the file holds them, as they stood while the texts were
// written as hex escapes. The UTF-8 texts now in those files must give exactly these.
#pragma once
#include <string>
#include <vector>

// One file's share of the expected texts. The test's recorded() picks entries by file name and
// joins their bytes in the order its table lists the files, so the order of entries here is free
// while the order of texts inside an entry is not. For lib/texts.cpp, 16 texts, then 8, then 3
// make 27 rows to match one by one.
struct storedtexts {
  // Compared whole with the names in the test's tables; a name that matches none adds no texts,
  // and the row comparison then fails.
  const char* file;                // below the source folder
  // Two lowercase digits per byte, since the test compares strings with the output of its hex().
  // Spaces at either end count: "2084a020" is a space, two Cyrillic letters and a space.
  std::vector<std::string> bytes;  // each text's bytes in hex
};

// The letter er is stored in two ways, as Latin 70 in "ada5a2a570adeba9" and as Cyrillic e0 in
// "82eba1a5e0a8e2a5". Making them uniform would break the match with the tables. Being inline, the
// list is one object however many sources include it.
inline const std::vector<storedtexts> cp866today = {
    {"lib/liberror.cpp",
     {
         "3f20ada5aeafaea7ada0ada0203f",
         "ede2aee22070a5a6a8ac20a220a4a0adadaea920a2a570e1a8a820ada520afaea4a4a570a6a8a2a0a5e2e1ef",
         "ada5aaae7070a5aae2adeba920adaeaca57020aeaaada0",
         "aeaaadae20e3a6a520aee2aa70ebe2ae",
         "a4aba8ada0203c3d2030",
         "ada5a2a570adeba920adaeaca57020aeafa570a0e6a8a8",
         "ada5a2a570adeba920a2a8a420edaa70a0ada0",
         "aeaaadae20ada520aee2aa70ebe2ae",
         "aba5a2eba920af70a5a4a5ab20afae20aee1a820a0a1e6a8e1e120a1aeabece8a520a8aba82070a0a2a5ad20af70a0a2aeace3",
         "ada8a6ada8a920af70a5a4a5ab20afae20aee1a820ae70a4a8ada0e220a1aeabece8a520a8aba82070a0a2a5ad20a2a570e5ada5ace3",
         "e2a0aaaea920adaeaca57020e870a8e4e2a020ada520afaea4a4a570a6a8a2a0a5e2e1ef",
         "e3e1e2a0adaea2aba5adadeba920a0a4a0afe2a57020ada5204347412c204547412c20564741",
         "ada5aaae7070a5aae2adeba520afa070a0aca5e270eb20af70a820a7a0afa8e1a820a8ade4ae70aca0e6a8a820a220e4a0a9ab",
         "8ee8a8a1aaa020aea170a0e9a5ada8ef20aa20a1a8a1aba8aee2a5aaa521",
         "8faea4af70aea370a0acaca020a8aba820e4e3adaae6a8ef3a20",
         "8f70a8e7a8ada020aee8a8a1aaa83a20",
     }},
    {"lib/page.cpp",
     {
         "82eba1a5e0a8e2a520ada5aea1e5aea4a8aceba920e0a5a6a8ac20afaee1e2e0aea5ada8ef20a8a7aea1e0a0a6a5ada8ef3a",
         "31202d20a2eba2aea420ada020afe0a8ade2a5e020aaaeafa8a820edaae0a0ada0",
         "32202d20a2eba2aea420a8ade4aee0aca0e6a8a820ae20a8a7aea1e0a0a6a5ada8a820a220e4a0a9ab",
         "33202d20a2eba2aea420ada020afe0a8ade2a5e020aaa0e7a5e1e2a2a5adadaea3ae20a8a7aea1e0a0a6a5ada8ef",
         "82eba1a5e0a8e2a520e4aee0aca0e220a1e3a4e3e9a5a3ae20a2eba2aea4a020ada020afe0a8ade2a5e0",
         "31202d20e1e0a5a4ada8a920e4aee0aca0e2",
         "32202d20aca0abeba920a8aba820aea3e0aeacadeba920e4aee0aca0e2eb",
         "33202d20afe0aeafaee0e6a8aeada0abecadeba920e4aee0aca0e2",
     }},
    {"lib/banner.cpp",
     {
         "544f4c4d202d20a1a8a1aba8aee2a5aaa020a3e0a0e4a8e7a5e1aaa8e520afaea4afe0aea3e0a0acac20a4abef20512d4241534943a0",
         "93e7a5a1ada0ef20a2a5e0e1a8ef",
         "82a5e0e1a8ef20372e30",
     }},
    {"app/title.cpp",
     {
         "82ebe7a8e1aba5ada8a520aca8ada8aca0abecadaea920afaea2a5e0e5adaee1e2a820a2e0a0e9a5ada8ef20aca5e2aea4aeac209da9aba5e0a0",
         "97a8e1abae20afa5e0a5aca5adadebe520a220aca5e2aea4a52095e3aaa02d84a6a8a2e1a03a",
         "82aee1afe0aea8a7a2aea4a8e2ec20a2a5e1ec20afe0aee6a5e1e120afaea8e1aaa03a",
         "2084a020",
         "208da5e22c20e2aeabecaaae20e3a4a0e7adeba520a2a0e0a8a0e6a8a820",
         "8220aaa0e7a5e1e2a2a520ada0e7a0abecadaea3ae20afe0a8a1aba8a6a5ada8ef20a1e0a0e2ec",
         "2084a8e1aaa820",
         "208aaeade3e120",
     }},
    {"app/display.cpp",
     {
         "8ca8ada8ace3ac20ada0a9a4a5ad",
         "8ca8ada8ace3ac2070a0a2a5ad20",
         "88e2a5e0a0e6a8a9202d",
     }},
};
