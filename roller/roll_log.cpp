/*
 * Writes one CSV line per roll and reads such lines back for the check of totals. RollLogLine
 * joins the time, the scores, the total, the outcome word and the character. ParseRollLogLine
 * strips a carriage return and skips headers, blank lines and cut-short lines. It then accepts
 * either the current or the older field count and checks the outcome word, each score's range and
 * that the total is the scores' sum. OutcomeTexts serves both directions and is indexed by
 * RollOutcome, so its order must follow the enum's.
 */
#include "roller/roll_log.h"

#include <vector>

namespace {

constexpr const char* OutcomeTexts[] = {"stored", "unreadable", "not better", "below minimums"};
// time, six scores, total, action; then the character, which older logs lack.
constexpr int OlderFieldCount = 2 + AbilityCount + 1;
constexpr int FieldCount = OlderFieldCount + 1;

std::vector<std::string> SplitFields(const std::string& line) {
    // Starts with one empty field and opens another at each comma, with no quoting: "" gives one
    // empty field, and "a,,b" gives three with the middle one empty.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Whole numbers of at most three digits: every score and total fits.
bool ParseSmallNumber(const std::string& text, std::int32_t& value) {
    // No sign and at most three digits, so at most 999; on a false return `value` may hold part of
    // the digits, and the one caller then stops.
    if (text.empty() || text.size() > 3) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool BeginsACharacterText(const std::string& text) {
    for (int race = 0; race < RaceCount; ++race) {
        for (CharacterClass one : ClassesOf(static_cast<Race>(race))) {
            // True when `text` begins the name of any race and class pair that ClassesOf allows;
            // an empty text begins every name.
            if (CharacterText({static_cast<Race>(race), one}).rfind(text, 0) == 0) return true;
        }
    }
    return false;
}

bool AllDigits(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The start of a roll's line that a crash, or a copy broken off, cut short:
// each field as a roll's line has it, the last one perhaps only begun. The
// next run starts a line of its own after it, so it stands alone.
bool IsCutShortRollLine(const std::vector<std::string>& fields) {
    // More fields than a current line holds, or an empty time, rules out a roll's start; a lone
    // time with no comma passes every check below and is skipped.
    if (fields.size() > static_cast<std::size_t>(FieldCount) || fields[0].empty()) return false;
    for (char c : fields[0]) {
        if (!(c >= '0' && c <= '9') && c != '-' && c != ' ' && c != ':' && c != '.') return false;
    }
    const std::size_t last = fields.size() - 1;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        bool fits = false;
        if (i <= static_cast<std::size_t>(AbilityCount)) {
            // A score is "?" or one or two digits; an empty score is allowed only as the last
            // field, just after its comma was written.
            fits = field == "?" || (AllDigits(field) && field.size() <= 2 && (!field.empty() || i == last));
        } else if (i == static_cast<std::size_t>(AbilityCount) + 1) {
            // The total may be empty, as an unreadable roll writes it, or hold up to three digits.
            fits = AllDigits(field) && field.size() <= 3;
        } else if (i == static_cast<std::size_t>(AbilityCount) + 2) {
            for (const char* outcome : OutcomeTexts) {
                const std::string whole = outcome;
                // Whole when a character follows; begun when it ends the line.
                fits = fits || (i < last ? field == whole
                                         : field.size() < whole.size() && whole.compare(0, field.size(), field) == 0);
            }
        } else {
            // A character's name begun: "Half-elf Fighter/Ma".
            Character whole;
            // A name that parses whole makes the line complete rather than cut short.
            fits = !ParseCharacterText(field, whole) && BeginsACharacterText(field);
        }
        if (!fits) return false;
    }
    return true;
}

}  // namespace

const char* RollOutcomeText(RollOutcome outcome) { return OutcomeTexts[static_cast<int>(outcome)]; }

std::string RollLogLine(const std::string& time, const JudgedRoll& roll, RollOutcome outcome,
                        const Character& character) {
    std::string line = time;
    for (std::int32_t score : roll.scores) {
        line += ',';
        line += score == UnmatchedScore ? std::string("?") : std::to_string(score);
    }
    line += ',';
    // An unreadable roll leaves the total empty, since its scores hold "?".
    if (outcome != RollOutcome::Unreadable) line += std::to_string(RollTotalOf(roll.scores));
    line += ',';
    line += RollOutcomeText(outcome);
    line += ',';
    line += CharacterText(character);
    return line;
}

LogLineKind ParseRollLogLine(const std::string& text, LoggedRoll& roll, std::string& error) {
    std::string line = text;
    // A CRLF line end leaves '\r' on the last field; it is removed so that the character or action
    // compares whole.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == RollLogHeader || line == OlderRollLogHeader) return LogLineKind::Skip;
    std::vector<std::string> fields = SplitFields(line);
    // Checked before the field count, since a cut-short line has too few fields and would
    // otherwise be reported as malformed.
    if (IsCutShortRollLine(fields)) return LogLineKind::Skip;
    if (static_cast<int>(fields.size()) != FieldCount && static_cast<int>(fields.size()) != OlderFieldCount) {
        error = "has " + std::to_string(fields.size()) + " fields, not " + std::to_string(FieldCount);
        return LogLineKind::Malformed;
    }
    // Cleared first so a LoggedRoll reused across lines does not keep an earlier line's character.
    roll.character.reset();
    if (static_cast<int>(fields.size()) == FieldCount) {
        Character character;
        if (!ParseCharacterText(fields.back(), character)) {
            error = "has the character '" + fields.back() + "', not a race and class the game allows";
            return LogLineKind::Malformed;
        }
        roll.character = character;
        // With the character dropped, the action is the last field in both forms.
        fields.pop_back();
    }
    const std::string& action = fields.back();
    int outcome = -1;
    for (int i = 0; i < 4; ++i) {
        if (action == OutcomeTexts[i]) outcome = i;
    }
    if (outcome < 0) {
        error = "has the action '" + action + "', not stored, unreadable, not better or below minimums";
        return LogLineKind::Malformed;
    }
    roll.outcome = static_cast<RollOutcome>(outcome);
    // An unreadable roll has "?" scores and no total, so nothing more is checked; it is skipped
    // rather than counted.
    if (roll.outcome == RollOutcome::Unreadable) return LogLineKind::Skip;
    for (int i = 0; i < AbilityCount; ++i) {
        std::int32_t& score = roll.scores[static_cast<std::size_t>(i)];
        // A race's adjustment may show a score from 1 to 25, and Kestrane reads one once recorded.
        if (!ParseSmallNumber(fields[static_cast<std::size_t>(1 + i)], score) || score < LowestRecordableScore ||
            score > HighestRecordableScore) {
            error = "has the score '" + fields[static_cast<std::size_t>(1 + i)] + "', not one of 1 to 25";
            return LogLineKind::Malformed;
        }
    }
    // The total must equal RollTotalOf the parsed scores: "18,10,12,9,11,13,73" passes, while a
    // total of 74 is malformed.
    if (!ParseSmallNumber(fields[1 + AbilityCount], roll.total) || roll.total != RollTotalOf(roll.scores)) {
        error = "has the total '" + fields[1 + AbilityCount] + "', not the sum of its scores";
        return LogLineKind::Malformed;
    }
    return LogLineKind::Roll;
}
