/*
 * Reads the saved race name from the settings key and turns it into a Race.
 */
#include "shell/stored_race.h"

#include <windows.h>

#include "shell/settings_store.h"

bool LoadStoredRace(Race& race) {
    char name[32] = {};
    DWORD size = sizeof(name) - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, SettingsKeyPath, RaceValueName, RRF_RT_REG_SZ, nullptr, name, &size) !=
        ERROR_SUCCESS) {
        return false;
    }
    return ParseRace(name, race);
}
