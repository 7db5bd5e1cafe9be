#pragma once
// The title sequence: the logo in sixteen passes with the opening tune, the credits in
// the 320 x 200 mode with two more tunes, the castle front, and a key.

#include "console/Console.h"

namespace zaldor {

// Plays the whole sequence once. Leaves the 640 x 480 mode in force and, unless the key
// that ended it was Enter, one more key in the keyboard queue for the main menu.
void runTitleSequence(Console& console);

// Its first three phases, which runTitleSequence plays in this order before it waits for
// the key: the logo with the opening tune (640 x 480), the credits while the opening and
// the second tune sound (320 x 200), and the castle front with the third tune (640 x 480).
void runTitleLogo(Console& console);
void runTitleCredits(Console& console);
void runTitleScene(Console& console);

// One pass of the logo's upper row, the maker's name: its outlines moved by (titleStep,
// titleStep) and drawn in titleColour.
void drawTitleMakerLabel(Console& console, int titleStep, int titleColour);

// The lines of the credits and the final scene that name the makers. The notice stands
// below the bush, which is drawn after it and covers columns 57 to 62 of its row; the
// blanks leave that place to the bush.
inline constexpr const char* titleAuthorLine = "Matej Brouzdal";
inline constexpr const char* titleMakerNotice = "(c)1994      Ferox Software";

}  // namespace zaldor
