// The stand-in's re-laid ability screen (--layout relaid): another release of
// the game lays the screen out otherwise, with the six scores in a column of
// their own places, larger digits, a total that changes with every roll and
// the three buttons elsewhere. Nothing of it is where roller/game_screen.h
// says, so Kestrane reads and clicks it only through a taught layout.
#pragma once

#include <cstdint>

#include "tools/standin/standin_rolls.h"
#include "tools/standin/standin_screen.h"

// The digits are drawn this many times the classic font's size.
inline constexpr int RelaidFontScale = 2;

// The box behind the score of `ability` (in screen order) and behind the total.
Rect RelaidScoreField(int ability);
Rect RelaidTotalField();
// Store, Recall and Reroll, as the classic screen numbers its buttons.
Rect RelaidButton(int button);
// Where the window writes the name of `ability`, left of its field.
Rect RelaidLabel(int ability);

// The re-laid screen but for the texts the window draws with a system font.
void PaintRelaidScreen(Canvas& canvas, const StandinRoll& roll, int pressedButton);
