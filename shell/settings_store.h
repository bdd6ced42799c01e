// The player's settings in the registry, under HKCU\Software\Kestrane, and the
// settings the main thread holds for the next Start.
#pragma once

#include "roller/roller_settings.h"

inline constexpr char SettingsKeyPath[] = "Software\\Kestrane";

// Main thread only: what the next Start gives the worker. Stored settings, then
// the command line's options for this run, then what the player changes.
extern RollerSettings PlayerSettings;

// The stored settings; a value that is missing, of another type or out of range
// reads as none (off for the fast pace, the default for the rest, the game's own
// titles for the title, a human fighter for the race and class). `keyPath` is under HKEY_CURRENT_USER.
RollerSettings LoadStoredSettings(const char* keyPath = SettingsKeyPath);

// Whether the stored settings name a race or a class of the game: else
// LoadStoredSettings gives a human fighter for want of any.
bool HasStoredCharacter(const char* keyPath = SettingsKeyPath);

// Writes every value; false when the key cannot be made or a value not written.
bool SaveSettings(const RollerSettings& settings, const char* keyPath = SettingsKeyPath);
// Writes the fast pace alone, as the system menu's item changes only that.
bool SaveFastPace(bool fastPace, const char* keyPath = SettingsKeyPath);

// The value names, for the tests that look into the key.
inline constexpr char GoalValueName[] = "Goal";
inline constexpr const char* MinimumValueNames[AbilityCount] = {"MinimumSTR", "MinimumDEX", "MinimumCON",
                                                                "MinimumINT", "MinimumWIS", "MinimumCHA"};
inline constexpr char FastPaceValueName[] = "FastPace";
inline constexpr char RollLogValueName[] = "RollLog";
inline constexpr char RestValueName[] = "RestMs";
inline constexpr char GameTitleValueName[] = "GameTitle";
// REG_SZ, the lowercase names: "half-elf", "fighter/mage". The template maker
// reads both from here too.
inline constexpr char RaceValueName[] = "Race";
inline constexpr char ClassValueName[] = "Class";
