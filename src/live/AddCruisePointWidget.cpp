/*
 * Collects a preset, a dwell time and a speed, stores them as one step of a tour path and emits
 * the stored step. setChannel and setPathName have to come before a save, since saveSlot takes the
 * device, waynum, channel and path name from the members they set. The preset box holds a preset's
 * name as text and its id as item data, and both go into the step. After a successful save or a
 * cancel the fields return to their defaults and the dialog hides, ready to be shown again.
 */
#include "live/AddCruisePointWidget.h"

#include "live/PtzLook.h"
#include "live/PtzMessage.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char ComboSheet[] =
    "QComboBox{border-style:solid;border-width:1px;border-color:lightgray;border-radius:1px;;}"
    "QComboBox::down-arrow{background:transparent;border:none;margin-right:5px;image:url(:/realCtrlBar/down_arrow1);}"
    "QComboBox::down-arrow:hover,pressed{background:transparent;border:none;margin-right:5px;"
    "image:url(:/realCtrlBar/down_arrow_hover1);}"
    "QComboBox::drop-down{background:transparent;border:none;margin-right:5px;border:0px;}";

QHBoxLayout *fieldRow(QLabel *label, QWidget *field)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addWidget(field);
    return row;
}

} // namespace

AddCruisePointWidget::AddCruisePointWidget(QWidget *parent) : QWidget(parent)
{
    setFixedSize(280, 200);
    // Without a title bar there is nothing to drag the window by, so the mouse handlers below move
    // it.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // A window of its own with no parent: nobody else places it.
    WindowPlacement::centreOnFirstShow(this);

    auto makeLabel = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedSize(110, 20);
        return label;
    };
    m_presetBox = new QComboBox(this);
    m_presetBox->setFixedSize(100, 20);
    m_presetBox->setStyleSheet(QString::fromLatin1(ComboSheet));
    m_timeSpinBox = new QSpinBox(this);
    m_timeSpinBox->setFixedSize(100, 20);
    m_timeSpinBox->setRange(DefaultTime, 99);
    m_timeSpinBox->setStyleSheet(PtzLook::fieldSheet());
    m_speedSpinBox = new QSpinBox(this);
    m_speedSpinBox->setFixedSize(100, 20);
    m_speedSpinBox->setRange(1, 99);
    m_speedSpinBox->setStyleSheet(PtzLook::fieldSheet());
    m_saveButton = new QPushButton(tr("Save"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    for (QPushButton *button : {m_saveButton, m_cancelButton}) {
        button->setFixedSize(60, 20);
        button->setStyleSheet(PtzLook::buttonSheet());
    }

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 5, 0);
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 10, 5);
    column->addLayout(fieldRow(makeLabel(tr("Preset Point:")), m_presetBox));
    column->addLayout(fieldRow(makeLabel(tr("Cruise Time(S):")), m_timeSpinBox));
    column->addLayout(fieldRow(makeLabel(tr("Cruise Speed:")), m_speedSpinBox));
    column->addLayout(buttons);
    resetFields();

    connect(m_saveButton, &QPushButton::clicked, this, &AddCruisePointWidget::saveSlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &AddCruisePointWidget::cancelSlot);
}

void AddCruisePointWidget::resetFields()
{
    m_timeSpinBox->setValue(DefaultTime);
    m_speedSpinBox->setValue(DefaultSpeed);
}

// Stores the ids without touching the preset box, which keeps its former entries until
// loadPresetPoints runs.
void AddCruisePointWidget::setChannel(int deviceId, int waynum, int channelId)
{
    m_deviceId = deviceId;
    m_waynum = waynum;
    m_channelId = channelId;
}

void AddCruisePointWidget::setPathName(const QString &pathName)
{
    m_pathName = pathName;
}

void AddCruisePointWidget::loadPresetPoints()
{
    // Device 0 or waynum 0 counts as no channel; returning before clear() leaves the box as it
    // was.
    if (m_deviceId == 0 || m_waynum == 0)
        return;
    m_presetBox->clear();
    QList<PRESETPOINT> presets;
    m_presetDatabase.connectSqlite();
    m_presetDatabase.getPresetPoints(presets, m_deviceId, m_waynum);
    m_presetDatabase.disconnectSqlite();
    appendPresetPoints(presets);
}

// Adds behind the entries already there without looking for duplicates, so a caller that wants a
// fresh list clears the box first, as loadPresetPoints does. Time and speed go back to 5 and 30
// even for an empty list.
void AddCruisePointWidget::appendPresetPoints(const QList<PRESETPOINT> &presetPoints)
{
    for (const PRESETPOINT &preset : presetPoints)
        m_presetBox->addItem(preset.name, preset.presetPointId);
    resetFields();
}

void AddCruisePointWidget::removePresetPoint(int presetPointId)
{
    // findData gives -1 for an id that is not listed, and the box then stays unchanged.
    const int index = m_presetBox->findData(presetPointId);
    if (index >= 0)
        m_presetBox->removeItem(index);
}

void AddCruisePointWidget::saveSlot()
{
    if (m_presetBox->currentText().isEmpty()) {
        PtzMessage::show(tr("NULL"), tr("The presetpoint is empty!"));
        return;
    }
    m_presetDatabase.connectSqlite();
    CRUISEPATH path;
    const bool pathStored = m_presetDatabase.getCruisePath(&path, m_pathName, m_deviceId, m_waynum);
    if (!pathStored) {
        // With 7 as the last stored path id the new path gets 8. Nothing is written yet;
        // addCruisePathWithStep below stores the path together with the step.
        path.pathId = m_presetDatabase.lastCruisePathId() + 1;
        path.name = m_pathName;
        path.myDevice = m_deviceId;
        path.waynum = m_waynum;
        // The path has to carry the channel id because CruiseRouteTable::loadPresetPointBinds
        // looks paths up by name and channel id, not by device and waynum.
        path.channelId = m_channelId;
    }
    PRESETPOINTBIND step;
    step.presetPointId = m_presetDatabase.lastPresetPointBindId() + 1;
    step.myPath = path.pathId;
    step.name = m_presetBox->currentText();
    step.myDevice = m_deviceId;
    step.waynum = m_waynum;
    step.myTime = m_timeSpinBox->value();
    step.mySpeed = m_speedSpinBox->value();
    step.myPresetPointId = m_presetBox->currentData().toInt();
    const bool stored = pathStored ? m_presetDatabase.addPresetPointBind(step)
                                   : m_presetDatabase.addCruisePathWithStep(path, step);
    // Closed before the outcome is looked at, so the failure return leaves no open connection
    // behind.
    m_presetDatabase.disconnectSqlite();
    if (!stored) {
        PtzMessage::show(tr("Notice"), tr("The preset point could not be saved!"));
        return;
    }
    // The step carries its new id, so the table can add a row without reading the database. After
    // a failure the dialog stays open with the input kept.
    emit addPresetPointBind(step);
    resetFields();
    hide();
}

void AddCruisePointWidget::cancelSlot()
{
    resetFields();
    hide();
}

void AddCruisePointWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragWindowOrigin = pos();
        m_dragMouseOrigin = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void AddCruisePointWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void AddCruisePointWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The window follows the mouse's travel since the press: with the window at (100, 100) and the
    // press at (150, 120), a mouse at (160, 125) moves it to (110, 105). Global positions are
    // needed because positions inside the window shift as it moves.
    if (m_dragging)
        move(m_dragWindowOrigin + event->globalPos() - m_dragMouseOrigin);
    QWidget::mouseMoveEvent(event);
}

void AddCruisePointWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Qt::blue, 2));
    // A pen 2 pixels wide at y = 1 covers the top two pixel rows; at y = 0 half of it would be cut
    // off.
    painter.drawLine(0, 1, width(), 1);
    painter.setPen(QPen(QColor(169, 172, 175), 1));
    painter.drawLine(0, 0, 0, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}
