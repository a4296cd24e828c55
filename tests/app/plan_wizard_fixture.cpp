/*
 * Takes the plan wizard through its three pages, mostly with synthetic key and mouse events, so
 * that the widgets' own handlers do the work. A page's state is checked before its button is
 * clicked, and the page index has to advance before the next page is touched. The QVERIFY and
 * QCOMPARE macros return only from this function, so a caller runs on after a failed step unless
 * it checks for the failure itself.
 */
#include "plan_wizard_fixture.h"

#include "app_fixture.h"

#include "plan/EnableRatingWidget.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/LinkageSetTable.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/LinkageSetTreeWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/OptionalPointTree.h"
#include "plan/PlanEvent.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "plan/PointTable.h"
#include "widgets/GroupPosTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

void walkPlanWizard(PlanEvent *wizard, const WizardWalk &walk)
{
    QLineEdit *name = wizard->nameField();
    // With the old text selected, the first key replaces it instead of adding to it.
    name->selectAll();
    // One key a character: keyClicks would drop those beyond Latin-1.
    for (const QChar character : walk.name)
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(character), Qt::NoModifier);
    QCOMPARE(name->text(), walk.name);
    PlanNavigationWidget *navigator = wizard->navigator();

    // Step 1: the type, and the channel ticked in the sources tree lands in the chosen table.
    PlanEventSelectWidget *sources = navigator->sourcesPage();
    // The type is looked up by item data, not by row; a value the box lacks gives -1, which leaves
    // no type selected.
    sources->typeBox()->setCurrentIndex(sources->typeBox()->findData(walk.alarmType));
    GroupPosTree *sourceTree = sources->treePart()->tree();
    QTreeWidgetItem *sourceItem = treeItemOfKey(sourceTree, walk.channelKey);
    QVERIFY(sourceItem);
    clickCheckBox(sourceTree, sourceItem);
    QCOMPARE(sourceItem->checkState(0), Qt::Checked);
    // Polled, so the table may fill from the event loop after the click. A count of 1 also relies
    // on the table being empty before.
    QTRY_COMPARE(sources->tablePart()->table()->rowCount(), 1);
    QTest::mouseClick(sources->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(navigator->pages()->currentIndex(), 1);

    // Step 2: the channel linked, its record box ticked when asked.
    LinkageSetWidget *linkage = navigator->linkagePage();
    GroupPosTree *linkTree = linkage->treePart()->tree();
    QTreeWidgetItem *linkItem = treeItemOfKey(linkTree, walk.channelKey);
    QVERIFY(linkItem);
    clickCheckBox(linkTree, linkItem);
    LinkageSetTable *links = linkage->tablePart()->table();
    QTRY_COMPARE(links->rowCount(), 1);
    if (walk.record) {
        QCheckBox *record = linkage->tablePart()->recordBox(0);
        // A check box reacts only on its indicator and label, so the click goes near the left
        // edge; the centre of a box stretched wide could miss both.
        QTest::mouseClick(record, Qt::LeftButton, {}, QPoint(5, record->height() / 2));
        QVERIFY(record->isChecked());
    }
    QTest::mouseClick(linkage->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(navigator->pages()->currentIndex(), 2);

    // Step 3: enabled, then Finish.
    QCheckBox *enable = navigator->ratingPage()->enableBox();
    QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(5, enable->height() / 2));
    QVERIFY(enable->isChecked());
    QTest::mouseClick(navigator->ratingPage()->confirmButton(), Qt::LeftButton);
}
