// The plan configuration area as the operator meets it: "New Plan" over a plan
// file holding the channel rows of a deleted plan, and the close of the area,
// embedded in the main window or dragged out, while an alarm plan is edited.

#include "plan_fixture.h"

#include "EnterOnBoxes.h"
#include "TestDataFolder.h"

#include "core/CCommon.h"
#include "plan/EventPlanManage.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/OptionalPointTree.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanConfigTable.h"
#include "plan/PlanEvent.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "planview/PlanConfigArea.h"
#include "planview/PlanConfigWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/ToolButton.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace {

// These numbers tie the written plan file to the checks: the plan IDs go into ID and parentSN, and
// kMotion is both the stored AlarmType and the value looked up in the wizard's type box. The rows'
// own IDs in the insert statements start at 50000 too but are separate keys; source row 50002, for
// example, belongs to plan 50001.
constexpr int kLivePlan = 50000;
constexpr int kDeletedPlan = 50001;
constexpr int kMotion = 2;

// One NVR (device 7) with channels 101 .. 103 in one group of the bridge's model.
void makeSite()
{
    CCommon *bridge = CCommon::Instance();
    DEVICE device;
    device.deviceId = 7;
    device.name = QStringLiteral("NVR");
    bridge->addDevice(device);
    GROUP group;
    group.groupId = 1;
    group.name = QStringLiteral("Site");
    bridge->addGroup(group);
    for (int number = 1; number <= 3; ++number) {
        CHANNEL channel;
        // Number 2 becomes channel 102, "Camera 2". The rows written to the plan file name the
        // same IDs and device 7, so both places have to change together.
        channel.channelId = 100 + number;
        channel.waynum = number;
        channel.name = QStringLiteral("Camera %1").arg(number);
        channel.myDevice = 7;
        channel.myGroup = 1;
        channel.chanBindId = number;
        bridge->addChannel(channel);
        bridge->addChanBindGroup(channel);
    }
}

// Runs statements on "EPDB.db" through a connection of the test's own.
bool onPlanFile(const QStringList &statements, int *count = nullptr)
{
    bool done = true;
    {
        // The inner block ends the life of the query and the database handle before
        // removeDatabase() drops the connection by name; Qt would otherwise warn of a connection
        // still in use. The file name is relative, so the current directory decides which file is
        // opened.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-plan-file"));
        database.setDatabaseName(QStringLiteral("EPDB.db"));
        done = database.open();
        QSqlQuery query(database);
        for (const QString &statement : statements) {
            // After the first failure, a failed open included, nothing more is executed. count is
            // written only by a statement that yields a row, so with several such statements the
            // last one wins.
            done = done && query.exec(statement);
            if (count && done && query.next())
                *count = query.value(0).toInt();
        }
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-plan-file"));
    return done;
}

int rowsOnFile(const QString &table, int parent)
{
    // -1 stands for a query that could not run, for instance on a table that does not exist, and
    // so cannot be mistaken for zero rows.
    int count = -1;
    onPlanFile({QStringLiteral("select count(*) from %1 where parentSN=%2").arg(table).arg(parent)}, &count);
    return count;
}

// A file as an earlier version could leave it: plan 50000 watches channel 101 for
// motion; plan 50001 is gone, but its source rows (channel 102, motion) and its
// link row stayed.
bool writeFileWithRowsOfADeletedPlan()
{
    const QByteArray schedule(kPlanScheduleBytes, '\0');
    // The tables are created without "if not exists", so this has to run before anything else
    // makes them. Plan 50001 keeps two source rows, one of type kMotion and one of type 1, but no
    // EventPlan row; a clean-up that looked at motion rows alone would still leave a count of 1
    // where the test expects 0.
    return onPlanFile({
        QStringLiteral("create table EventPlan(ID INT PRIMARY KEY NOT NULL,Name VARCHAR(255),AlarmType INT,Level "
                       "INT,Time BLOB,Active INT,Description VARCHAR(255))"),
        QStringLiteral("create table EPChannel(ID INT PRIMARY KEY NOT NULL,parentSN INT NOT NULL,ChannelId "
                       "INT,DeviceId INT,Num INT,AlarmType INT,LinkOut BLOB,Times BLOB)"),
        QStringLiteral("create table EPLinkChannel(ID INT PRIMARY KEY NOT NULL,parentSN INT NOT NULL,ChannelId "
                       "INT,DeviceId INT,Num INT,Link INT)"),
        QStringLiteral("insert into EventPlan values(%1, 'Gate', %2, 0, x'%3', 1, '')")
            .arg(kLivePlan)
            .arg(kMotion)
            .arg(QString::fromLatin1(schedule.toHex())),
        QStringLiteral("insert into EPChannel values(50000, %1, 101, 7, 1, %2, zeroblob(32), zeroblob(32))")
            .arg(kLivePlan)
            .arg(kMotion),
        QStringLiteral("insert into EPChannel values(50001, %1, 102, 7, 2, %2, zeroblob(32), zeroblob(32))")
            .arg(kDeletedPlan)
            .arg(kMotion),
        QStringLiteral("insert into EPChannel values(50002, %1, 103, 7, 3, 1, zeroblob(32), zeroblob(32))")
            .arg(kDeletedPlan),
        QStringLiteral("insert into EPLinkChannel values(50000, %1, 103, 7, 3, 1)").arg(kLivePlan),
        QStringLiteral("insert into EPLinkChannel values(50001, %1, 101, 7, 1, 1)").arg(kDeletedPlan),
    });
}

QTreeWidgetItem *channelItem(GroupPosTree *tree, int channelId)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = (*it)->data(0, Qt::UserRole).toString();
        // An item counts as a channel when its key ends in 2, and its ID is the six characters
        // from position 6: "000102" there gives 102. Without a match the result is null, which
        // tickWithTheMouse() reports as a failure.
        if (key.endsWith(QLatin1Char('2')) && key.mid(6, 6).toInt() == channelId)
            return *it;
    }
    return nullptr;
}

QModelIndex indexOfItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The recursion gets the parent's index first and then the child's row below it. The second
    // child of the first top-level item becomes row 1 under row 0, in column 0 at both levels.
    QTreeWidgetItem *parent = item->parent();
    if (!parent)
        return tree->model()->index(tree->indexOfTopLevelItem(item), 0);
    return tree->model()->index(parent->indexOfChild(item), 0, indexOfItem(tree, parent));
}

// A mouse click on the item's check box.
void tickWithTheMouse(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    // A row inside a collapsed parent has an empty visual rectangle, so each ancestor is opened
    // and the row scrolled into view before its position is taken.
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    const QModelIndex index = indexOfItem(tree, item);
    tree->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(tree->viewport());
    option.rect = tree->visualRect(index);
    // The style is asked where the check box lies, and for that it needs an option that has a
    // check indicator together with the row's rectangle and text. visualRect() is in viewport
    // coordinates, which is why the click goes to the viewport and not to the tree.
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = index.data().toString();
    option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// The wizard opened with the bar's "New Plan", on the "Event Plan" tab.
PlanEvent *openNewPlan(PlanConfigWidget *area)
{
    PlanConfigCtrlBar *bar = area->ctrlBar();
    QTest::mouseClick(bar->eventPlanButton(), Qt::LeftButton);
    QStackedWidget *pages = area->pages();
    // New Plan is pressed only once the plan table is the current page, and the wizard is returned
    // only once it is the current page itself. If either wait runs out the result is null.
    if (!QTest::qWaitFor([area, pages] { return pages->currentWidget() == static_cast<QWidget *>(area->planTable()); }))
        return nullptr;
    QTest::mouseClick(bar->newPlanButton(), Qt::LeftButton);
    if (!QTest::qWaitFor([area, pages] {
            return area->wizard() && pages->currentWidget() == static_cast<QWidget *>(area->wizard());
        }))
        return nullptr;
    return area->wizard();
}

} // namespace

// Drives the area with mouse and keyboard and checks which channels a new plan may take, what the
// close button does to a half-made plan, and what the View Plan tab does to one. The close test
// builds a whole MainWindow in m_window, the others a PlanConfigWidget on the stack. Each run has
// its own data folder, and cleanup() takes down window, plan engine, bridge, connection and folder
// in that order.
class PlanConfigAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newPlanTakesAChannelWhosePlanIsGone();
    void closeAsksBeforeDiscardingTheWizard_data();
    void closeAsksBeforeDiscardingTheWizard();
    void enterOnTheViewPlanQuestionKeepsTheWizard();

private:
    std::unique_ptr<TestDataFolder> m_folder;
    MainWindow *m_window = nullptr;
};

void PlanConfigAreaTest::init()
{
    // The comma expression runs the resource setup on the first call alone; init() itself runs for
    // every test and every data row.
    static const bool resources = (initWidgetResources(), true);
    Q_UNUSED(resources);
    EventPlanManage::ClearCurrentData();
    m_folder = std::make_unique<TestDataFolder>();
    CCommon::Instance()->setTeardownPause([](int) {});
}

void PlanConfigAreaTest::cleanup()
{
    // The window goes first because its widgets use the engine and the bridge released below. The
    // pointer is set to null since the next test may not make a window, and the folder goes last,
    // after the connection to the plan file is removed.
    delete m_window;
    m_window = nullptr;
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (CCommon::hasInstance())
        CCommon::destroyInstance();
    QSqlDatabase::removeDatabase(QLatin1String(EventPlanFile::kConnectionName));
    m_folder.reset();
}

void PlanConfigAreaTest::newPlanTakesAChannelWhosePlanIsGone()
{
    QVERIFY(writeFileWithRowsOfADeletedPlan());
    makeSite();
    PlanConfigWidget area;
    area.resize(1024, 700);
    area.show();
    BoxAnswerer boxes;
    PlanEvent *wizard = openNewPlan(&area);
    QVERIFY(wizard);
    PlanEventSelectWidget *sources = wizard->navigator()->sourcesPage();
    sources->typeBox()->setCurrentIndex(sources->typeBox()->findData(kMotion));
    GroupPosTree *tree = sources->treePart()->tree();

    // Channel 102 was held only by the deleted plan: it is taken.
    tickWithTheMouse(tree, channelItem(tree, 102));
    QCOMPARE(sources->tablePart()->rowChannels(), QList<int>{102});
    QCOMPARE(boxes.texts, QStringList());
    // Channel 101 stays with the plan that watches it.
    tickWithTheMouse(tree, channelItem(tree, 101));
    QTRY_COMPARE(boxes.texts, QStringList{"Channel already exists!"});
    QCOMPARE(sources->tablePart()->rowChannels(), QList<int>{102});

    // The deleted plan's rows are gone from the file, the live plan's kept.
    QCOMPARE(rowsOnFile(QStringLiteral("EPChannel"), kDeletedPlan), 0);
    QCOMPARE(rowsOnFile(QStringLiteral("EPLinkChannel"), kDeletedPlan), 0);
    // rowsOnFile() reads through a connection of its own, so these counts show what has been
    // stored and not what the engine holds in memory.
    QCOMPARE(rowsOnFile(QStringLiteral("EPChannel"), kLivePlan), 1);
    QCOMPARE(rowsOnFile(QStringLiteral("EPLinkChannel"), kLivePlan), 1);
    QList<EPDATA> plans;
    QCOMPARE(EventPlanManage::Instance()->GetAllPlans(plans), 1);
}

void PlanConfigAreaTest::closeAsksBeforeDiscardingTheWizard_data()
{
    QTest::addColumn<bool>("draggedOut");
    QTest::addColumn<QString>("answer");

    // "Enter": the operator's Enter key on the question keeps the plan, as No does.
    QTest::newRow("title bar's close, No") << false << "No";
    QTest::newRow("title bar's close, Yes") << false << "Yes";
    QTest::newRow("title bar's close, Enter") << false << "Enter";
    QTest::newRow("own Close of the dragged-out window, No") << true << "No";
    QTest::newRow("own Close of the dragged-out window, Yes") << true << "Yes";
    QTest::newRow("own Close of the dragged-out window, Enter") << true << "Enter";
}

void PlanConfigAreaTest::closeAsksBeforeDiscardingTheWizard()
{
    QFETCH(bool, draggedOut);
    QFETCH(QString, answer);
    CCommon *bridge = CCommon::Instance();
    bridge->setLoginUser(QStringLiteral("admin"), QString(), 0xFFFF);
    m_window = new MainWindow;
    m_window->addAreaMaker(MainWindow::CreationStep::EventProcessing, &installPlanConfig);
    m_window->showMainWidget();
    m_window->show();
    auto *area = m_window->findChild<PlanConfigWidget *>();
    QVERIFY(area);
    SkinButtonWidget *tile = m_window->homePage()->dashboard()->businessTile(ContentWidget::PlanningTile);
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->stackedPages()->currentWidget(), static_cast<QWidget *>(area));
    PlanEvent *wizard = openNewPlan(area);
    QVERIFY(wizard);
    // The words are typed into whatever name the wizard offers, so the full text is read back and
    // compared later instead of being spelled out.
    QTest::keyClicks(wizard->nameField(), QStringLiteral(" half done"));
    const QString typed = wizard->nameField()->text();
    QVERIFY(bridge->isPlanEditing());
    if (draggedOut) {
        // The operator drags the area's title-bar button down out of the bar.
        ToolButton *button = m_window->titleBar()->navigationButton(TitleWidget::ConfigSet);
        QVERIFY(button->isVisible());
        const QPoint press(20, 20);
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, press);
        // From (20, 20) the pointer moves 40 pixels down and is let go one button height below the
        // press, which is past the button's lower edge.
        QTest::mouseMove(button, press + QPoint(0, 40));
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, press + QPoint(0, button->height()));
        QTRY_VERIFY(m_window->isDraggedOut(TitleWidget::ConfigSet));
        QVERIFY(area->isWindow());
        QVERIFY(area->closeButton()->isVisible());
        // The same wizard object shows that the area was moved out with its contents and not built
        // again.
        QCOMPARE(area->wizard(), wizard);
    }

    // Only one of the two helpers exists per data row. texts refers into it and is polled after
    // the click, so the helper has to live until the function ends.
    std::unique_ptr<BoxAnswerer> clicks;
    std::unique_ptr<EnterOnBoxes> enter;
    if (answer == QLatin1String("Enter"))
        enter = std::make_unique<EnterOnBoxes>();
    else
        clicks = std::make_unique<BoxAnswerer>(answer);
    const QStringList &texts = enter ? enter->texts : clicks->texts;
    QPushButton *close = draggedOut ? area->closeButton()
                                    : m_window->titleBar()->navigationButton(TitleWidget::ConfigSet)->closeButton();
    QVERIFY(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_COMPARE(texts, QStringList{"Discard the alarm plan being edited?"});

    if (answer != QLatin1String("Yes")) {
        // Open as it was, with the plan being edited.
        QVERIFY(area->isVisible());
        if (draggedOut) {
            QVERIFY(area->isWindow());
            QVERIFY(m_window->isDraggedOut(TitleWidget::ConfigSet));
        } else {
            QCOMPARE(m_window->stackedPages()->currentWidget(), static_cast<QWidget *>(area));
            QVERIFY(m_window->titleBar()->openAreas().contains(TitleWidget::ConfigSet));
        }
        QCOMPARE(area->wizard(), wizard);
        QCOMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(wizard));
        QCOMPARE(wizard->nameField()->text(), typed);
        QVERIFY(bridge->isPlanEditing());
    } else {
        QTRY_VERIFY(!area->isVisible());
        // An index of -1 means that the area has left the stack, not merely been hidden behind
        // another page.
        QCOMPARE(m_window->stackedPages()->indexOf(area), -1);
        QVERIFY(!m_window->titleBar()->openAreas().contains(TitleWidget::ConfigSet));
        QTRY_VERIFY(!area->wizard());
        QVERIFY(!bridge->isPlanEditing());
    }
}

// The "View Plan" tab asks too; the operator's Enter keeps the plan being edited.
void PlanConfigAreaTest::enterOnTheViewPlanQuestionKeepsTheWizard()
{
    makeSite();
    PlanConfigWidget area;
    area.resize(1024, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    PlanEvent *wizard = openNewPlan(&area);
    QVERIFY(wizard);
    QTest::keyClicks(wizard->nameField(), QStringLiteral(" half done"));
    const QString typed = wizard->nameField()->text();

    EnterOnBoxes enter;
    QTest::mouseClick(area.ctrlBar()->viewPlanButton(), Qt::LeftButton);
    QTRY_COMPARE(enter.texts, QStringList{"Discard the alarm plan being edited?"});
    QTRY_COMPARE(area.pages()->currentWidget(), static_cast<QWidget *>(wizard));
    QCOMPARE(area.wizard(), wizard);
    QCOMPARE(wizard->nameField()->text(), typed);
    QVERIFY(CCommon::Instance()->isPlanEditing());
    // The comparison of the texts above can succeed at the first question; counting again after
    // the page checks shows that no second one followed.
    QCOMPARE(enter.texts.size(), 1);
}

QTEST_MAIN(PlanConfigAreaTest)
#include "tst_plan_config_area.moc"
