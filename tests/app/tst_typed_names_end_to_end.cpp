// Names the operator or a device typed show as typed, markup and all: a view
// plan and an alarm plan named with tags, typed into their name boxes, on the
// plan's card and in the push window; and every label and tool tip of every
// page the home tiles open, over a site whose device, group and channels
// carry tags in their names.

#include "app_fixture.h"
#include "plan_wizard_fixture.h"
#include "text_fit_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/MessageCenter.h"
#include "core/TreeItemKey.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanConfigTable.h"
#include "plan/PlanEvent.h"
#include "planview/PlanConfigWidget.h"
#include "planview/PlanViewIcon.h"
#include "planview/PlanViewSetLeft.h"
#include "planview/PlanViewSetRight.h"
#include "planview/PlanViewSetWidget.h"
#include "planview/PlanViewTable.h"
#include "planview/PlanViewWidget.h"
#include "planview/PushVideoWindow.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "videogrid/DeviceTree.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/PushButton.h"

#include "VellixSim.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>

namespace TypedNames {

// The simulated recorder, the stored device and the injected alarm all use this address and must
// agree on it.
const char *const kRecorder = "192.168.1.10";
const QString kDeviceName = QStringLiteral("NVR <b>&1</b> 北");
// Read as markup this would show as "Site g" with the g underlined, so lost tags are easy to
// detect. The other names add an ampersand, an unclosed tag and wide characters.
const QString kGroupName = QStringLiteral("Site <u>g</u>");
const QString kChannelFormat = QStringLiteral("Cam <i>%1</i> 大");
const QString kViewPlanName = QStringLiteral("Lobby 大 <i>x");
const QString kAlarmPlanName = QStringLiteral("Gate 北 <b>&x");

// Types the text as a keyboard and an input method do, one character a key.
void type(QWidget *box, const QString &text)
{
    // The key code is unknown on purpose, so the box takes the event's text. Going by QChar would
    // split a character outside the basic plane into two events; the names here have none.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

using TextFit::shownText;

// Qt offers no public access to the tip it shows, so the tip is found among the top-level windows
// by the object name Qt gives its label. A tip label that exists but is hidden does not count.
QLabel *shownTip()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("qtooltip_label") && window->isVisible())
            return qobject_cast<QLabel *>(window);
    }
    return nullptr;
}

// Why a label does not show its text as it stands; empty when it does. A
// label that still guesses its format would show the next text with tags as markup.
QString labelProblem(const QLabel *label)
{
    if (label->text().isEmpty())
        return QString();
    // A group label that drew "Site g" for "Site <u>g</u>" is reported here, with both texts in
    // the message.
    if (shownText(label) != label->text())
        return QStringLiteral("shows \"%1\" for \"%2\"").arg(shownText(label), label->text());
    // Catches labels whose present text is plain and so passed the check above. QLabel starts out
    // with AutoText, so a new label with text on a page read here must have its format set, or the
    // last test fails.
    if (label->textFormat() == Qt::AutoText)
        return QStringLiteral("guesses rich text for \"%1\"").arg(label->text());
    return QString();
}

// The tip the widget shows when the pointer rests at that point, as the
// operator reads it; empty when it shows none.
QString tipAt(QWidget *widget, const QPoint &pos, QString *problem)
{
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    // The event is handled before sendEvent returns, so a tip raised directly by it can be looked
    // up on the next line.
    QApplication::sendEvent(widget, &rest);
    QLabel *tip = shownTip();
    if (!tip)
        return QString();
    // Written only when a tip is shown; otherwise the caller's string stays as it was.
    if (problem)
        *problem = labelProblem(tip);
    const QString text = shownText(tip);
    QToolTip::hideText();
    return text;
}

// Every visible label and tool tip of the window that does not show its text
// as it stands, and the texts shown that contain `typed` (to tell that the
// typed names were read at all).
struct Reading
{
    // Both lists grow over many windows and may hold duplicates, which the test removes before it
    // judges them.
    QStringList problems;
    QStringList typedShown;
};

// Works in three passes: visible labels, widgets with a tool tip, and the tips of items in views,
// which belong to the model and not to a widget. It only appends to reading, so one Reading can
// gather a whole tour. The window itself is not examined, only its descendants.
void readWindow(QWidget *window, const QString &place, const QStringList &typed, Reading &reading)
{
    // Records a fault together with where it was found, and notes which typed names the text
    // contains. A name counts when it is part of a longer text. Labels pass the text they were
    // given, tips the text they showed.
    const auto note = [&](const QWidget *widget, const QString &text, const QString &problem) {
        if (!problem.isEmpty())
            reading.problems << QStringLiteral("%1: %2 '%3' %4")
                                    .arg(place, QLatin1String(widget->metaObject()->className()),
                                         widget->objectName(), problem);
        for (const QString &name : typed) {
            if (text.contains(name))
                reading.typedShown << name;
        }
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->isVisible())
            note(label, label->text(), labelProblem(label));
    }
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->toolTip().isEmpty())
            continue;
        QString problem;
        const QString tip = tipAt(widget, widget->rect().center(), &problem);
        // A widget may have a tip text and still show none at its centre, which is no fault. A tip
        // that differs from the widget's text replaces whatever tipAt reported.
        if (!tip.isEmpty() && tip != widget->toolTip())
            problem = QStringLiteral("tip shows \"%1\" for \"%2\"").arg(tip, widget->toolTip());
        note(widget, tip, problem);
    }
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        // A header's sections are not the rows of its model.
        if (!view->isVisible() || !view->model() || qobject_cast<QHeaderView *>(view))
            continue;
        // Walks the model breadth first from the view's root, taking parents from the front and
        // adding their children at the back. The limit counts parents, not rows, so a very large
        // tree ends after 300 of them and the rest goes unread.
        QList<QModelIndex> pending{view->rootIndex()};
        for (int visited = 0; !pending.isEmpty() && visited < 300; ++visited) {
            const QModelIndex parent = pending.takeFirst();
            const QAbstractItemModel *model = view->model();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    const QModelIndex index = model->index(row, column, parent);
                    // Children are looked for under column 0 alone, where Qt models keep them by
                    // convention.
                    if (column == 0 && model->hasChildren(index))
                        pending << index;
                    const QString wanted = index.data(Qt::ToolTipRole).toString();
                    // The rectangle is in viewport coordinates, so the help event below goes to
                    // the viewport and not to the view.
                    const QRect rect = view->visualRect(index);
                    // Only rows the operator sees now: none of a folded branch.
                    if (wanted.isEmpty() || !rect.isValid() || !view->viewport()->rect().contains(rect.center())
                        || view->indexAt(rect.center()) != index)
                        continue;
                    QString problem;
                    const QString tip = tipAt(view->viewport(), rect.center(), &problem);
                    if (!tip.isEmpty() && tip != wanted)
                        problem = QStringLiteral("tip shows \"%1\" for \"%2\"").arg(tip, wanted);
                    note(view, tip, problem);
                }
            }
        }
    }
}

// Clicks the button; a modal window it opens is read, then closed.
void clickReading(QWidget *button, const QString &place, const QStringList &typed, Reading &reading)
{
    // A modal dialog run with exec keeps mouseClick from returning, so the reading is done by a
    // timer that fires inside the dialog's own event loop. The timer repeats, so a second modal
    // window that follows the first is read and closed as well.
    QTimer modal;
    modal.setInterval(50);
    QObject::connect(&modal, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        readWindow(window, place, typed, reading);
        // Rejecting ends a dialog as a cancel would, so the tour accepts nothing.
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    });
    // Must run before the click, since nothing after the click executes while a modal window is
    // open.
    modal.start();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Compares the first column exactly and looks in folded branches too. Returns null when there is
// no such item, which lets callers poll while a tree is still filling.
QTreeWidgetItem *firstItemNamed(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == name)
            return *it;
    }
    return nullptr;
}

} // namespace TypedNames


// The tests share one session and run in the order they are declared. The last one expects the
// alarm plan that the second one saves, so it fails when run alone or moved ahead.
class TypedNamesEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedViewPlanNameShowsOnItsCard();
    void typedAlarmPlanNameShowsInThePushWindow();
    void everyPageShowsNamesAsTyped();

private:
    // The operator opens Plan Config with its home tile.
    PlanConfigWidget *openPlanningArea();

    // Declared before the session so that it is destroyed after it, as cleanupTestCase also does
    // explicitly.
    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<ClientSession> m_session;
    // Not deleted here, and not to be used once the session has been torn down.
    MainWindow *m_window = nullptr;
};

// Stores the whole site before the session opens, so the client finds the tagged names from its
// start. If a check fails here, Qt Test skips the test functions, so they can rely on m_window
// being set.
void TypedNamesEndToEndTest::initTestCase()
{
    m_folder = std::make_unique<TestDataFolder>();
    seedDataFolder();
    QVERIFY(configureSimulatedSite(7, {{TypedNames::kRecorder, "SIM-NVR-0001"}}));
    DEVICE device = addedDevice(1, TypedNames::kDeviceName, QString::fromLatin1(TypedNames::kRecorder));
    device.myGroup = 1;
    GROUP group;
    group.groupId = 1;
    group.name = TypedNames::kGroupName;
    QList<CHANNEL> channels = deviceChannels(1, 4, 100, TypedNames::kChannelFormat, 1);
    for (CHANNEL &channel : channels)
        channel.chanBindId = channel.waynum;
    QVERIFY(storeSite({{device}, {group}, channels}));
    m_session = std::make_unique<ClientSession>();
    m_window = openWithDeviceOnline(*m_session, uniqueInstanceKey("typed-names-end-to-end"));
    QVERIFY(m_window);
}

// Goes from the user of the data down to the data: session, stores, then folder. Qt Test calls
// this even after a failed initTestCase, when there may be no session yet.
void TypedNamesEndToEndTest::cleanupTestCase()
{
    if (m_session)
        tearDownSession(*m_session);
    m_session.reset();
    releaseStores();
    m_folder.reset();
}

PlanConfigWidget *TypedNamesEndToEndTest::openPlanningArea()
{
    // Going home first lets a test start from whatever page the previous one left open.
    QTest::mouseClick(m_window->titleBar()->navigationButton(TitleWidget::Home), Qt::LeftButton);
    SkinButtonWidget *tile = m_window->homePage()->dashboard()->businessTile(ContentWidget::PlanningTile);
    QTest::mouseClick(tile->pictureButton(), Qt::LeftButton);
    auto *area = m_window->findChild<PlanConfigWidget *>();
    // Returns null instead of using QVERIFY, whose bare return does not compile in a function with
    // a result. Each caller checks the pointer.
    if (!area || !QTest::qWaitFor([&] { return m_window->stackedPages()->currentWidget() == area; }))
        return nullptr;
    return area;
}

void TypedNamesEndToEndTest::typedViewPlanNameShowsOnItsCard()
{
    BoxAnswerer boxes;
    CCommon *bridge = CCommon::Instance();
    PlanConfigWidget *area = openPlanningArea();
    QVERIFY(area);
    QTest::mouseClick(area->ctrlBar()->viewPlanButton(), Qt::LeftButton);
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->tiles()));

    // A view plan of one channel, its name typed into the editor's name box.
    QTest::mousePress(area->tiles()->newTile(), Qt::LeftButton);
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->editor()));
    PlanViewSetWidget *editor = area->editor();
    DeviceTree *picker = editor->rightPanel()->tree();
    const QString firstChannel = TypedNames::kChannelFormat.arg(1);
    // Polled because the tree may not be filled yet when the editor appears.
    QTRY_VERIFY(TypedNames::firstItemNamed(picker, firstChannel));
    doubleClickItem(picker, TypedNames::firstItemNamed(picker, firstChannel));
    QTRY_COMPARE(editor->leftPanel()->table()->item(0, 1)->text(), firstChannel);
    auto *nameBox = editor->leftPanel()->findChild<QLineEdit *>();
    QVERIFY(nameBox);
    // With the old text selected, the first typed character replaces it.
    nameBox->selectAll();
    TypedNames::type(nameBox, TypedNames::kViewPlanName);
    // Also confirms that the line edit found by type alone is the one the plan's name is read
    // from.
    QCOMPARE(editor->leftPanel()->planName(), TypedNames::kViewPlanName);
    QTest::mouseClick(editor->rightPanel()->saveButton(), Qt::LeftButton);
    PLANVIEW saved;
    // The polled call fills saved once the plan is stored, and its id then leads to the card.
    QTRY_VERIFY(bridge->getPlanViewByName(TypedNames::kViewPlanName, &saved));
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->tiles()));
    QTRY_VERIFY(area->tiles()->tileOf(saved.planviewId));
    PlanViewIcon *card = area->tiles()->tileOf(saved.planviewId);
    QLabel *cardName = nullptr;
    for (QLabel *label : card->findChildren<QLabel *>()) {
        // Finds the label by the text it was given; what it draws is a separate question, settled
        // by shownText below.
        if (label->text() == TypedNames::kViewPlanName)
            cardName = label;
    }
    QVERIFY(cardName);
    QTRY_VERIFY(cardName->isVisible());
    QCOMPARE(TextFit::shownText(cardName), TypedNames::kViewPlanName);
    QCOMPARE(TypedNames::tipAt(cardName, cardName->rect().center(), nullptr), TypedNames::kViewPlanName);

}

// An alarm plan from the wizard, its name typed; motion on channel 2 opens
// the push window with the plan's name.
void TypedNamesEndToEndTest::typedAlarmPlanNameShowsInThePushWindow()
{
    BoxAnswerer boxes;
    CCommon *bridge = CCommon::Instance();
    PlanConfigWidget *area = openPlanningArea();
    QVERIFY(area);
    QTest::mouseClick(area->ctrlBar()->eventPlanButton(), Qt::LeftButton);
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->planTable()));
    QTest::mouseClick(area->ctrlBar()->newPlanButton(), Qt::LeftButton);
    QTRY_VERIFY(area->wizard());
    QTRY_COMPARE(area->pages()->currentWidget(), static_cast<QWidget *>(area->wizard()));
    CHANNEL channel;
    QVERIFY(bridge->getChannelByWaynum(&channel, 1, 2));
    walkPlanWizard(area->wizard(), {TypedNames::kAlarmPlanName, 2, TreeItemKey::channel(1, channel.channelId), true});
    // A failed check inside the helper returns only from the helper, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(!area->wizard());
    QList<EPDATA> plans;
    EventPlanManage::Instance()->GetAllPlans(plans);
    // Expects no alarm plan from the seed or an earlier test; a new test that saves one before
    // this must remove it.
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans.first().name(), TypedNames::kAlarmPlanName);

    auto *push = m_window->findChild<PushVideoWindow *>();
    QVERIFY(push);
    MessageCenter *center = MessageCenter::instance();
    // An empty player keeps the alarm silent. It and the popup switch are set before the alarm is
    // injected, so that they apply to it.
    center->setSoundPlayer([](const QString &) {});
    center->setPopupStatus(true);
    QVERIFY(VellixSim_injectAlarm(TypedNames::kRecorder, 8000, 2, 2, 1) >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(push->isVisible(), 10000);
    // A visible window alone does not tell which plan opened it, so the plan's id is checked as
    // well.
    QTRY_COMPARE(push->decision().shown().planId, plans.first().ID);
    QLabel *pushedName = nullptr;
    for (QLabel *label : push->findChildren<QLabel *>()) {
        if (label->text() == TypedNames::kAlarmPlanName)
            pushedName = label;
    }
    QVERIFY(pushedName);
    QVERIFY(pushedName->isVisible());
    QCOMPARE(TextFit::shownText(pushedName), TypedNames::kAlarmPlanName);
    // Closed so that it does not stay open during the next test's tour.
    QTest::mouseClick(push->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!push->isVisible());
}

void TypedNamesEndToEndTest::everyPageShowsNamesAsTyped()
{
    const QStringList typed{TypedNames::kDeviceName, TypedNames::kGroupName, TypedNames::kChannelFormat.arg(1), TypedNames::kViewPlanName, TypedNames::kAlarmPlanName};
    TypedNames::Reading reading;
    QTest::mouseClick(m_window->titleBar()->navigationButton(TitleWidget::Home), Qt::LeftButton);
    TypedNames::readWindow(m_window, QStringLiteral("Home"), typed, reading);
    // The buttons are collected before the tour begins, and QPointer turns null if opening a page
    // deletes one.
    QList<QPair<QString, QPointer<QWidget>>> entrances;
    for (SkinButtonWidget *tile : m_window->homePage()->findChildren<SkinButtonWidget *>())
        entrances.append({tile->title(), tile->pictureButton()});
    // Guards against a tour that passes because it found hardly any tiles to open.
    QVERIFY(entrances.size() > 5);
    for (const auto &entrance : qAsConst(entrances)) {
        QTest::mouseClick(m_window->titleBar()->navigationButton(TitleWidget::Home), Qt::LeftButton);
        if (!entrance.second || !entrance.second->isEnabled())
            continue;
        TypedNames::clickReading(entrance.second, entrance.first, typed, reading);
        QWidget *page = m_window->stackedPages()->currentWidget();
        // A tile that opened just a modal window leaves the home page current. That window was
        // already read by clickReading, so there is nothing more to read.
        if (page != m_window->homePage())
            TypedNames::readWindow(m_window, entrance.first, typed, reading);
    }
    // The place is part of each text, so a fault in the title bar seen from two pages still counts
    // as two.
    reading.problems.removeDuplicates();
    // Printed before the check, because the failure message carries only their number.
    for (const QString &problem : qAsConst(reading.problems))
        qInfo().noquote() << problem;
    QVERIFY2(reading.problems.isEmpty(),
             qPrintable(QStringLiteral("%1 texts not shown as typed, listed above").arg(reading.problems.size())));
    // The names reached the screen: the trees' and the lists' tips read them.
    reading.typedShown.removeDuplicates();
    // Without this the test would also pass if the names never appeared. The channel and view plan
    // names are collected too but not required here; on failure the message lists the names that
    // were found.
    for (const QString &name : {TypedNames::kDeviceName, TypedNames::kGroupName, TypedNames::kAlarmPlanName})
        QVERIFY2(reading.typedShown.contains(name), qPrintable(reading.typedShown.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TypedNamesEndToEndTest)
#include "tst_typed_names_end_to_end.moc"
