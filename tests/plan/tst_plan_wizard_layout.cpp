// The plan wizard as the operator reads it, in English and in Chinese: every
// label, button and level legend of its three steps shows its whole text.

#include "plan/EnableRatingWidget.h"
#include "plan/PlanEvent.h"
#include "plan/PlanNavigationWidget.h"
#include "plan_fixture.h"
#include "text_fit_fixture.h"
#include "widgets/WidgetSetup.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTranslator>
#include <QtTest>

class PlanWizardLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepsShowWholeTexts_data();
    void stepsShowWholeTexts();
};

void PlanWizardLayoutTest::initTestCase()
{
    initWidgetResources();
    installFontSubstitutions();
    // A style sheet set on the application reaches widgets created later, so the wizards built in
    // the tests are measured with the styled fonts and paddings.
    qApp->setStyleSheet(loadStyleSheet());
}

void PlanWizardLayoutTest::stepsShowWholeTexts_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("step");
    for (const bool chinese : {false, true}) {
        for (int step = 0; step < 3; ++step)
            QTest::addRow("%s, step %d", chinese ? "zh_CN" : "en", step + 1) << chinese << step;
    }
}

void PlanWizardLayoutTest::stepsShowWholeTexts()
{
    QFETCH(bool, chinese);
    QFETCH(int, step);
    EngineFolder folder;
    QTranslator translator;
    // The translator goes in before the wizard is built, so that texts translated during
    // construction already come out in Chinese.
    if (chinese) {
        QVERIFY(TextFit::loadChinese(translator));
        QCoreApplication::installTranslator(&translator);
    }
    // The list is declared outside the block so that it outlives the wizard. The wizard is
    // destroyed first, then the translator is removed, and neither step touches the collected
    // texts.
    QStringList cut;
    {
        PlanEvent wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        wizard.navigator()->pages()->setCurrentIndex(step);
        QCoreApplication::processEvents();
        cut = TextFit::cutTexts(&wizard);
    }
    if (chinese)
        QCoreApplication::removeTranslator(&translator);
    // QVERIFY2 returns from the function on failure, so it stands after the translator's removal;
    // otherwise Chinese would still be installed at a failing return.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(PlanWizardLayoutTest)
#include "tst_plan_wizard_layout.moc"
