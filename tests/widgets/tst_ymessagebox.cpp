// The standard message box: its size follows the text, line by line and within
// its screen, each button answers its own code, and a question closed without a
// button answers No.

#include "widgets_fixture.h"

#include "TestDataFolder.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// Runs `act` on the next message box once it is shown modally.
void whenBoxShows(std::function<void(YMessageBox *)> act)
{
    // showMessage() does not return until the box is answered, so a test has to arrange its action
    // beforehand. The timer fires inside the box's own event loop and looks for the box every 5
    // ms.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // The cast gives null when no modal widget is open or when it is of another type; the
        // timer then simply tries again.
        auto *box = qobject_cast<YMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before `act` runs, because `act` may process events and a further tick would run
        // it a second time. The timer is inside its own signal here, so it is deleted later and
        // not on the spot.
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start();
}

// Matches the exact caption among all descendants of the box and gives null if there is none. One
// test relies on the null to show that a question has no Ok button.
QPushButton *buttonWithText(YMessageBox *box, const QString &text)
{
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestYMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void sizeFollowsText_data();
    void sizeFollowsText();
    void sizeGrowsWithText();
    void linesStayInTheBodyAndOnTheScreen_data();
    void linesStayInTheBodyAndOnTheScreen();
    void answers_data();
    void answers();
    void enterAnswers_data();
    void enterAnswers();
    void framedButtonTakesTheKey_data();
    void framedButtonTakesTheKey();
    void questionButtonsSitRightInOrder();
    void dismissedAnswer();
    void shadowFramesTheBox();
};

void TestYMessageBox::sizeFollowsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("short") << QStringLiteral("Saved");
    QTest::newRow("long one line") << QStringLiteral(
        "The device at 192.168.1.64 did not answer the login request within the time allowed");
    QTest::newRow("Chinese") << QStringLiteral("确定要删除所选设备及其所有通道吗？该操作无法撤销，请再次确认。");
    QTest::newRow("line break") << QStringLiteral("First line of a notice that is quite long\nSecond line");
}

void TestYMessageBox::sizeFollowsText()
{
    QFETCH(QString, text);
    TestDataFolder folder;
    YMessageBox box;
    box.setText(text);
    QVERIFY(box.width() >= 270);
    QVERIFY(box.height() >= 140);
    // With nothing to show, the box has exactly the smallest size allowed for the other texts.
    if (text.isEmpty())
        QCOMPARE(box.size(), QSize(270, 140));
    // The text, drawn from (30, 45) line by line, stays inside the white panel
    // that ends 6 pixels from the right and 48 from the bottom.
    const QRect extent = box.fontMetrics().boundingRect(QRect(), Qt::AlignLeft, text);
    // At the smallest width, 270, this leaves 270 - 6 - 30 = 234 pixels for the text.
    QVERIFY2(30 + extent.width() <= box.width() - 6, qPrintable(QStringLiteral("%1 px").arg(box.width())));
    // At the smallest height, 140, this leaves 140 - 48 - 45 = 47 pixels for the lines.
    QVERIFY2(45 + extent.height() <= box.height() - 48, qPrintable(QStringLiteral("%1 px").arg(box.height())));
}

void TestYMessageBox::sizeGrowsWithText()
{
    TestDataFolder folder;
    // Each text gets a fresh box, so a size left from a longer text cannot influence the next
    // result. The size is read right after setText(), without showing the box.
    const auto sizeFor = [](const QString &text) {
        YMessageBox box;
        box.setText(text);
        return box.size();
    };
    const QString line = QStringLiteral("The device at 192.168.1.64 did not answer the login request");
    QCOMPARE(sizeFor(QStringLiteral("Saved")), QSize(270, 140));
    // The doubled text has no line break in it, so the box has to grow in width.
    QVERIFY(sizeFor(line + line).width() > sizeFor(line).width());
}

void TestYMessageBox::linesStayInTheBodyAndOnTheScreen_data()
{
    QTest::addColumn<QString>("text");
    // Button codes joined by OR: 0x4000 is Yes and 0x10000 is No, so 0x14000 asks for both; 0x400
    // is Ok.
    QTest::addColumn<int>("buttons");
    // The question before the client ends, with downloads running and waiting.
    QTest::newRow("ending question")
        << QStringLiteral("1 download is not finished. It will be stopped and its partial file deleted.\n"
                          "2 downloads are waiting to start. They will be removed from the download list.\n"
                          "Click \"Yes\" to restart the program and apply the configuration.")
        << 0x14000;
    QTest::newRow("ending question, Chinese")
        << QStringLiteral("有 1 个下载尚未完成。该下载将被停止，其未完成的文件将被删除。\n"
                          "有 2 个下载正在等待开始。这些下载将从下载列表中移除。\n"
                          "点击“是”重启程序并应用配置。")
        << 0x14000;
    // The start's notice of folders that could not be made, one line each.
    QTest::newRow("six lines")
        << QStringLiteral("These folders can not be created, choose others in the file settings:\n/data/capture\n"
                          "/data/record\n/data/download\n/data/alarmpic\n/data/sound")
        << 0x400;
    // Thirty words with spaces between them, so this line can be wrapped at the spaces, unlike the
    // single long name further down.
    QString words;
    for (int i = 0; i < 30; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    QTest::newRow("one line wider than the screen") << words.trimmed() << 0x400;
    // A name that has no place to break at: digits and underscores.
    QString name;
    // Each turn adds seven digits and an underscore, so the name has 40 x 8 = 320 characters
    // without a space.
    for (int i = 0; i < 40; ++i)
        name += QStringLiteral("%1_").arg(1000000 + i);
    QTest::newRow("one word wider than the screen")
        << QStringLiteral("The file %1.db can not be opened.").arg(name) << 0x400;
    // With the heading this makes 41 lines, which tests scrolling together with a row of two
    // buttons.
    QStringList lines{QStringLiteral("These files are left unused:")};
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("/data/store/camera_%1.db is damaged").arg(i);
    QTest::newRow("forty lines, a question") << lines.join(QLatin1Char('\n')) << 0x14000;
}

// What the operator sees of a long text: the whole box, buttons included, on
// its screen, every line in the white body, none under the button band, and
// every character of the text within reach: no line runs past the body's
// right edge, and scrolled to its end the body shows the text's last line.
void TestYMessageBox::linesStayInTheBodyAndOnTheScreen()
{
    QFETCH(QString, text);
    QFETCH(int, buttons);
    TestDataFolder folder;
    // The action fills these variables and the checks come after showMessage() has returned. A
    // QVERIFY failing inside the action would leave only the lambda, with the box still open and
    // waiting for an answer.
    QRect frame;
    QRect screen;
    QImage drawn;
    QList<QRect> buttonAreas;
    bool buttonsShown = false;
    QString lineOverflow;
    bool endReached = false;
    whenBoxShows([&](YMessageBox *box) {
        frame = box->frameGeometry();
        screen = box->screen()->availableGeometry();
        // Taken before the body is scrolled further down, so the image shows the text as the box
        // opens. RGB32 has no transparency, so the grey test below can judge the colour alone.
        drawn = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QList<QPushButton *> shownButtons = box->findChildren<QPushButton *>();
        // Starts from "there are buttons", so a box without any fails instead of passing an empty
        // loop.
        buttonsShown = !shownButtons.isEmpty();
        for (QPushButton *button : shownButtons) {
            buttonAreas << button->geometry();
            // A button's geometry is relative to its parent, so its corner is mapped to the
            // desktop before it is compared with the screen's area.
            buttonsShown = buttonsShown && button->isVisible()
                && screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
        }
        // Without a text body `endReached` keeps its false and the case fails further down.
        auto *body = box->findChild<QTextEdit *>();
        if (body) {
            // Each laid-out line of the text fits the body's width.
            const int visibleWidth = body->viewport()->width();
            // A block is one paragraph, ended by a line break in the text. Its layout holds as
            // many lines as wrapping made of it, so both levels have to be walked.
            for (QTextBlock block = body->document()->begin(); block.isValid(); block = block.next()) {
                QTextLayout *layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    // Line widths are fractions of pixels while the viewport is counted in whole
                    // ones; the extra pixel absorbs the rounding.
                    if (layout->lineAt(i).naturalTextWidth() > visibleWidth + 1)
                        lineOverflow = QStringLiteral("a line of %1 px in %2 px")
                                           .arg(layout->lineAt(i).naturalTextWidth())
                                           .arg(visibleWidth);
                }
            }
            // The cursor's rectangle is given in viewport coordinates. After scrolling as far as
            // possible it lies inside the viewport only if the end of the text can really be
            // reached.
            QScrollBar *bar = body->verticalScrollBar();
            bar->setValue(bar->maximum());
            QTextCursor end(body->document());
            end.movePosition(QTextCursor::End);
            endReached = body->viewport()->rect().contains(body->cursorRect(end));
        }
        // Dismisses the box, which lets the waiting showMessage() return.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    YMessageBox::showMessage(nullptr, QStringLiteral("Tip"), text, buttons);
    // A null image would mean that the action never ran, and the checks below would be judging
    // empty values.
    QVERIFY(!drawn.isNull());
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("a box of %1 x %2 on a screen of %3 x %4")
                                                    .arg(frame.width())
                                                    .arg(frame.height())
                                                    .arg(screen.width())
                                                    .arg(screen.height())));
    QVERIFY(buttonsShown);
    QVERIFY2(lineOverflow.isEmpty(), qPrintable(lineOverflow));
    QVERIFY(endReached);
    // The white body, which ends 48 pixels above the bottom, holds the text;
    // below it the button band holds only the buttons.
    const int w = drawn.width();
    const int h = drawn.height();
    int inkInBody = 0;
    int inkInBand = 0;
    // The scan begins at the text's top and stays clear of the frame on the other sides. In a box
    // 140 high, rows 45 to 91 count as body and rows 92 to 131 as button band.
    for (int y = 45; y < h - 8; ++y) {
        for (int x = 5; x < w - 6; ++x) {
            const QPoint at(x, y);
            // Pixels lighter than 160 are taken for background, and those on a button are skipped,
            // since captions are dark too. What remains counts as ink of the text.
            if (qGray(drawn.pixel(at)) > 160 || std::any_of(buttonAreas.cbegin(), buttonAreas.cend(),
                                                           [at](const QRect &area) { return area.contains(at); }))
                continue;
            if (y < h - 48)
                ++inkInBody;
            else
                ++inkInBand;
        }
    }
    // Shows that the scan does find text; without it, a box that drew nothing would pass the check
    // on the band as well.
    QVERIFY(inkInBody > 0);
    QCOMPARE(inkInBand, 0);
}

void TestYMessageBox::answers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");

    // With a single Ok there is nothing to refuse, so each way of ending the notice gives the same
    // code.
    QTest::newRow("notice, Ok") << 0x400 << "Ok" << 0x400;
    QTest::newRow("notice, Escape") << 0x400 << "Escape" << 0x400;
    QTest::newRow("notice, closed") << 0x400 << "close" << 0x400;
    QTest::newRow("question, Yes") << 0x14000 << "Yes" << 0x4000;
    QTest::newRow("question, No") << 0x14000 << "No" << 0x10000;
    // Dismissing a question must not count as consent: Escape and closing both give No, 0x10000.
    QTest::newRow("question, Escape answers No") << 0x14000 << "Escape" << 0x10000;
    QTest::newRow("question, closed answers No") << 0x14000 << "close" << 0x10000;
    // A box asked for without buttons still has to end and to give a defined answer, the Ok code.
    QTest::newRow("no buttons, Escape") << 0 << "Escape" << 0x400;
}

void TestYMessageBox::answers()
{
    QFETCH(int, buttons);
    QFETCH(QString, action);
    QFETCH(int, expected);
    TestDataFolder folder;

    // Tells a box that was really shown and acted on from a showMessage() that returned by itself
    // with the right number.
    bool acted = false;
    whenBoxShows([&](YMessageBox *box) {
        acted = true;
        if (action == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (action == QLatin1String("close")) {
            // Closes the box as a window, without going through a button or a key.
            box->close();
        } else {
            QPushButton *button = buttonWithText(box, action);
            QVERIFY(button);
            button->click();
        }
    });
    const int answer = YMessageBox::showMessage(nullptr, QStringLiteral("Notice Message"),
                                                QStringLiteral("Delete the selected device?"), buttons);
    QVERIFY(acted);
    QCOMPARE(answer, expected);
    // A modal box left open would keep blocking the program's other windows, and would be found by
    // the next whenBoxShows().
    QVERIFY(!QApplication::activeModalWidget());
}

void TestYMessageBox::enterAnswers_data()
{
    QTest::addColumn<int>("buttons");
    // 0 means that the caller names no default.
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expected");
    // Without a default the first button, which has the focus, takes Enter.
    QTest::newRow("notice") << 0x400 << 0 << 0x400;
    QTest::newRow("question") << 0x14000 << 0 << 0x4000;
    // The default given by the caller must win over the order of the buttons, in which Yes comes
    // first.
    QTest::newRow("question, No the default") << 0x14000 << 0x10000 << 0x10000;
    QTest::newRow("question, Yes the default") << 0x14000 << 0x4000 << 0x4000;
}

// Enter where the operator's key lands: the focused widget of the active box.
void TestYMessageBox::enterAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, expected);
    TestDataFolder folder;
    whenBoxShows([](YMessageBox *box) {
        QWidget *focused = QApplication::focusWidget();
        // There may be no focused widget, or one in another window, for instance when the box was
        // not activated. The key then goes to the box itself.
        QTest::keyClick(focused && focused->window() == box ? focused : box, Qt::Key_Return);
    });
    const int answer = YMessageBox::showMessage(nullptr, QStringLiteral("Tip"), QStringLiteral("Exit the program?"),
                                                buttons, defaultButton);
    QCOMPARE(answer, expected);
}

void TestYMessageBox::framedButtonTakesTheKey_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("opensOn");
    QTest::addColumn<QString>("moves"); // Tab ("t") and Shift+Tab ("s") in turn
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("opens on No, Return") << 0x10000 << "No" << "" << "Return" << 0x10000;
    // There are only two buttons, so Tab from the last one goes round to the first, and Shift+Tab
    // reaches the same button the other way.
    QTest::newRow("No the default, Tab to Yes, Return") << 0x10000 << "No" << "t" << "Return" << 0x4000;
    // Return and the keypad's Enter are different keys to Qt, so each has a row of its own.
    QTest::newRow("No the default, Shift+Tab to Yes, Enter") << 0x10000 << "No" << "s" << "Enter" << 0x4000;
    QTest::newRow("No the default, Tab to Yes, Space") << 0x10000 << "No" << "t" << "Space" << 0x4000;
    // Ends where it began: the answer must follow the frame back to No and not stay with the
    // button visited in between.
    QTest::newRow("No the default, Tab to Yes and back, Return") << 0x10000 << "No" << "ts" << "Return" << 0x10000;
    QTest::newRow("Yes the default, Tab to No, Return") << 0x4000 << "Yes" << "t" << "Return" << 0x10000;
    QTest::newRow("no default, Tab to No, Return") << 0 << "Yes" << "t" << "Return" << 0x10000;
}

// The operator moves the keyboard's frame with Tab and answers with a key: the
// framed button answers, whichever button the box opened on.
void TestYMessageBox::framedButtonTakesTheKey()
{
    QFETCH(int, defaultButton);
    QFETCH(QString, opensOn);
    QFETCH(QString, moves);
    QFETCH(QString, key);
    QFETCH(int, expected);
    TestDataFolder folder;
    QString openedOn;
    QString pressedOn;
    whenBoxShows([&](YMessageBox *box) {
        // Asks the box for its own focus child, which is known even if the window is not the
        // active one. It is a function because the answer changes with each Tab.
        const auto framed = [box] { return qobject_cast<QPushButton *>(box->focusWidget()); };
        if (QPushButton *button = framed())
            openedOn = button->text();
        for (const QChar move : moves) {
            if (QPushButton *button = framed())
                QTest::keyClick(button, Qt::Key_Tab, move == QLatin1Char('s') ? Qt::ShiftModifier : Qt::NoModifier);
        }
        QPushButton *button = framed();
        // Without a framed button the box is closed so that showMessage() can return; `pressedOn`
        // stays empty and the case fails instead of hanging.
        if (!button) {
            box->close();
            return;
        }
        pressedOn = button->text();
        if (key == QLatin1String("Return"))
            QTest::keyClick(button, Qt::Key_Return);
        else if (key == QLatin1String("Enter"))
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(button, Qt::Key_Space);
    });
    const int answer = YMessageBox::showMessage(nullptr, QStringLiteral("Blacklist"),
                                                QStringLiteral("Alice is on the blacklist. Open the door anyway?"),
                                                0x14000, defaultButton);
    // Compared in the order of events, so the first failure tells whether the opening focus, the
    // Tab moves or the key itself went wrong.
    QCOMPARE(openedOn, opensOn);
    // The framed button and the answer must agree: the expected code is turned back into its
    // caption, 0x4000 into "Yes" and otherwise "No".
    QCOMPARE(pressedOn, expected == 0x4000 ? QStringLiteral("Yes") : QStringLiteral("No"));
    QCOMPARE(answer, expected);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestYMessageBox::questionButtonsSitRightInOrder()
{
    TestDataFolder folder;
    YMessageBox box;
    box.setTitle(QStringLiteral("Information"));
    box.setText(QStringLiteral("Restart the client now?"));
    box.addButtons(0x14000);
    // Shown without a modal loop, so the checks can follow directly. Waiting for exposure lets the
    // layout put the buttons in their final places first.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPushButton *yes = buttonWithText(&box, QStringLiteral("Yes"));
    QPushButton *no = buttonWithText(&box, QStringLiteral("No"));
    QVERIFY(yes && no);
    // A question has just its own two buttons, without an added Ok.
    QVERIFY(!buttonWithText(&box, QStringLiteral("Ok")));
    QCOMPARE(yes->size(), QSize(70, 25));
    QVERIFY(yes->x() < no->x());
    // right-aligned: the row's right margin (12) and the box's (4) are all that follow No
    QCOMPARE(box.width() - (no->x() + no->width()), 16);
}

// The rule behind Escape and closing, asked without a box: No if the question offers it, otherwise
// Ok, also for an empty set of buttons.
void TestYMessageBox::dismissedAnswer()
{
    QCOMPARE(YMessageBox::answerWhenDismissed(0x400), 0x400);
    QCOMPARE(YMessageBox::answerWhenDismissed(0x14000), 0x10000);
    QCOMPARE(YMessageBox::answerWhenDismissed(0), 0x400);
}

void TestYMessageBox::shadowFramesTheBox()
{
    TestDataFolder folder;
    YMessageBox box;
    box.setText(QStringLiteral("A notice long enough to stretch the shadow's edges well past its picture"));
    const int w = box.width();
    const int h = box.height();
    // The shadow picture is 210 pixels wide, so only a wider box makes its top and bottom edges
    // stretch at all.
    QVERIFY(w > 210);
    QImage drawn(box.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; cleared first, the places the box does not paint stay
    // transparent and comparable.
    drawn.fill(Qt::transparent);
    // The box's own painting only: no background, no child widgets.
    box.render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    const QImage shadow =
        QPixmap(QStringLiteral(":/background/shadow")).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The coordinates in the table below are written for this size, so a changed picture is
    // reported here and not as a wrong pixel.
    QCOMPARE(shadow.size(), QSize(210, 143));

    // Pairs a pixel of the painted box with the pixel of the shadow picture it must look like.
    struct Spot
    {
        QPoint box;
        QPoint picture;
    };
    // Corner points keep their distance from the nearest edges: (w - 5, h - 7) belongs to (210 -
    // 5, 143 - 7) = (205, 136). Points in the middle of an edge are compared with the middle of
    // the picture's edge, 105 across or 71 down.
    const QList<Spot> spots = {
        {{0, 0}, {0, 0}},                 // corners keep their size
        {{4, 2}, {4, 2}},
        {{w - 1, h - 1}, {209, 142}},
        {{w - 5, h - 7}, {205, 136}},
        {{w / 2, 1}, {105, 1}},           // top and bottom edges stretch along x
        {{w / 2, h - 2}, {105, 141}},
        {{w / 2, h - 6}, {105, 137}},
        {{1, h / 2}, {1, 71}},            // side edges stretch along y
        {{w - 2, h / 2}, {208, 71}},
    };
    for (const Spot &spot : spots) {
        const QRgb got = drawn.pixel(spot.box);
        const QRgb want = shadow.pixel(spot.picture);
        // Stretching and blending round the values a little, so a difference of up to 3 in opacity
        // or grey is accepted.
        QVERIFY2(qAbs(qAlpha(got) - qAlpha(want)) <= 3 && qAbs(qGray(got) - qGray(want)) <= 3,
                 qPrintable(QStringLiteral("at %1,%2: %3 instead of %4")
                                .arg(spot.box.x())
                                .arg(spot.box.y())
                                .arg(got, 8, 16)
                                .arg(want, 8, 16)));
    }
    // Inside the frame the box paints its own white body.
    QCOMPARE(drawn.pixel(w / 2, 5), qRgb(255, 255, 255));
}

QTEST_MAIN(TestYMessageBox)
#include "tst_ymessagebox.moc"
