// The web build's audio player (audio_web.cpp): the page plays the queue with
// Web Audio, and the host gives the player a turn whenever the program yields
// to the browser.
#pragma once

void audioturn();  // retire the entries that are over, hand the new ones to the page
