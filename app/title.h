// The title screen and its dialogs: the number of variables, the far end point
// and the two choices. Each dialog ends the program where its answer says so.
#pragma once

void titlescreen();     // page, the title, the address lines and the first prompt
void asknumber();       // number of variables: N and M
void askendpoint();     // X1 and Y1
void askreplay();       // every evaluation drawn, or only the improvements
void askshape();        // initial approximation: disks or cone
