// The Settings dialog, opened from the system menu: the race and class, the goal, a minimum for
// each score, the fast pace, the rest between batches, the game window's
// title, the roll log, what the goal costs, and the stop key named.
#pragma once

#include <windows.h>

#include "roller/roller_settings.h"

inline constexpr char SettingsDialogTitle[] = "Kestrane Settings";

// Dialog control identifiers; IDOK and IDCANCEL are the buttons.
inline constexpr int IDC_SETTINGS_GOAL = 200;
inline constexpr int IDC_SETTINGS_MINIMUM_FIRST = 201;  // + Ability, in the order of AbilityScores
inline constexpr int IDC_SETTINGS_FAST_PACE = 210;
inline constexpr int IDC_SETTINGS_REST = 211;
inline constexpr int IDC_SETTINGS_GAME_TITLE = 212;
inline constexpr int IDC_SETTINGS_LOG = 213;
// What the goal and minimums cost, told as the player types.
inline constexpr int IDC_SETTINGS_ODDS = 214;
// The race and class the player chose in the game: drop-down lists.
inline constexpr int IDC_SETTINGS_RACE = 215;
inline constexpr int IDC_SETTINGS_CLASS = 216;
// Beside the goal: the range of totals the race can show.
inline constexpr int IDC_SETTINGS_GOAL_RANGE = 217;
// Below the class: what a full data file takes for the character chosen.
inline constexpr int IDC_SETTINGS_FILE_FIGURES = 218;

// Shows the dialog modal to `owner` with `settings` in its fields. On OK with
// every field valid, writes them back and gives true; Cancel (or Esc) gives
// false and leaves `settings` alone. A field out of range keeps the dialog open
// with a message that names it.
bool ShowSettingsDialog(HWND owner, RollerSettings& settings);
