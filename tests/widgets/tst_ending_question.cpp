// The question before the client ends, while downloads go on behind it: what
// is pending is judged when the operator answers, and a change since the
// question was shown is told before anything ends.

#include "ModalBoxWatch.h"

#include "core/DownloadActivity.h"
#include "widgets/EndingQuestion.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {

using Pending = DownloadActivity::Pending;

const QString kQuestion = QStringLiteral("Exit the program?");
const QString kChanged = QStringLiteral("The downloads changed while the question was open.");
const QString kOneBegun =
    QStringLiteral("1 download is not finished. It will be stopped and its partial file deleted.");
const QString kOneWaiting =
    QStringLiteral("1 download is waiting to start. It will be removed from the download list.");
const QString kOnePausedEmpty =
    QStringLiteral("1 download is paused with no partial file. It will be removed from the download list.");
const QString kOneSaving =
    QStringLiteral("1 alarm recording is being saved. The save will stop; its file keeps what was saved.");

// One scenario. Entry i of answers and of texts belongs to the i-th box, so both lists need the
// same length: a box beyond the last answer is closed without its text being recorded.
struct Row
{
    Pending asked;        // pending when the question is shown
    Pending meanwhile;    // pending once it is open
    QStringList answers;  // "Enter", "Yes" or "No", one per box
    QStringList texts;    // the boxes' texts
    bool ends;            // what the question returns
};

QString lines(const QStringList &parts)
{
    return parts.join(QLatin1Char('\n'));
}

} // namespace

// addColumn and QFETCH carry a Row inside a QVariant, which needs this declaration; it specialises
// a Qt template and so stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Row)

class TestEndingQuestion : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, also when a check failed and returned early: judgedWhenAnswered()
    // leaves behind a counter that refers to its own local variable.
    void cleanup() { DownloadActivity::instance().clearCounter(this); }
    void judgedWhenAnswered_data();
    void judgedWhenAnswered();
    void countersAddUp();
};

void TestEndingQuestion::judgedWhenAnswered_data()
{
    QTest::addColumn<Row>("row");
    const Pending none;
    // The four counts stand in the order begun, paused with no partial file, waiting, alarm
    // recordings being saved, as the texts expected below show.
    const Pending oneBegun{1, 0, 0, 0};
    const Pending oneWaiting{0, 0, 1, 0};
    const Pending oneEach{1, 0, 1, 0};
    QTest::newRow("nothing pending, nothing starts: Enter ends")
        << Row{none, none, {"Enter"}, {kQuestion}, true};
    // Enter means yes in the first box, where nothing would be lost, and no in the second, where
    // one download would be.
    QTest::newRow("nothing pending, a download starts: Enter is asked again, and keeps it")
        << Row{none, oneBegun, {"Enter", "Enter"}, {kQuestion, lines({kChanged, kOneBegun, kQuestion})}, false};
    // Both totals are 1 and only the kind differs: a comparison of the sums would miss this
    // change.
    QTest::newRow("the waiting one starts: Yes is asked again")
        << Row{oneWaiting, oneBegun, {"Yes", "Yes"},
               {lines({kOneWaiting, kQuestion}), lines({kChanged, kOneBegun, kQuestion})}, true};
    // Waiting goes from 2 to 1 while begun stays at 1. Less would be lost than was told, yet the
    // question comes again, as something is still pending.
    QTest::newRow("the next one starts behind the finished one")
        << Row{Pending{1, 0, 2, 0}, oneEach, {"Yes", "No"},
               {lines({QStringLiteral("1 download is not finished. It will be stopped and its partial file deleted."),
                       QStringLiteral("2 downloads are waiting to start. They will be removed from the download "
                                      "list."),
                       kQuestion}),
                lines({kChanged, kOneBegun, kOneWaiting, kQuestion})},
               false};
    QTest::newRow("nothing changed: Yes ends")
        << Row{oneBegun, oneBegun, {"Yes"}, {lines({kOneBegun, kQuestion})}, true};
    QTest::newRow("nothing changed: Enter keeps them")
        << Row{oneBegun, oneBegun, {"Enter"}, {lines({kOneBegun, kQuestion})}, false};
    // A change down to nothing pending needs no second box; the first Yes stands.
    QTest::newRow("the last one finished: nothing left to lose")
        << Row{oneBegun, none, {"Yes"}, {lines({kOneBegun, kQuestion})}, true};
    QTest::newRow("No while one more started")
        << Row{oneBegun, Pending{2, 0, 0, 0}, {"No"}, {lines({kOneBegun, kQuestion})}, false};
    QTest::newRow("a start failed with no partial file")
        << Row{oneBegun, Pending{0, 1, 0, 0}, {"Yes", "Yes"},
               {lines({kOneBegun, kQuestion}), lines({kChanged, kOnePausedEmpty, kQuestion})}, true};
    QTest::newRow("an alarm save started")
        << Row{none, Pending{0, 0, 0, 1}, {"Yes", "Enter"}, {kQuestion, lines({kChanged, kOneSaving, kQuestion})},
               false};
}

void TestEndingQuestion::judgedWhenAnswered()
{
    QFETCH(Row, row);
    Pending pending = row.asked;
    // Captured by reference, so that a value changed while a box is open is what the next count
    // returns.
    DownloadActivity::instance().setCounter(this, [&pending] { return pending; });
    QStringList texts;
    const ModalBoxWatch hand([&](YMessageBox *box) {
        // A further box has no answer to look up; closing it lets ask() return and the comparisons
        // run.
        if (texts.size() >= row.answers.size()) {
            box->close();
            return;
        }
        // The number of texts recorded so far is the index of this box, 0 for the first, so it is
        // read before the text is appended.
        const QString answer = row.answers.at(texts.size());
        texts << box->text();
        // Downloads move on while the box is open.
        pending = row.meanwhile;
        if (answer == QLatin1String("Enter")) {
            QWidget *focused = QApplication::focusWidget();
            // The key goes to whatever holds the focus inside the box, so the button that Enter
            // would really press decides; without such a focus the box itself gets it.
            QTest::keyClick(focused && focused->window() == box ? focused : box, Qt::Key_Return);
            return;
        }
        for (QPushButton *button : box->findChildren<QPushButton *>()) {
            if (button->text() == answer)
                button->click();
        }
    });
    const bool ends = EndingQuestion::ask(nullptr, QStringLiteral("Tip"), kQuestion);
    QCOMPARE(texts, row.texts);
    QCOMPARE(ends, row.ends);
}

void TestEndingQuestion::countersAddUp()
{
    // Only the address matters: it makes a second owner. cleanup() clears the counter of this
    // alone, so the other is cleared below.
    int other = 0;
    DownloadActivity &activity = DownloadActivity::instance();
    activity.setCounter(this, [] { return Pending{1, 0, 2, 0}; });
    activity.setCounter(&other, [] { return Pending{0, 1, 0, 1}; });
    // Summed field by field: 1+0, 0+1, 2+0, 0+1. The parentheses keep the commas in the braces
    // from splitting the macro's arguments.
    QCOMPARE(activity.pending(), (Pending{1, 1, 2, 1}));
    // A second counter of one owner replaces its first.
    activity.setCounter(&other, [] { return Pending{0, 0, 0, 1}; });
    // Had the new counter been added to the old one, this would be {1, 1, 2, 2}.
    QCOMPARE(activity.pending(), (Pending{1, 0, 2, 1}));
    activity.clearCounter(&other);
    QCOMPARE(activity.pending(), (Pending{1, 0, 2, 0}));
    activity.clearCounter(this);
    QVERIFY(!activity.pending().any());
}

QTEST_MAIN(TestEndingQuestion)
#include "tst_ending_question.moc"
