/*
 * Lets the operator choose a path, see its steps, edit a step's time and start or stop the tour on
 * the channel given by setChannel(). No tour state is kept here: the button's look is worked out
 * from PtzTourService after each click and on its tourChanged signal. Steps are read from the
 * preset database between connectSqlite() and disconnectSqlite(), once for the table when the path
 * changes and again when a tour starts. A channel id of 0 means that no channel is set.
 */
#include "live/PointPatroWidget.h"

#include "live/CruiseRouteTable.h"
#include "live/PtzLook.h"
#include "live/PtzMessage.h"
#include "live/PtzTourService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The picture's name is also the base of its hover variant: ":/pointPatro/stop" leads to
// ":/pointPatro/stop_hover".
QString buttonLook(const QString &picture)
{
    return QStringLiteral("QPushButton{background:transparent;border:none;background-image:url(%1);}"
                          "QPushButton:hover,pressed{background:transparent;border:none;"
                          "background-image:url(%1_hover);}")
        .arg(picture);
}

} // namespace

PointPatroWidget::PointPatroWidget(QWidget *parent) : QWidget(parent), m_tours(PtzTourService::instance())
{
    setFont(PtzLook::panelFont());
    m_pathBox = new QComboBox(this);
    m_pathBox->setFixedSize(90, 20);
    m_pathBox->setFont(PtzLook::panelFont());
    m_pathBox->setStyleSheet(PtzLook::fieldSheet());
    for (int path = 1; path <= PathCount; ++path)
        m_pathBox->addItem(tr("path%1").arg(path));
    m_startButton = new QPushButton(this);
    m_startButton->setFixedSize(16, 16);
    m_modifyButton = new QPushButton(this);
    m_modifyButton->setFixedSize(16, 16);
    m_modifyButton->setToolTip(tr("Modify"));
    m_modifyButton->setAccessibleName(m_modifyButton->toolTip());
    m_modifyButton->setStyleSheet(buttonLook(QStringLiteral(":/pointPatro/modify")));
    // Enabled later by the table's presetPointBind signal or by setControlsEnabled().
    m_modifyButton->setEnabled(false);
    m_routeTable = new CruiseRouteTable(this);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_pathBox);
    top->addWidget(m_startButton);
    top->addWidget(m_modifyButton);
    top->addStretch();
    auto *tableRow = new QHBoxLayout;
    tableRow->setContentsMargins(0, 0, 0, 0);
    tableRow->addWidget(m_routeTable);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addLayout(tableRow);
    m_modifyDialog.hide();

    // Connected only after the box is filled: the first addItem() moves the index from -1 to 0 and
    // would otherwise run the slot before the route table exists.
    connect(m_pathBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &PointPatroWidget::indexChangedSlot);
    connect(m_startButton, &QPushButton::clicked, this, &PointPatroWidget::startPatroClickedSlot);
    connect(m_routeTable, &CruiseRouteTable::presetPointBind, this, &PointPatroWidget::setCurPrepointBindIdSlot);
    connect(m_modifyButton, &QPushButton::clicked, this, &PointPatroWidget::modifyPatroTimeSlot);
    connect(&m_modifyDialog, &ModifyCruisePoint::saveData, this, &PointPatroWidget::savemodifyPatroTimeSlot);
    connect(m_tours, &PtzTourService::tourChanged, this, &PointPatroWidget::tourChangedSlot);
    refreshButton();
}

// Paths count from 1 and the box from 0, so index 3 is path 4. A box without a current item gives
// 0.
int PointPatroWidget::selectedPath() const
{
    return m_pathBox->currentIndex() + 1;
}

// Asks about the selected path and not the whole channel: while path 3 tours and path 5 is
// selected, the button still offers a start.
void PointPatroWidget::refreshButton()
{
    const bool touring = m_tours->isTouring(m_channelId, selectedPath());
    m_startButton->setToolTip(touring ? tr("Stop cruising") : tr("Start cruising"));
    m_startButton->setAccessibleName(m_startButton->toolTip());
    m_startButton->setStyleSheet(
        buttonLook(touring ? QStringLiteral(":/pointPatro/stop") : QStringLiteral(":/pointPatro/start")));
}

// The service is shared, so changes on other channels arrive here too and are passed over. The
// path can be ignored because refreshButton() asks again for the selected one.
void PointPatroWidget::tourChangedSlot(int channelId, int path)
{
    Q_UNUSED(path)
    if (channelId == m_channelId)
        refreshButton();
}

// Paths are stored under their number as text, so index 1 looks up the name "2" for the current
// device and channel number. Without a stored row the list stays empty and the table is handed
// that empty list instead of keeping the previous path's steps.
void PointPatroWidget::indexChangedSlot(int index)
{
    const int path = index + 1;
    m_routeTable->setCurrentPath(path);
    const QString name = QString::number(path);
    QList<PRESETPOINTBIND> steps;
    CRUISEPATH row;
    m_presetDatabase.connectSqlite();
    if (m_presetDatabase.getCruisePath(&row, name, m_deviceId, m_waynum))
        m_presetDatabase.getPresetPointBinds(steps, row.pathId);
    m_presetDatabase.disconnectSqlite();
    m_routeTable->setPathName(name);
    m_routeTable->setPresetPointBinds(steps);
    if (m_channelId != 0)
        refreshButton();
}

// Keeps the ids for later lookups and passes them on to the table. It does not load the steps
// itself: the caller follows with setPresetPoints() and refreshRouteTable(). The button comes last
// because its state depends on the new channel id.
void PointPatroWidget::setChannel(int deviceId, int waynum, int channelId)
{
    m_deviceId = deviceId;
    m_waynum = waynum;
    m_channelId = channelId;
    m_routeTable->setPathName(QString::number(selectedPath()));
    m_routeTable->setCurrentPath(selectedPath());
    m_routeTable->setChannel(deviceId, waynum, channelId);
    refreshButton();
}

void PointPatroWidget::setControlsEnabled(bool enabled)
{
    m_pathBox->setEnabled(enabled);
    m_startButton->setEnabled(enabled);
    m_modifyButton->setEnabled(enabled);
}

void PointPatroWidget::setPresetPoints(const QList<PRESETPOINT> &presetPoints)
{
    m_routeTable->setPresetPoints(presetPoints);
}

// Loads with the ids kept by setChannel(), which therefore has to be called first.
void PointPatroWidget::refreshRouteTable()
{
    m_routeTable->loadPresetPointBinds(QString::number(selectedPath()), m_deviceId, m_waynum, m_channelId);
}

bool PointPatroWidget::isCruising(int *path) const
{
    return m_routeTable->isCruising(path);
}

void PointPatroWidget::delPrepoint(int presetPointId)
{
    m_routeTable->delPrepointSlot(presetPointId);
}

// Serves as both start and stop. The selected path is checked before the channel's running path,
// since the other order would answer a stop click with the notice that the path is cruising.
void PointPatroWidget::startPatroClickedSlot()
{
    const int path = selectedPath();
    if (m_channelId == 0) {
        refreshButton();
        return;
    }
    if (m_tours->isTouring(m_channelId, path)) {
        m_tours->stop(m_channelId);
        refreshButton();
        return;
    }
    // A channel runs one path at a time. With path 3 running and path 5 selected, the notice names
    // 3 and nothing is started.
    if (const int touring = m_tours->runningPath(m_channelId)) {
        PtzMessage::show(tr("Cruising"), tr("The path ") + QString::number(touring) + tr(" is cruising!"));
        return;
    }
    const QString name = QString::number(path);
    QList<PRESETPOINTBIND> steps;
    CRUISEPATH row;
    m_presetDatabase.connectSqlite();
    // The path is looked up by device and channel number and then by channel id. Both write to the
    // same row, so the second one decides when both succeed.
    bool found = m_presetDatabase.getCruisePath(&row, name, m_deviceId, m_waynum);
    if (m_presetDatabase.getCruisePathByChannel(&row, name, m_channelId))
        found = true;
    if (found)
        m_presetDatabase.getPresetPointBinds(steps, row.pathId);
    m_presetDatabase.disconnectSqlite();
    // Covers a path without a stored row too, because the steps are read only when one was found.
    if (steps.isEmpty()) {
        PtzMessage::show(tr("Preset point blank"), tr("This path does not add any preset points!"));
        return;
    }
    m_tours->start(m_channelId, m_deviceId, path, steps);
    refreshButton();
}

void PointPatroWidget::setCurPrepointBindIdSlot(int key)
{
    Q_UNUSED(key)
    m_modifyButton->setEnabled(true);
}

void PointPatroWidget::modifyPatroTimeSlot()
{
    const int path = selectedPath();
    // A table with a single row already counts as a path without steps.
    if (m_routeTable->rowCount() <= 1) {
        PtzMessage::show(tr("Preset point blank"), tr("This path does not add any preset points!"));
        return;
    }
    // Only a tour on this very path blocks the edit; another path of the channel may be running.
    if (m_tours->isTouring(m_channelId, path)) {
        PtzMessage::show(tr("Notice"), tr("The path ") + QString::number(path) + tr(" is cruising!"));
        return;
    }
    const int bindId = m_routeTable->currentBindId();
    if (bindId == 0) {
        PtzMessage::show(tr("Preset point blank"), tr("Please select a Preset point first!"));
        return;
    }
    // The step is read from the database again, so the dialog opens with the stored name and time.
    PRESETPOINTBIND step;
    m_presetDatabase.connectSqlite();
    m_presetDatabase.getPresetPointBind(bindId, &step);
    m_presetDatabase.disconnectSqlite();
    m_modifyDialog.setPresetPointBind(bindId, step.name, step.myTime);
    // Set before show(), because a change of modality has no effect on a visible window. show()
    // returns at once; the result comes later through saveData.
    m_modifyDialog.setWindowModality(Qt::ApplicationModal);
    m_modifyDialog.show();
}

// The id comes from the dialog and not from the table's selection, so the time goes to the step
// the dialog was opened for.
void PointPatroWidget::savemodifyPatroTimeSlot()
{
    m_routeTable->modifyPatroTime(m_modifyDialog.bindId(), QString(), m_modifyDialog.timeValue());
}
