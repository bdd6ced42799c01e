/*
 * Decides which scores of a matched roll can be believed, and builds the notices that tell the
 * player what the template file lacks or has lost. JudgeRoll may first settle an unmatched
 * Strength as a warrior's 18. It then checks each area's matched value against the values the
 * templates cannot read, blanking every doubtful score and clearing `readable`. CautiousTotalOf
 * weighs such a roll at its highest possible total. UnmatchedStrengthCounts18 and
 * SayNoEighteenLooks share one rule: an unmatched Strength is an 18 only for a warrior's class
 * while the file records no 18/nn look.
 */
#include "roller/roll_judgement.h"

#include "common/process_values.h"
#include "templates/extra_values.h"

namespace {

// Values 3 to 17: a strength that matches none of them may be any of them.
constexpr ScoreValueSet BelowHighestValues = AllScoreValues & ~ScoreValueBit(HighestScore);

// An unmatched area is readable only as a warrior's Strength while none of 3 to 17 is missing;
// were 12 missing, an unmatched Strength could be a 12. A matched value is readable unless it is
// one of the missing values.
bool ScoreReadable(Ability ability, std::int32_t matched, ScoreValueSet missingValues, bool unmatchedStrengthIs18) {
    if (matched == UnmatchedScore) {
        return ability == Strength && unmatchedStrengthIs18 && (missingValues & BelowHighestValues) == 0;
    }
    return !HasScoreValue(missingValues, matched);
}

}  // namespace

JudgedRoll JudgeRoll(const AbilityScores& matched, ScoreValueSet missingValues, bool unmatchedStrengthIs18) {
    JudgedRoll roll;
    roll.scores = matched;
    // The loop below judges `matched`, not these settled scores, so whatever
    // SettleUnmatchedStrength writes for Strength stays only when ScoreReadable accepts the
    // unmatched Strength; otherwise it is put back to UnmatchedScore.
    if (unmatchedStrengthIs18) SettleUnmatchedStrength(roll.scores);
    for (int ability = Strength; ability < AbilityCount; ++ability) {
        const auto index = static_cast<std::size_t>(ability);
        const bool readable =
            ScoreReadable(static_cast<Ability>(ability), matched[index], missingValues, unmatchedStrengthIs18);
        // One doubtful area makes the whole roll unreadable, but the loop still runs on so that
        // every other doubtful score is blanked too.
        roll.readable = roll.readable && readable;
        if (!readable) roll.scores[index] = UnmatchedScore;
    }
    return roll;
}

bool UnmatchedStrengthCounts18(const Character& character, const std::vector<PixelBlock>& eighteenLooks) {
    return RulesOf(character.characterClass).warrior && eighteenLooks.empty();
}

bool SayNoEighteenLooks(const Character& character, const std::vector<PixelBlock>& eighteenLooks,
                        bool looksDamaged, ScoreValueSet missingValues) {
    return UnmatchedStrengthCounts18(character, eighteenLooks) && !looksDamaged &&
           (missingValues & BelowHighestValues) == 0;
}

std::string NoEighteenLooksText() {
    return std::string(TemplateFileName) +
           " records no 18/nn Strength looks: a Strength that matches no picture counts as 18. Capture a few with "
           "the template maker";
}

std::int32_t CautiousTotalOf(const JudgedRoll& roll, Race race) {
    std::int32_t total = 0;
    for (int ability = Strength; ability < AbilityCount; ++ability) {
        const std::int32_t score = roll.scores[static_cast<std::size_t>(ability)];
        // An unreadable score counts at the race's highest shown value for that ability, so the
        // total is an upper bound; readable scores count as read.
        total += score != UnmatchedScore ? score : ShownRange(race, static_cast<Ability>(ability)).highest;
    }
    return total;
}

std::string MissingValuesNoticeText(ScoreValueSet missingValues) {
    // True when at most one bit is set, since clearing the lowest set bit then leaves nothing:
    // 0b100 reads as one value, 0b110 as two.
    const bool one = (missingValues & (missingValues - 1)) == 0;
    return std::string("KESTRANE.DAT has no usable picture of the ") + (one ? "value " : "values ") +
           ScoreValueListText(missingValues) + "." + CrLf + CrLf +
           "A roll that shows " + (one ? "it" : "one of them") +
           " cannot be read: Kestrane skips it and never Stores it." + CrLf + CrLf +
           "To read every roll, make the file again with the template maker, KESTRANE-TEMPLATES.EXE." + CrLf +
           CrLf + ExtraValuesHintText();
}

std::string DamagedExtrasNoticeText() {
    return DamagedExtraValuesText(TemplateFileName) + CrLf + CrLf +
           "A roll that shows one of those values cannot be read: Kestrane skips it and never Stores it." + CrLf +
           CrLf +
           "To read them again, put back a copy of KESTRANE.DAT made before the damage, or record them afresh with "
           "the template maker, KESTRANE-TEMPLATES.EXE (capture --drop-damaged, or answer Yes when its window asks).";
}

std::string DamagedLooksNoticeText() {
    return DamagedEighteenLooksText(TemplateFileName) + CrLf + CrLf +
           "For a warrior, a Strength that matches no picture counts as 18 again, as with a file that records no "
           "looks, once the file lacks none of 3 to 17." + CrLf + CrLf +
           "To read them again, put back a copy of KESTRANE.DAT made before the damage, or gather them afresh with "
           "the template maker, KESTRANE-TEMPLATES.EXE (capture --drop-damaged, or answer Yes when its window asks).";
}

std::string ExtraValuesHintText() {
    return "A score your race shows beyond 3 to 18, such as an elf's Dexterity of 19, is read once the file"
           " holds its picture: run the template maker's Auto (or 'collect') with your race and class set, and type"
           " the value when it is marked as new.";
}
