// Texts with tags show as they stand: in the message boxes' titles and texts,
// in any label and tool tip once the application's labels are plain, while a
// label that asks for rich text keeps it.

#include "widgets_fixture.h"

#include "text_fit_fixture.h"
#include "widgets/MsgBox.h"
#include "widgets/PlainTextLabels.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

namespace PlainTextLabelsTest {

// Holds a tag, an ampersand and a character outside Latin. Taken as rich text, the tag would
// vanish from what is shown.
const QString kTyped = QStringLiteral("Gate 北 <b>&x");

// Finds the first label whose source text matches, ignoring spaces around it, or returns null. It
// compares text(), which is the same whether or not tags are interpreted, so callers must still
// check what is shown.
QLabel *labelShowing(QWidget *window, const QString &text)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().trimmed() == text)
            return label;
    }
    return nullptr;
}

} // namespace PlainTextLabelsTest


// The order of the slots matters: Qt Test runs them as declared, and labelsAndTipsShowTextsAsTyped
// installs a change for the whole application. Run first, it could hide a message box that does
// not keep its own labels plain.
class TestPlainTextLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareWidgetTests(); }
    void messageBoxesShowTextsAsTyped_data();
    void messageBoxesShowTextsAsTyped();
    void labelsAndTipsShowTextsAsTyped();
};

void TestPlainTextLabels::messageBoxesShowTextsAsTyped_data()
{
    QTest::addColumn<bool>("attention");
    QTest::newRow("message box") << false;
    QTest::newRow("attention box") << true;
}

// Before any label is made plain for the whole application.
void TestPlainTextLabels::messageBoxesShowTextsAsTyped()
{
    QFETCH(bool, attention);
    // Owns either kind of box. The typed pointers below are needed only for the setters that
    // QWidget lacks.
    std::unique_ptr<QWidget> box;
    if (attention) {
        auto *shown = new MsgBox;
        // The prefix "Text " keeps the body different from the title, so labelShowing cannot
        // mistake one for the other.
        shown->setInfo(PlainTextLabelsTest::kTyped, QStringLiteral("Text ") + PlainTextLabelsTest::kTyped, QPixmap(), true, true);
        box.reset(shown);
    } else {
        auto *shown = new YMessageBox;
        shown->setTitle(PlainTextLabelsTest::kTyped);
        shown->setText(QStringLiteral("Text ") + PlainTextLabelsTest::kTyped);
        shown->addButtons(YMessageBox::Ok);
        box.reset(shown);
    }
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QLabel *title = PlainTextLabelsTest::labelShowing(box.get(), PlainTextLabelsTest::kTyped);
    QVERIFY(title);
    // text() would return the tags even from a rich label, so the comparison uses the shown text.
    QCOMPARE(TextFit::shownText(title).trimmed(), PlainTextLabelsTest::kTyped);
    if (attention) {
        QLabel *text = PlainTextLabelsTest::labelShowing(box.get(), QStringLiteral("Text ") + PlainTextLabelsTest::kTyped);
        QVERIFY(text);
        QCOMPARE(TextFit::shownText(text), QStringLiteral("Text ") + PlainTextLabelsTest::kTyped);
    } else {
        // YMessageBox keeps its body in a text edit, not a label. Had the body been read as HTML,
        // toPlainText would lack the tag.
        auto *body = box->findChild<QTextEdit *>();
        QVERIFY(body);
        QCOMPARE(body->toPlainText(), QStringLiteral("Text ") + PlainTextLabelsTest::kTyped);
    }
}

void TestPlainTextLabels::labelsAndTipsShowTextsAsTyped()
{
    // Comes before the labels are created, so they live under the installed behaviour from the
    // start.
    PlainTextLabels::install();
    QWidget window;
    auto *typed = new QLabel(PlainTextLabelsTest::kTyped, &window);
    auto *rich = new QLabel(&window);
    rich->setTextFormat(Qt::RichText);
    // Escaping turns the typed brackets and ampersand into entities. The outer tag then makes the
    // text bold while the inner one shows as characters.
    rich->setText(QStringLiteral("<b>%1</b>").arg(PlainTextLabelsTest::kTyped.toHtmlEscaped()));
    rich->move(0, 40);
    typed->setToolTip(PlainTextLabelsTest::kTyped);
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(TextFit::shownText(typed), PlainTextLabelsTest::kTyped);
    // The explicit request must outlast the installation.
    QCOMPARE(rich->textFormat(), Qt::RichText);
    QCOMPARE(TextFit::shownText(rich), PlainTextLabelsTest::kTyped);

    // The tip shows when the pointer rests on the label.
    QHelpEvent rest(QEvent::ToolTip, typed->rect().center(), typed->mapToGlobal(typed->rect().center()));
    // sendEvent delivers at once, so the tip can be looked up on the next lines without waiting
    // for the hover delay.
    QApplication::sendEvent(typed, &rest);
    QLabel *tip = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // Qt creates the tip label itself and offers no accessor, so it is found by its object
        // name. The visibility check skips a tip that is already hidden.
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            tip = qobject_cast<QLabel *>(widget);
    }
    QVERIFY(tip);
    QCOMPARE(TextFit::shownText(tip), PlainTextLabelsTest::kTyped);
    QToolTip::hideText();
}

QTEST_MAIN(TestPlainTextLabels)
#include "tst_plain_text_labels.moc"
