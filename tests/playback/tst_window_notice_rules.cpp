// What a playback window says of its search's answer, in the cases the
// operator meets: a window never shows a part of an answer as the whole of
// it, and says "No record found!" only where a whole answer holds nothing for
// the day shown.

#include "playback/PlaybackSearchRules.h"
#include "videogrid/SingleScreen.h"

#include <QtTest>

using PlaybackSearchRules::AnswerState;

// Feeds a table of search states through the rule that picks a notice and the lookup that gives
// its text, then compares the result with the exact wording expected. Both are called directly, so
// no window is built. Qt Test runs the data slot first, then the test slot once per row. The
// metatype lets the state travel through the table's columns.
Q_DECLARE_METATYPE(PlaybackSearchRules::AnswerState)

namespace {

// The word the window shows over its video; empty when it shows none.
QString wordShown(AnswerState state, bool anyRecords, bool recordsShown)
{
    // HideNotice is caught before the text lookup, so a hidden notice becomes a null string rather
    // than being looked up.
    const int notice = PlaybackSearchRules::answerNotice(state, anyRecords, recordsShown);
    return notice == PlaybackSearchRules::HideNotice ? QString() : SingleScreen::noticeTextOf(notice);
}

// The words are spelled out here rather than taken from SingleScreen, so a changed text there
// fails the rows that expect it.
const QString kNoRecordWord = QStringLiteral("No record found!");
const QString kNoAnswer = QStringLiteral("The device did not answer!");
const QString kIncompleteWord = QStringLiteral("Incomplete: the search ended before the device's whole answer!");
const QString kEndUnsure =
    QStringLiteral("The device's answer could not be told from an earlier search's: what is shown may be incomplete!");

} // namespace

class TestWindowNoticeRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by the _data suffix; rename both together.
    void wordOfTheAnswer_data();
    void wordOfTheAnswer();
};

void TestWindowNoticeRules::wordOfTheAnswer_data()
{
    // Each row must stream its values in this column order and with these exact types.
    QTest::addColumn<AnswerState>("state");
    QTest::addColumn<bool>("anyRecords");
    QTest::addColumn<bool>("recordsShown");
    QTest::addColumn<QString>("word");
    QTest::newRow("searching, nothing came yet") << AnswerState::Awaited << false << false << QString();
    QTest::newRow("answered with records of the day shown") << AnswerState::Whole << true << true << QString();
    // Only a whole answer may deny records: the same two flags under GivenUp give the incomplete
    // word instead.
    QTest::newRow("answered with records of other days only") << AnswerState::Whole << true << false << kNoRecordWord;
    QTest::newRow("answered without a record") << AnswerState::Whole << false << false << kNoRecordWord;
    // For GivenUp, anyRecords picks the word: false gives no answer, true gives incomplete,
    // whether or not the day shown has records.
    QTest::newRow("silent past the give-up") << AnswerState::GivenUp << false << false << kNoAnswer;
    QTest::newRow("fell silent after records of the day shown") << AnswerState::GivenUp << true << true << kIncompleteWord;
    QTest::newRow("fell silent after records of other days") << AnswerState::GivenUp << true << false << kIncompleteWord;
    // Unlike GivenUp, a cancelled search reads as incomplete even with no records.
    QTest::newRow("cancelled before anything came") << AnswerState::Cancelled << false << false << kIncompleteWord;
    QTest::newRow("cancelled after records came") << AnswerState::Cancelled << true << true << kIncompleteWord;
    QTest::newRow("given up after an end that may have been the cancelled search's")
        << AnswerState::GivenUpEndUnsure << false << false << kEndUnsure;
    QTest::newRow("given up after records and such an end") << AnswerState::GivenUpEndUnsure << true << false
                                                            << kEndUnsure;
    // Records on show don't silence this state, whereas Whole with the same flags shows no word.
    QTest::newRow("ended, with records that may be another search's of other types")
        << AnswerState::Untold << true << true << kEndUnsure;
    QTest::newRow("its connection ended") << AnswerState::ConnectionEnded << false << false
                                          << QStringLiteral("The connection to the device ended: search again!");
    QTest::newRow("its device offline") << AnswerState::DeviceOffline << false << false
                                        << QStringLiteral("The device is offline!");
}

void TestWindowNoticeRules::wordOfTheAnswer()
{
    // QFETCH finds a column by the variable's name, so these names must match the addColumn
    // strings.
    QFETCH(AnswerState, state);
    QFETCH(bool, anyRecords);
    QFETCH(bool, recordsShown);
    QFETCH(QString, word);
    // QString equality treats null and empty alike, so a row expecting no word would also pass on
    // an empty notice text.
    QCOMPARE(wordShown(state, anyRecords, recordsShown), word);
}

QTEST_MAIN(TestWindowNoticeRules)
#include "tst_window_notice_rules.moc"
