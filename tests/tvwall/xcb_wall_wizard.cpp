// On a real X server (run under xvfb-run with the xcb platform), the wall
// wizard with the X server's own pointer: decoders dragged from the wizard's
// list onto wall screens, run to their drops by QDrag's own loop (the offscreen
// platform ends a drag at once), the wall shrunk and grown again, and what the
// screens, the list and the stored wall then hold.

#include "tvwall_fixture.h"
#include "xcb_pointer_fixture.h"

#include "tvwall/DecodingTree.h"
#include "tvwall/PoorCtrBar.h"
#include "tvwall/RichScreen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/SplitViewWidget.h"
#include "tvwall/TvWallCfg.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallNavigationWidget.h"
#include "tvwall/TvWallSteps.h"
#include "tvwall/TvWallWizard.h"
#include "tvwall/tvwall.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

QStringList decoderTexts(DecodingTree *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0) + QLatin1Char('/') + QString::number(list->topLevelItem(i)->childCount());
    return texts;
}

} // namespace

class WallWizardDragTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shrunkAndGrownWallBindsEachDecoderOnce();

private:
    bool click(QPushButton *button);
    bool dragDecoder(int row, int screen);

    XcbPointer *m_pointer = nullptr;
    TvWallSteps *m_steps = nullptr;
};

void WallWizardDragTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs the xcb platform (run under xvfb-run)");
}

bool WallWizardDragTest::click(QPushButton *button)
{
    return m_pointer->click(button, button->rect().center());
}

bool WallWizardDragTest::dragDecoder(int row, int screen)
{
    DecodingTree *list = m_steps->decoderList();
    SmallScreen *target = m_steps->wallView()->screen(screen);
    const QPoint from = list->visualItemRect(list->topLevelItem(row)).center();
    return m_pointer->drag(list->viewport(), from, target, target->rect().center());
}

void WallWizardDragTest::shrunkAndGrownWallBindsEachDecoderOnce()
{
    XcbPointer pointer;
    QVERIFY2(pointer.isReady(), "the display offers no XTEST");
    m_pointer = &pointer;
    // Decoders 3 and 4, no wall yet.
    TvWallFixture fixture(false);
    TvWallCfg page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QVERIFY(pointer.click(page.tilesPage()->addTile(), QPoint(80, 80)));
    QTRY_VERIFY(page.wizard());
    TvWallWizard *wizard = page.wizard();
    m_steps = wizard->navigation()->steps();
    RichScreen *view = m_steps->wallView();
    DecodingTree *list = m_steps->decoderList();
    QTRY_VERIFY(view->ctrlBar()->splitButton(9)->isVisible());

    // Nine screens; decoder 4 on screen 8, decoder 3 on screen 2. Only whole
    // decoders are offered, and each shows where it is bound.
    QVERIFY(click(view->ctrlBar()->splitButton(9)));
    QVERIFY(click(m_steps->button(TvWallSteps::Next)));
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(decoderTexts(list), (QStringList{"decoder 3/0", "decoder 4/0"}));
    QVERIFY(dragDecoder(1, 8));
    QTRY_COMPARE(view->screen(8)->labelText(), QStringLiteral("decoder 4"));
    QVERIFY(dragDecoder(0, 2));
    QTRY_COMPARE(view->screen(2)->labelText(), QStringLiteral("decoder 3"));
    QCOMPARE(decoderTexts(list), (QStringList{"decoder 3 (screen 2)/0", "decoder 4 (screen 8)/0"}));

    // Shrunk to four screens and grown to nine again: screen 8 lost its decoder.
    QVERIFY(click(m_steps->button(TvWallSteps::Previous)));
    QTRY_VERIFY(view->ctrlBar()->splitButton(4)->isVisible());
    QVERIFY(click(view->ctrlBar()->splitButton(4)));
    QVERIFY(click(m_steps->button(TvWallSteps::Next)));
    QTRY_COMPARE(m_steps->currentStep(), 2);
    QVERIFY(click(m_steps->button(TvWallSteps::Previous)));
    QTRY_VERIFY(view->ctrlBar()->splitButton(9)->isVisible());
    QVERIFY(click(view->ctrlBar()->splitButton(9)));
    QVERIFY(click(m_steps->button(TvWallSteps::Next)));
    QTRY_COMPARE(m_steps->currentStep(), 2);
    QCOMPARE(view->screen(8)->labelText(), QStringLiteral("Unbound Decoder"));
    QCOMPARE(view->screen(2)->labelText(), QStringLiteral("decoder 3"));
    QCOMPARE(decoderTexts(list), (QStringList{"decoder 3 (screen 2)/0", "decoder 4/0"}));

    // Decoder 4 goes to screen 3; screen 8 cannot have it as well.
    QVERIFY(dragDecoder(1, 3));
    QTRY_COMPARE(view->screen(3)->labelText(), QStringLiteral("decoder 4"));
    QVERIFY(fixture.messages.isEmpty());
    QVERIFY(dragDecoder(1, 8));
    QTRY_COMPARE(fixture.messages, QStringList{"Information|Repeat bind!"});
    QCOMPARE(view->screen(8)->labelText(), QStringLiteral("Unbound Decoder"));

    // The preview shows what Finish stores.
    QVERIFY(click(m_steps->button(TvWallSteps::Next)));
    QTRY_COMPARE(m_steps->currentStep(), 3);
    QStringList shown;
    for (int screen = 1; screen <= view->screenCount(); ++screen) {
        if (view->screen(screen)->labelText() != QLatin1String("Unbound Decoder"))
            shown << QStringLiteral("%1:%2").arg(screen).arg(view->screen(screen)->labelText());
    }
    QCOMPARE(shown, (QStringList{"2:decoder 3", "3:decoder 4"}));
    wizard->nameField()->setFocus();
    QTest::keyClicks(wizard->nameField(), QStringLiteral("Hall"));
    QVERIFY(click(m_steps->button(TvWallSteps::Finish)));
    QTRY_VERIFY(!page.wizard());
    QList<DECODINGDATA> stored;
    QCOMPARE(TvWallManage::Instance()->GetTvWallDecodings(1, stored), 2);
    QStringList pairs;
    for (const DECODINGDATA &binding : qAsConst(stored))
        pairs << QStringLiteral("%1:%2").arg(binding.screen).arg(binding.deviceid);
    pairs.sort();
    QCOMPARE(pairs, (QStringList{"2:3", "3:4"}));
}

QTEST_MAIN(WallWizardDragTest)
#include "xcb_wall_wizard.moc"
