/*
 * Runs inputs through the checks and condition builders of the record search panels, then drives
 * real widgets to see that they obey the same rules. Where a _data slot exists, it fills a table
 * and the slot of the same name runs once for each row. The checks answer with a verdict, the
 * builders also fill a condition, and the tests compare both. The widget tests click or call a
 * panel and read the outcome from signal spies and from the texts that BoxAnswerer collects.
 * initTestCase runs before them and sets up what they share.
 */
#include "TestDataFolder.h"
#include "playback/ContentTitleWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/LocalVideoWidget.h"
#include "playback/SearchPanelChecks.h"
#include "shell/HCalendarWidget.h"
#include "players_fixture.h"
#include "videogrid/ViewWidget.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"
#include "records_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidgetItem>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace SearchPanelChecks;

// Verdict travels through a QtTest column and QFETCH as a QVariant, so it must be a declared
// metatype. The macro specialises a Qt template and therefore has to stand at global scope,
// outside the namespace below.
Q_DECLARE_METATYPE(SearchPanelChecks::Verdict)

namespace {

using PlaybackRecords::at;

// Keeps the typed text beside its parsed value, because the checks judge them separately: an empty
// text and an unreadable time lead to different verdicts.
Times times(const char *begin, const char *end)
{
    return {QString::fromLatin1(begin), QString::fromLatin1(end), at(begin), at(end)};
}

// Builds distinct pairs, sixteen to each first number: i = 0 gives {1, 1}, i = 15 gives {1, 16}
// and i = 16 gives {2, 1}. A count of 36 ends at {3, 4}; a count of 0 gives an empty list.
QList<QPair<int, int>> channels(int count)
{
    QList<QPair<int, int>> list;
    for (int i = 0; i < count; ++i)
        list.append({1 + i / 16, 1 + i % 16});
    return list;
}

// A whole test row in one value: the input, the verdict it must get and the field that must
// receive the focus. It spares the table a column for each member of the input.
struct DeviceRow
{
    DeviceSearch input;
    Verdict verdict;
    int focus;
};

} // namespace

// Has to follow the complete struct and come before the first addColumn or QFETCH that names it.
Q_DECLARE_METATYPE(DeviceRow)

class TestSearchPanelChecks : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this slot by its name, once, before the first test.
    void initTestCase()
    {
        initWidgetResources();
        m_folder = std::make_unique<TestDataFolder>();
    }
    void deviceSearch_data();
    void deviceSearch();
    void deviceCondition_data();
    void deviceCondition();
    void atmConditionKeepsTheRecordType();
    void cardNumberIsCutOnACharacter_data();
    void cardNumberIsCutOnACharacter();
    void localSearch_data();
    void localSearch();
    void localConditionFileType_data();
    void localConditionFileType();
    void viewModeEmitsTheViewKey();
    void emptyCardRefusedFirstInViewMode();
    void quietConditionShowsNothing();
    void localPanelShowModel();
    void titleBarToggles();
    void timeIsTypedAsShownWithOneTabPerEditor_data();
    void timeIsTypedAsShownWithOneTabPerEditor();

private:
    // Created in initTestCase and held by the test object, so it outlives every single test.
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestSearchPanelChecks::deviceSearch_data()
{
    QTest::addColumn<DeviceRow>("row");
    const Times day = times("2024-03-01 00:00:00", "2024-03-01 23:59:59");
    // Sets only the channel count and the times. The remaining fields keep their defaults, and the
    // rows that need ATM search or view mode switch them on afterwards.
    auto org = [&](int checked, Times span) {
        DeviceSearch input;
        input.checkedChannels = checked;
        input.times = span;
        return input;
    };
    QTest::newRow("one channel, one day") << DeviceRow{org(1, day), Verdict::Accept, FocusNone};
    QTest::newRow("no channel ticked") << DeviceRow{org(0, day), Verdict::SelectChannel, FocusNone};
    // The limit counts whole days. This span is ten days, 23 hours, 59 minutes and 59 seconds and
    // still passes; the next row is one second longer, makes eleven full days and is refused.
    QTest::newRow("ten days to the last second")
        << DeviceRow{org(2, times("2024-03-01 00:00:00", "2024-03-11 23:59:59")), Verdict::Accept, FocusNone};
    QTest::newRow("eleven days")
        << DeviceRow{org(2, times("2024-03-01 00:00:00", "2024-03-12 00:00:00")), Verdict::SpanTooLong, FocusBegin};
    // The order check is strict: equal times pass, while a begin one second after the end is
    // refused in the next row.
    QTest::newRow("begin equals end")
        << DeviceRow{org(1, times("2024-03-01 08:00:00", "2024-03-01 08:00:00")), Verdict::Accept, FocusNone};
    QTest::newRow("end before begin")
        << DeviceRow{org(1, times("2024-03-01 08:00:01", "2024-03-01 08:00:00")), Verdict::BeginAfterEnd,
                     FocusBegin};
    // Begin is both empty as text and invalid as a time. The expected verdict shows that the empty
    // text is reported ahead of the invalid time.
    QTest::newRow("empty begin text") << DeviceRow{org(1, {QString(), day.endText, QDateTime(), day.end}),
                                                   Verdict::SetupTime, FocusBegin};
    // Here the end text is not empty, so the fault lies in the time itself, and the focus goes to
    // the end field instead of the begin field.
    QTest::newRow("invalid end") << DeviceRow{org(1, {day.beginText, QStringLiteral("x"), day.begin, QDateTime()}),
                                              Verdict::InvalidTime, FocusEnd};
    // Each row stores a copy of this variable, so changing it for the next row leaves the rows
    // already added as they were.
    DeviceSearch card = org(1, day);
    card.atmSearch = true;
    QTest::newRow("ATM without card") << DeviceRow{card, Verdict::CardEmpty, FocusCard};
    card.cardText = QStringLiteral("6222");
    QTest::newRow("ATM with card") << DeviceRow{card, Verdict::Accept, FocusNone};
    // No channel is ticked and the times are reversed. Either would be refused outside view mode,
    // so the rows below prove that view mode looks at neither.
    DeviceSearch view = org(0, times("2024-03-02 00:00:00", "2024-03-01 00:00:00"));
    view.viewMode = true;
    QTest::newRow("view mode without a view") << DeviceRow{view, Verdict::SelectView, FocusNone};
    view.hasCurrentView = true;
    QTest::newRow("view mode ignores the times") << DeviceRow{view, Verdict::SearchView, FocusNone};
    // The view is chosen by now, yet the missing card still stops the search: in view mode the
    // card check also applies.
    view.atmSearch = true;
    QTest::newRow("view mode, ATM without card") << DeviceRow{view, Verdict::CardEmpty, FocusCard};
}

void TestSearchPanelChecks::deviceSearch()
{
    QFETCH(DeviceRow, row);
    const Result result = checkDeviceSearch(row.input);
    QCOMPARE(result.verdict, row.verdict);
    QCOMPARE(result.focus, row.focus);
}

void TestSearchPanelChecks::deviceCondition_data()
{
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<bool>("viewMode");
    QTest::addColumn<QString>("end");
    QTest::addColumn<Verdict>("verdict");
    // 36 channels is the largest accepted count; the next row goes one over it.
    QTest::newRow("36 channels") << 36 << false << "2024-03-01 10:00:00" << Verdict::Accept;
    QTest::newRow("37 channels") << 37 << false << "2024-03-01 10:00:00" << Verdict::TooManyChannels;
    QTest::newRow("no channel") << 0 << false << "2024-03-01 10:00:00" << Verdict::NoChannelFound;
    QTest::newRow("view mode, no channel") << 0 << true << "2024-03-01 10:00:00" << Verdict::Accept;
    // The test body fixes the begin at 08:00, so 07:00 is reversed. The builder checks the order
    // even in view mode, whereas checkDeviceSearch accepts reversed times there.
    QTest::newRow("view mode, reversed") << 0 << true << "2024-03-01 07:00:00" << Verdict::BeginAfterEnd;
    // The builder has no day limit: the playback page asks it for long spans too.
    QTest::newRow("a month") << 4 << false << "2024-04-01 10:00:00" << Verdict::Accept;
}

void TestSearchPanelChecks::deviceCondition()
{
    QFETCH(int, channelCount);
    QFETCH(bool, viewMode);
    QFETCH(QString, end);
    QFETCH(Verdict, verdict);
    DeviceCondition input;
    input.viewMode = viewMode;
    input.channels = channels(channelCount);
    input.begin = at("2024-03-01 08:00:00");
    input.end = QDateTime::fromString(end, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    input.recordType = 3;
    RecordSearchCond cond;
    // A marker value that shows whether the builder touched the condition. A refusal must leave 77
    // in place, while an accepted input must overwrite it with 0.
    cond.wndIndex = 77;
    QCOMPARE(buildDeviceCondition(input, &cond).verdict, verdict);
    if (verdict != Verdict::Accept) {
        QCOMPARE(cond.wndIndex, 77);
        return;
    }
    QCOMPARE(cond.searchType, 0);
    const QList<QPair<int, int>> expected = viewMode ? QList<QPair<int, int>>() : input.channels;
    QCOMPARE(cond.channels, expected);
    // The condition carries its times as whole seconds since the epoch, hence the narrowing to
    // uint on the expected side.
    QCOMPARE(cond.beginTime, uint(input.begin.toSecsSinceEpoch()));
    QCOMPARE(cond.endTime, uint(input.end.toSecsSinceEpoch()));
    QCOMPARE(cond.recordType, 3);
    QCOMPARE(cond.fileType, 1);
    QCOMPARE(cond.searchFlag, 1);
    QCOMPARE(cond.wndIndex, 0);
    // This input asks for no ATM search, so the card buffer must read as an empty string.
    QCOMPARE(cond.cardNo[0], '\0');
}

// An ATM search adds the card and the amount to the condition but must not replace the chosen
// record type: 8 goes in and 8 comes out, with the text "500" turned into the number 500.
void TestSearchPanelChecks::atmConditionKeepsTheRecordType()
{
    DeviceCondition input;
    input.channels = channels(1);
    input.begin = at("2024-03-01 08:00:00");
    input.end = at("2024-03-01 09:00:00");
    input.recordType = 8;
    input.atmSearch = true;
    input.cardText = QStringLiteral("6222021234");
    input.cashText = QStringLiteral("500");
    RecordSearchCond cond;
    QCOMPARE(buildDeviceCondition(input, &cond).verdict, Verdict::Accept);
    QCOMPARE(cond.recordType, 8);
    QCOMPARE(QByteArray(cond.cardNo), QByteArray("6222021234"));
    QCOMPARE(cond.cashAmount, 500);
    QCOMPARE(cond.intelliRule, 0);
}

void TestSearchPanelChecks::cardNumberIsCutOnACharacter_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("short") << QStringLiteral("12345") << QByteArray("12345");
    QTest::newRow("127 ASCII") << QString(127, QLatin1Char('7')) << QByteArray(127, '7');
    QTest::newRow("200 ASCII") << QString(200, QLatin1Char('8')) << QByteArray(127, '8');
    // 126 ASCII bytes and a three-byte character: the character does not fit whole.
    QTest::newRow("character across the limit")
        << QString(126, QLatin1Char('1')) + QStringLiteral("卡") << QByteArray(126, '1');
    // U+5361 takes three bytes in UTF-8. 42 of them fill 126 bytes, and a 43rd would need 129,
    // which is over the 127 that remain beside the terminator.
    QTest::newRow("characters only") << QString(50, QChar(0x5361)) << QString(42, QChar(0x5361)).toUtf8();
}

void TestSearchPanelChecks::cardNumberIsCutOnACharacter()
{
    QFETCH(QString, card);
    QFETCH(QByteArray, stored);
    char out[128];
    // Filling the buffer with a visible byte exposes a missing terminator: on a zeroed buffer the
    // text would end correctly even if copyCardNumber never wrote one.
    std::memset(out, 'x', sizeof(out));
    copyCardNumber(out, card);
    QCOMPARE(QByteArray(out), stored);
    // A character cut in half decodes to a replacement character, which encodes to other bytes.
    // The round trip gives the same bytes only when the cut falls between characters.
    QVERIFY(QString::fromUtf8(out).toUtf8() == QByteArray(out));
    // Checked for short cards too: "12345" ends long before this byte, so the zero here can only
    // come from copyCardNumber, as the buffer was filled with 'x'.
    QCOMPARE(out[127], '\0');
}

void TestSearchPanelChecks::localSearch_data()
{
    QTest::addColumn<bool>("channelItem");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<Verdict>("verdict");
    QTest::newRow("channel, one day") << true << "2024-03-01 00:00:00" << "2024-03-01 23:59:59" << Verdict::Accept;
    QTest::newRow("not a channel") << false << "2024-03-01 00:00:00" << "2024-03-01 23:59:59"
                                   << Verdict::SelectChannel;
    // Local search has no day limit: almost six months pass here, while the device search refuses
    // eleven days.
    QTest::newRow("several months") << true << "2024-01-01 00:00:00" << "2024-06-30 00:00:00" << Verdict::Accept;
    QTest::newRow("begin equals end") << true << "2024-03-01 08:00:00" << "2024-03-01 08:00:00" << Verdict::Accept;
    QTest::newRow("reversed") << true << "2024-03-02 00:00:00" << "2024-03-01 00:00:00" << Verdict::BeginAfterEnd;
    QTest::newRow("no end") << true << "2024-03-01 00:00:00" << "" << Verdict::SetupTime;
}

void TestSearchPanelChecks::localSearch()
{
    QFETCH(bool, channelItem);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(Verdict, verdict);
    LocalSearch input;
    input.channelItem = channelItem;
    // The temporary byte arrays live until the end of this statement, and times() has copied their
    // text by then.
    input.times = times(begin.toLatin1().constData(), end.toLatin1().constData());
    QCOMPARE(checkLocalSearch(input).verdict, verdict);
}

void TestSearchPanelChecks::localConditionFileType_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<int>("fileType");
    QTest::newRow("video") << true << false << 1;
    QTest::newRow("picture") << false << true << 2;
    // With neither option set the builder falls back to 1, the same value as for video.
    QTest::newRow("neither") << false << false << 1;
}

void TestSearchPanelChecks::localConditionFileType()
{
    QFETCH(bool, video);
    QFETCH(bool, picture);
    QFETCH(int, fileType);
    // The device id and the channel get different numbers, so that swapping them would show in the
    // comparisons below.
    LocalCondition input{5, 3, video, picture, at("2024-03-01 08:00:00"), at("2024-03-01 09:00:00")};
    RecordSearchCond cond;
    QCOMPARE(buildLocalCondition(input, &cond).verdict, Verdict::Accept);
    QCOMPARE(cond.fileType, fileType);
    QCOMPARE(cond.deviceId, 5);
    QCOMPARE(cond.channel, 3);
    QCOMPARE(cond.searchFlag, 1);
    // A local search names its one channel in cond.channel; the list used for device searches
    // stays empty.
    QVERIFY(cond.channels.isEmpty());
    QCOMPARE(cond.recordType, 0);
}

// A search in view mode must send the key of the current view and no record condition.
void TestSearchPanelChecks::viewModeEmitsTheViewKey()
{
    DeviceVideoWidget panel;
    panel.viewTitle()->toggleButtonClicked();
    QCOMPARE(panel.searchMode(), 1);
    auto *item = new QTreeWidgetItem(ViewWidget::PlanViewItemType);
    item->setData(0, Qt::UserRole, 42);
    // The tree takes ownership of the item here and deletes it, so the test must not.
    panel.viewTree()->addTopLevelItem(item);
    panel.viewTree()->setCurrentItem(item);
    // Times out of order do not matter here.
    panel.beginEdit()->setDateTime(panel.endEdit()->dateTime().addDays(1));
    // The spies are attached after the panel is prepared, so they count only what the search click
    // emits.
    QSignalSpy keys(&panel, &DeviceVideoWidget::planviewDoubleClicked);
    QSignalSpy conds(&panel, &DeviceVideoWidget::onSignalSearchRecord);
    QSignalSpy resets(&panel, &DeviceVideoWidget::signalResetTimelineHistory);
    panel.onClickSearchRecord();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(keys.count(), 1);
    // Compared as text, since the leading zeros are part of the key.
    QCOMPARE(keys.first().first().toString(), QStringLiteral("0000423"));
    QCOMPARE(conds.count(), 0);
}

// No view is selected either, so two checks could refuse this search. The single text expected
// below shows that the card is checked before the view.
void TestSearchPanelChecks::emptyCardRefusedFirstInViewMode()
{
    DeviceVideoWidget panel;
    panel.viewTitle()->toggleButtonClicked();
    panel.atmOption()->setChecked(true);
    // Must exist before the click, because the refusal is reported while onClickSearchRecord runs.
    BoxAnswerer answerer;
    QSignalSpy keys(&panel, &DeviceVideoWidget::planviewDoubleClicked);
    panel.onClickSearchRecord();
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("Card can't be empty!")});
    QCOMPARE(keys.count(), 0);

    // "Reset" returns to the record type list and empties the card.
    panel.cardEdit()->setText(QStringLiteral("1"));
    panel.recordTypeList()->setCurrentIndex(2);
    panel.onClickResetRule();
    // The ATM option was checked at the start of the test, so this shows that the reset switches
    // the option back and does not only clear the fields.
    QVERIFY(panel.eventOption()->isChecked());
    QCOMPARE(panel.recordTypeList()->currentData().toInt(), 0);
    QVERIFY(panel.cardEdit()->text().isEmpty());
}

void TestSearchPanelChecks::quietConditionShowsNothing()
{
    DeviceVideoWidget panel;
    BoxAnswerer answerer;
    // An arbitrary value that a refused call must leave in the variant.
    QVariant cond(42);
    // The empty tree has no channel: refused without a box, the variant untouched.
    QCOMPARE(panel.searchConditionQuietly(cond), -1);
    QCOMPARE(cond, QVariant(42));
    // Same refusal as the quiet call above, but this one tells the operator, so exactly one text
    // is expected afterwards.
    QCOMPARE(panel.getSearchCondition(cond), -1);
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("Can not find anny device channel,recheck please!")});
    // In view mode there is nothing to tick; the record type travels.
    panel.viewTitle()->toggleButtonClicked();
    panel.recordTypeList()->setCurrentIndex(2);
    QCOMPARE(panel.searchConditionQuietly(cond), 0);
    // The entry at index 2 of the list carries record type 3: the condition takes the entry's
    // data, not its index.
    QCOMPARE(cond.value<RecordSearchCond>().recordType, 3);
    QCOMPARE(answerer.texts.size(), 1);
}

void TestSearchPanelChecks::localPanelShowModel()
{
    LocalVideoWidget panel;
    QCOMPARE(panel.getShowModel(), 0);
    // Both spies watch the whole test, so the single video signal expected at the end also proves
    // that the picture clicks emitted none.
    QSignalSpy photo(&panel, &LocalVideoWidget::signalShowPhotoModel);
    QSignalSpy video(&panel, &LocalVideoWidget::signalShowVideoModel);
    panel.pictureOption()->click();
    QCOMPARE(photo.count(), 1);
    QCOMPARE(panel.getShowModel(), int(LocalVideoWidget::kPictureModel));
    // A click that leaves the option checked still reports it.
    panel.pictureOption()->click();
    QCOMPARE(photo.count(), 2);
    BoxAnswerer answerer;
    QSignalSpy searches(&panel, &LocalVideoWidget::onSignalSearchRecord);
    // No current item: no channel.
    panel.onClickSearchRecord();
    QCOMPARE(answerer.texts, QStringList{QStringLiteral("Select channel,please!")});
    QCOMPARE(searches.count(), 0);
    panel.resetCondition();
    QCOMPARE(video.count(), 1);
    QCOMPARE(panel.getShowModel(), 0);
}

void TestSearchPanelChecks::titleBarToggles()
{
    ContentTitleWidget title;
    title.resize(200, 26);
    title.show();
    QVERIFY(QTest::qWaitForWindowExposed(&title));
    QSignalSpy expanded(&title, &ContentTitleWidget::ExpandContent);
    QSignalSpy collapsed(&title, &ContentTitleWidget::CollapseContent);
    PushButton *button = title.toggleButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Waits with the event loop running, as the button's click may reach the title bar only after
    // mouseClick has returned.
    QTRY_COMPARE(collapsed.count(), 1);
    QCOMPARE(button->imageName(), QStringLiteral(":/iconButton/icon-down"));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTRY_COMPARE(expanded.count(), 1);
    QCOMPARE(collapsed.count(), 1);
    QVERIFY(title.isExpanded());

    // A right release on the strip does nothing; a left one toggles.
    QTest::mouseClick(&title, Qt::RightButton, {}, QPoint(20, 10));
    // Lets pending events run first, so that a toggle arriving late would still be counted by the
    // next line.
    QCoreApplication::processEvents();
    QCOMPARE(collapsed.count() + expanded.count(), 2);
    QTest::mouseClick(&title, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(collapsed.count(), 2);

    // A silent setExpanded(false), then a click expands.
    title.setExpanded(true);
    title.setExpanded(false);
    // The total is still 3, two from the button and one from the strip, so neither setExpanded
    // call emitted anything.
    QCOMPARE(collapsed.count() + expanded.count(), 3);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTRY_COMPARE(expanded.count(), 2);
    QCOMPARE(collapsed.count(), 2);
}

void TestSearchPanelChecks::timeIsTypedAsShownWithOneTabPerEditor_data()
{
    QTest::addColumn<bool>("local");
    QTest::newRow("device records") << false;
    QTest::newRow("local records") << true;
}

// The time typed as the editor shows it is the time entered; one Tab leads
// from the begin editor to the end editor, F4 opens the calendar beside the
// editor, and Escape closes it with nothing changed.
void TestSearchPanelChecks::timeIsTypedAsShownWithOneTabPerEditor()
{
    QFETCH(bool, local);
    // Owns whichever panel is built. The editors are read from the concrete class first, because
    // QWidget does not offer them.
    std::unique_ptr<QWidget> panel;
    QDateTimeEdit *begin = nullptr;
    QDateTimeEdit *end = nullptr;
    if (local) {
        auto *files = new LocalVideoWidget;
        begin = files->beginEdit();
        end = files->endEdit();
        panel.reset(files);
    } else {
        auto *device = new DeviceVideoWidget;
        begin = device->beginEdit();
        end = device->endEdit();
        panel.reset(device);
    }
    panel->show();
    // An exposed window is not enough here: QApplication::focusWidget() reports a widget only
    // while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    // Arriving as if by Tab puts the editor on its first section, so the typed text starts at the
    // year.
    begin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(begin, QStringLiteral("2026-12-15 01:02:03"));
    QCOMPARE(begin->dateTime(), QDateTime(QDate(2026, 12, 15), QTime(1, 2, 3)));
    QTest::keyClick(begin, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), end);

    auto *calendar = panel->findChild<HCalendarWidget *>();
    QVERIFY(calendar);
    const QDateTime before = end->dateTime();
    QTest::keyClick(end, Qt::Key_F4);
    QTRY_VERIFY(calendar->isVisible());
    // Escape is sent to the focused widget, so the test first waits until the focus has moved into
    // the calendar. Sent earlier, the key would still go to the editor.
    QTRY_VERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(calendar->isHidden());
    QCOMPARE(end->dateTime(), before);
}

QTEST_MAIN(TestSearchPanelChecks)
#include "tst_search_panel_checks.moc"
