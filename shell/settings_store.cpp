/*
 * Reads and writes the player's settings as registry values under a key of HKEY_CURRENT_USER, one
 * value per setting. RegistryKey opens or creates that key and closes it on every return, while
 * ReadNumber/WriteNumber and ReadText/WriteText move DWORD and string values through it. Loading
 * turns each unreadable value into none or a default, then passes the whole through WithinRanges.
 * Saving attempts every value and reports whether all of them were written.
 */
#include "shell/settings_store.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "shell/settings_options.h"

RollerSettings PlayerSettings;

namespace {

// Owns an open registry key, so every early return closes it.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_) RegCloseKey(key_);
    }
    // Copies are refused so that two objects never close the same handle.
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool Open(const char* path) { return RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key_) == ERROR_SUCCESS; }
    bool Create(const char* path) {
        return RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                               &key_, nullptr) == ERROR_SUCCESS;
    }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Gives `missing` when the value is absent, is not a REG_DWORD, or is not four bytes long.
std::int32_t ReadNumber(HKEY key, const char* name, std::int32_t missing = 0) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value)) {
        return missing;
    }
    // A value too large for the range check still fails it, as a negative number.
    return static_cast<std::int32_t>(value);
}

bool WriteNumber(HKEY key, const char* name, std::int32_t number) {
    // A negative number is stored as its two's-complement DWORD, and ReadNumber's cast turns it
    // back: -1 is stored as 0xFFFFFFFF and reads as -1 again.
    const DWORD value = static_cast<DWORD>(number);
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}

// A REG_SZ of at most `longest` characters; empty for anything else (another
// type, too long).
std::string ReadText(HKEY key, const char* name, std::size_t longest) {
    // One byte more than `longest` leaves room for a terminator, and a value needing more bytes
    // than the buffer fails the query and reads as empty. With LongestGameTitle at 255, the buffer
    // is 256 bytes.
    std::string text(longest + 1, '\0');
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(text.size());
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS ||
        type != REG_SZ || size == 0) {
        return {};
    }
    // A stored string need not end in its terminator.
    return std::string(text.c_str(), strnlen(text.c_str(), size));
}

bool WriteText(HKEY key, const char* name, const std::string& text) {
    // The size counts the terminator, so the REG_SZ is stored with it.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

}  // namespace

RollerSettings LoadStoredSettings(const char* keyPath) {
    RegistryKey key;
    // Without the key, every setting keeps its default.
    if (!key.Open(keyPath)) return RollerSettings{};
    RollerSettings stored;
    stored.goalTotal = ReadNumber(key.get(), GoalValueName);
    for (int i = 0; i < AbilityCount; ++i) {
        stored.minimums[static_cast<std::size_t>(i)] = ReadNumber(key.get(), MinimumValueNames[i]);
    }
    // Only exactly 1 turns the fast pace on, and a missing value reads as 0.
    stored.fastPace = ReadNumber(key.get(), FastPaceValueName) == 1;
    // A missing rest reads as DefaultRestMs, not zero.
    stored.restMs = ReadNumber(key.get(), RestValueName, DefaultRestMs);
    stored.gameTitle = GameTitleFieldValue(ReadText(key.get(), GameTitleValueName, LongestGameTitle));
    stored.logPath = ReadText(key.get(), RollLogValueName, MAX_PATH);
    // Unknown names keep the default; a name is short, so 40 characters hold any.
    constexpr std::size_t LongestName = 40;
    ParseRace(ReadText(key.get(), RaceValueName, LongestName), stored.character.race);
    ParseClass(ReadText(key.get(), ClassValueName, LongestName), stored.character.characterClass);
    // WithinRanges clears out-of-range numbers and turns a class the race may not take into a
    // fighter.
    return WithinRanges(stored);
}

bool HasStoredCharacter(const char* keyPath) {
    RegistryKey key;
    if (!key.Open(keyPath)) return false;
    constexpr std::size_t LongestName = 40;
    Race race{};
    CharacterClass characterClass{};
    // The class is read only when the stored race names none.
    return ParseRace(ReadText(key.get(), RaceValueName, LongestName), race) ||
           ParseClass(ReadText(key.get(), ClassValueName, LongestName), characterClass);
}

bool SaveSettings(const RollerSettings& settings, const char* keyPath) {
    RegistryKey key;
    if (!key.Create(keyPath)) return false;
    bool written = WriteNumber(key.get(), GoalValueName, settings.goalTotal);
    for (int i = 0; i < AbilityCount; ++i) {
        // The write comes before `&& written`, so an earlier failure does not skip the later
        // values, and `written` stays false once any write fails.
        written = WriteNumber(key.get(), MinimumValueNames[i], settings.minimums[static_cast<std::size_t>(i)]) &&
                  written;
    }
    written = WriteNumber(key.get(), RestValueName, settings.restMs) && written;
    written = WriteText(key.get(), GameTitleValueName, settings.gameTitle) && written;
    written = WriteText(key.get(), RollLogValueName, settings.logPath) && written;
    written = WriteText(key.get(), RaceValueName, RulesOf(settings.character.race).name) && written;
    written = WriteText(key.get(), ClassValueName, RulesOf(settings.character.characterClass).name) && written;
    return WriteNumber(key.get(), FastPaceValueName, settings.fastPace ? 1 : 0) && written;
}

bool SaveFastPace(bool fastPace, const char* keyPath) {
    RegistryKey key;
    return key.Create(keyPath) && WriteNumber(key.get(), FastPaceValueName, fastPace ? 1 : 0);
}
