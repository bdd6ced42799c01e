// KESTRANE.EXE against the stand-in with a KESTRANE.DAT that does not fit the
// screen: a roll it cannot read is never Stored, whatever it would total, and a
// batch with nothing readable stops with its own message.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/roll_judgement.h"
#include "roller/roller_loop.h"
#include "shell/startup.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"

namespace {

using wintest::KestraneProcess;
using wintest::Millis;

bool Shows(const AbilityScores& roll, int value) {
    for (std::int32_t score : roll) {
        if (score == value) return true;
    }
    return false;
}

class KestraneUnreadable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetProcessTexts(); }
    void SetUp() override {
        ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
        file_ = wintest::ReadFileBytes(dir_.File("KESTRANE.DAT"));
        ASSERT_EQ(file_.size(), TemplateFileSize);
    }
    void WriteTemplates() { wintest::WriteFileBytes(dir_.File("KESTRANE.DAT"), file_); }
    unsigned char* Record(int value) { return file_.data() + TemplateRecordOffset(value); }

    wintest::ScratchDir dir_{"e2e-unreadable"};
    std::vector<unsigned char> file_;
    std::string journal_ = dir_.File("journal.txt");
};

TEST_F(KestraneUnreadable, ARollShowingAValueTheFileLacksIsNeverStored) {
    // No picture of 17: a 17 anywhere, strength too, matches nothing.
    std::fill(Record(17), Record(17) + PixelBlockSize, 0);
    WriteTemplates();
    // Kept 60; then a roll that would total 79 if its unmatched 17 counted as 19,
    // then a readable 66; seeded random rolls after that.
    standin::WriteScript(dir_.File("script.txt"),
                         {{10, 10, 10, 10, 10, 10}, {12, 17, 12, 12, 12, 12}, {11, 11, 11, 11, 11, 11}});
    standin::StandinGame game("--seed 5 --script " + standin::Quoted(dir_.File("script.txt")) + " --journal " +
                                  standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);

    // The first Start says what will be skipped, then rolls.
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen notice;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &notice);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(notice.caption, "Kestrane");
    EXPECT_EQ(notice.text, MissingValuesNoticeText(ScoreValueBit(17)));
    ASSERT_TRUE(wintest::CloseMessageBox(box));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Pausing for 2 seconds..."; },
                                   Millis(120000)))
        << "status: " << kestrane.Text(IDC_STATUS);

    // Every Store followed a readable roll that beat the best; no roll with a 17
    // (or an 18/nn Strength) was Stored. Read up to the batch's closing Recall, which the game takes after the status.
    const std::vector<standin::JournalRecord> records = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    ASSERT_GE(records.size(), 4u);
    ASSERT_EQ(records[1].event, "recall");
    std::int32_t best = RollTotalOf(records[1].kept);
    int rerolls = 0;
    int skipped = 0;
    const std::size_t first = standin::FirstBatchBegins(records);
    for (std::size_t i = first; i + 1 < records.size(); ++i) {
        if (records[i].event != "reroll") continue;
        ++rerolls;
        // A fighter's 18/nn matches no picture: with the 17 missing from the
        // file it could be that 17, so it is unreadable too.
        const bool readable = !Shows(records[i].shown, 17) && records[i].shownPercentile == 0;
        skipped += !readable;
        const bool stored = records[i + 1].event == "store";
        EXPECT_EQ(stored, readable && RollTotalOf(records[i].shown) > best) << "reroll " << rerolls;
        if (stored) best = RollTotalOf(records[i].shown);
    }
    EXPECT_EQ(rerolls, BatchSize);
    ASSERT_GT(records.size(), first + 2);
    EXPECT_EQ(records[first + 1].event, "reroll") << "the 79 that cannot be read was not Stored";
    EXPECT_EQ(records[first + 2].event, "store") << "the readable 66 after it was";
    EXPECT_EQ(RollTotalOf(records.back().kept), best);
    EXPECT_GT(skipped, 0);
    EXPECT_EQ(wintest::CaptionBeforeOdds(kestrane.window()), "Kestrane" + UnreadableRollsNote(skipped));
    wintest::SaveScreenshot("unreadable-rolls-skipped");

    // A second Start rolls at once: the notice is shown once a process.
    ASSERT_TRUE(SendMessageA(kestrane.Control(IDC_STOP), BM_CLICK, 0, 0) == 0);
    ASSERT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Running (", 0) == 0; },
                                   Millis(10000)));
    EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// The first Start names only the missing values the player's character needs:
// a half-elf druid shows no 3 below Strength (Dexterity and Constitution start
// at 6, Intelligence at 4), so a file without one is complete for a druid, and
// a human fighter's notice names it.
TEST_F(KestraneUnreadable, TheFirstStartNamesOnlyMissingValuesTheCharacterNeeds) {
    const std::vector<unsigned char> whole = file_;
    // A section of extra values cut 10 bytes in: named whatever the character.
    const std::vector<unsigned char> cutSection = {'K', 'E', 'S', 'T', 'X', 'V', '0', '1', 2, 0};
    const std::string damaged = DamagedExtrasNoticeText();
    const struct {
        const char* character;
        std::vector<int> lacking;
        std::string notice;  // empty: no notice
        std::vector<unsigned char> tail = {};
    } cases[] = {
        {"--race half-elf --class druid", {3}, ""},
        {"", {3}, MissingValuesNoticeText(ScoreValueBit(3))},
        {"--race half-elf --class druid", {3, 4}, MissingValuesNoticeText(ScoreValueBit(4))},
        {"", {}, damaged, cutSection},
        {"", {3}, damaged + CrLf + CrLf + MissingValuesNoticeText(ScoreValueBit(3)), cutSection},
        {"", {}, DamagedLooksNoticeText(), {'K', 'E', 'S', 'T', '1', '8', 'N', 'N', 1, 0}},
    };
    standin::StandinGame game("--seed 5", dir_.path());
    ASSERT_TRUE(game.ready());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.character) + " without " + std::to_string(c.lacking.size()) + " values");
        file_ = whole;
        for (int value : c.lacking) std::fill(Record(value), Record(value) + PixelBlockSize, 0);
        file_.insert(file_.end(), c.tail.begin(), c.tail.end());
        WriteTemplates();
        KestraneProcess kestrane(dir_.path(), c.character);
        ASSERT_NE(kestrane.window(), nullptr);
        wintest::PressButton(kestrane.Control(IDC_START));
        if (!c.notice.empty()) {
            wintest::MessageBoxSeen notice;
            HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &notice);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(notice.text, c.notice);
            ASSERT_TRUE(wintest::CloseMessageBox(box));
        }
        ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Running (", 0) == 0; },
                                       Millis(10000)))
            << kestrane.Text(IDC_STATUS);
        EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);
        ASSERT_TRUE(SendMessageA(kestrane.Control(IDC_STOP), BM_CLICK, 0, 0) == 0);
        EXPECT_EQ(kestrane.Close(), DWORD(0));
        // The next case starts a window of the same class and title.
        EXPECT_TRUE(wintest::WaitUntil([&] { return !IsWindow(kestrane.window()); }, Millis(10000)));
    }
    EXPECT_EQ(game.Close(), DWORD(0));
}

// How wide `text` is drawn in a caption, in pixels.
int CaptionTextWidth(const std::string& text) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ before = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, before);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cx;
}

// A fighter's file without 18/nn looks: the first Start of the session says
// so in the caption while it rolls, with no box in the way, and never again;
// a mage's file says nothing. The note fits the caption of Kestrane's narrow
// window beside its name (tried as a new user would, the whole sentence
// showed only "KESTRANE.DAT records no..." there).
TEST_F(KestraneUnreadable, TheFirstStartSaysOnceInTheCaptionThatAWarriorsFileHasNo18Looks) {
    WriteTemplates();
    standin::StandinGame game("--seed 5", dir_.path());
    ASSERT_TRUE(game.ready());
    const std::string note = NoEighteenLooksStartNote;
    for (const char* character : {"--class fighter", "--class mage"}) {
        SCOPED_TRACE(character);
        KestraneProcess kestrane(dir_.path(), character);
        ASSERT_NE(kestrane.window(), nullptr);
        const bool fighter = std::string(character) == "--class fighter";
        for (const bool first : {true, false}) {
            wintest::PressButton(kestrane.Control(IDC_START));
            ASSERT_TRUE(wintest::WaitUntil(
                [&] { return wintest::WindowText(kestrane.window()).find(" - next better roll") != std::string::npos; },
                Millis(15000)))
                << wintest::WindowText(kestrane.window());
            const std::string caption = wintest::WindowText(kestrane.window());
            EXPECT_EQ(caption.find(note) != std::string::npos, fighter && first) << caption;
            if (fighter && first) {
                RECT window{};
                GetWindowRect(kestrane.window(), &window);
                // The caption's room up to the note's end: the window less its
                // frame, its icon and its close button.
                const int room = (window.right - window.left) - 2 * GetSystemMetrics(SM_CXFRAME) -
                                 GetSystemMetrics(SM_CXSMICON) - GetSystemMetrics(SM_CXSIZE);
                EXPECT_LE(CaptionTextWidth(caption.substr(0, caption.find(note) + note.size())), room)
                    << "room for " << room << " pixels";
                wintest::SaveScreenshot("kestrane-no-18-looks");
            }
            EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);
            ASSERT_TRUE(SendMessageA(kestrane.Control(IDC_STOP), BM_CLICK, 0, 0) == 0);
            EXPECT_EQ(wintest::WindowText(kestrane.window()).find(note), std::string::npos) << "told while rolling";
        }
        EXPECT_EQ(kestrane.Close(), DWORD(0));
        EXPECT_TRUE(wintest::WaitUntil([&] { return !IsWindow(kestrane.window()); }, Millis(10000)));
    }
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Two files that fit no roll: every record one bright byte away from the
// screen's look (the sixteen still distinct, so none counts as missing), and a
// copy cut off at 5,000 bytes, inside the 7's record, which lacks 7 to 18. The
// batch stops with its own message, and the panel shows the kept roll as far
// as it could be read: "?" for the rest, never a 19, and no total.
TEST_F(KestraneUnreadable, ABatchWithNothingReadableStopsWithItsOwnMessageAndShowsNoTotal) {
    const std::vector<unsigned char> whole = file_;
    const struct {
        const char* name;
        bool cut;
    } cases[] = {{"records off by a byte", false}, {"cut inside the 7's record", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file_ = whole;
        if (c.cut) {
            file_.resize(5000);
        } else {
            for (int value = LowestScore; value <= HighestScore; ++value) Record(value)[3] = 200;
        }
        WriteTemplates();
        std::remove(journal_.c_str());
        standin::StandinGame game("--seed 9 --journal " + standin::Quoted(journal_), dir_.path());
        ASSERT_TRUE(game.ready());
        KestraneProcess kestrane(dir_.path());
        ASSERT_NE(kestrane.window(), nullptr);

        wintest::PressButton(kestrane.Control(IDC_START));
        wintest::MessageBoxSeen seen;
        HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(120000), &seen);
        ASSERT_NE(box, nullptr);
        if (c.cut) {
            // The cut records are missing, said at the first Start.
            EXPECT_EQ(seen.text, MissingValuesNoticeText(AllScoreValues & ~(ScoreValueBit(3) | ScoreValueBit(4) |
                                                                             ScoreValueBit(5) | ScoreValueBit(6))));
            ASSERT_TRUE(wintest::CloseMessageBox(box));
            box = wintest::WaitForMessageBox(kestrane.id(), Millis(120000), &seen);
            ASSERT_NE(box, nullptr);
        }
        EXPECT_EQ(seen.caption, "Kestrane");
        EXPECT_EQ(seen.text, UnreadableBatchText());
        EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Stopped...");

        const std::string best = kestrane.Text(IDC_BEST);
        EXPECT_EQ(best, "BEST ROLL ... unreadable (# 0)");
        int unread = 0;
        for (int label : {IDC_STR, IDC_INT, IDC_WIS, IDC_DEX, IDC_CON, IDC_CHR}) {
            const std::string text = kestrane.Text(label);
            EXPECT_EQ(text.find("19"), std::string::npos) << text;
            unread += text.size() >= 2 && text.compare(text.size() - 2, 2, " ?") == 0;
        }
        EXPECT_GT(unread, 0);
        wintest::SaveScreenshot(c.cut ? "unreadable-cut-file-panel" : "unreadable-batch-panel");
        ASSERT_TRUE(wintest::CloseMessageBox(box));

        const std::vector<standin::JournalRecord> records = standin::WaitForJournalEndingWith(journal_, "recall", 2);
        int rerolls = 0;
        for (const standin::JournalRecord& record : records) {
            rerolls += record.event == "reroll";
            EXPECT_NE(record.event, "store");
        }
        EXPECT_EQ(rerolls, BatchSize);
        // Stopped for good: no further batch starts.
        wintest::PumpMessagesFor(Millis(500));
        EXPECT_EQ(standin::ReadJournal(journal_).size(), records.size());

        EXPECT_EQ(kestrane.Close(), DWORD(0));
        EXPECT_EQ(game.Close(), DWORD(0));
        // A closed window can take a while to go; the next case starts windows
        // of the same class and title.
        EXPECT_TRUE(wintest::WaitUntil([&] { return !IsWindow(kestrane.window()) && !IsWindow(game.window()); },
                                       Millis(10000)));
    }
}

}  // namespace
