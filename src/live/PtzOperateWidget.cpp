/*
 * Turns the operator's clicks into head, lens and preset commands for one channel, the one
 * presetPointMsgSlot() resolved last, and sends them through the CCommon bridge. Held buttons
 * report a press as 0 and a release as 1; both pass admitEdge(), which ties a stop to the device
 * that got the start. A preset lives in the database, the combo box and the bridge's list: the
 * database is written first, and a failure there leaves the other two alone. The tab header only
 * emits signals, and the slots here swap the preset page and the tour page.
 */
#include "live/PtzOperateWidget.h"

#include "core/CCommon.h"
#include "db/OperationLog.h"
#include "db/SqlNlogDatabase.h"
#include "live/LiveLogging.h"
#include "live/PTZTabWidget.h"
#include "live/PointPatroWidget.h"
#include "live/PtzLook.h"
#include "live/PtzMessage.h"
#include "live/PtzRules.h"
#include "live/Slider.h"
#include "live/StepSliderWidget.h"
#include "widgets/IrRegularButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Codes handed to the bridge as they are: the first two to presetControl(), the 3D mode to
// ptz3DPosition(), the signs and groups to ptzLensControl().
constexpr int SetPreset = 22;
constexpr int GoToPreset = 21;
constexpr int Position3DMode = 5;
constexpr int LensPlus = 1;
constexpr int LensMinus = 2;
constexpr int ZoomGroup = 1;
constexpr int FocusGroup = 2;
constexpr int IrisGroup = 3;

using PadSlot = void (PtzOperateWidget::*)(int);
// In the pad's reading order, three to a row with the centre at index 4. buildPad() connects entry
// i to button i, so the order has to match PtzRules::PadButtons.
const PadSlot PadSlots[9] = {
    &PtzOperateWidget::lefttopSlot,  &PtzOperateWidget::topSlot,  &PtzOperateWidget::righttopSlot,
    &PtzOperateWidget::leftSlot,     &PtzOperateWidget::sitSlot,  &PtzOperateWidget::rightSlot,
    &PtzOperateWidget::leftdownSlot, &PtzOperateWidget::downSlot, &PtzOperateWidget::rightdownSlot,
};

struct LensRow
{
    const char *toolTip;
    const char *picture;
    PadSlot plus;
    PadSlot minus;
};
// Listed from the top row down. The order of the rows is independent of the group numbers, which
// the slots supply: the last row, zoom, is group 1.
const LensRow LensRows[3] = {
    {QT_TRANSLATE_NOOP("PtzOperateWidget", "Aperture"), ":/ptz/ptz_aperture", &PtzOperateWidget::aperturePlusSlot,
     &PtzOperateWidget::apertureSubSlot},
    {QT_TRANSLATE_NOOP("PtzOperateWidget", "Focus"), ":/ptz/ptz_focus", &PtzOperateWidget::focusPlusSlot,
     &PtzOperateWidget::focusSubSlot},
    {QT_TRANSLATE_NOOP("PtzOperateWidget", "Zoom"), ":/ptz/ptz_zoom", &PtzOperateWidget::zoomPlusSlot,
     &PtzOperateWidget::zoomSubSlot},
};

// Keys of held motions: pad directions below 100, lens motions group * 100 + command.
int lensKey(int command, int group)
{
    // Focus plus is 2 * 100 + 1 = 201 and iris minus is 302, so no lens key meets a pad direction
    // from 1 to 8.
    return group * 100 + command;
}

CCommon *bridge()
{
    return CCommon::Instance();
}

} // namespace

PtzOperateWidget::PtzOperateWidget(QWidget *parent) : QWidget(parent), m_font(PtzLook::panelFont())
{
    setFont(m_font);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(10);
    m_layout->setContentsMargins(10, 0, 10, 20);

    auto *pad = new QWidget(this);
    pad->setFixedSize(156, 156);
    // A radius of 78, half of the 156-pixel side, rounds the square into a circle.
    pad->setStyleSheet(QStringLiteral("QWidget{border-radius:78px;background-image:url(:/ptz/ptz_bg)}"));
    buildPad(pad);
    m_layout->addWidget(pad, 0, Qt::AlignHCenter);

    for (int i = 0; i < 3; ++i) {
        m_lensRows[i] = new Slider(this);
        m_lensRows[i]->setSliderToolTip(tr(LensRows[i].toolTip));
        m_lensRows[i]->setHandleImage(QLatin1String(LensRows[i].picture), QLatin1String(LensRows[i].picture));
        // Queued: the second hop after the button's own, so start and stop keep their order.
        connect(m_lensRows[i], &Slider::plus, this, LensRows[i].plus, Qt::QueuedConnection);
        connect(m_lensRows[i], &Slider::sub, this, LensRows[i].minus, Qt::QueuedConnection);
        m_layout->addWidget(m_lensRows[i]);
    }

    auto *speedRow = new QHBoxLayout;
    // Label, gap and the scale picture (144 px) within the panel's 190 pixels.
    speedRow->setSpacing(6);
    speedRow->setContentsMargins(0, 0, 0, 0);
    m_speedLabel = new QLabel(tr("Step: "), this);
    m_speedLabel->setFont(m_font);
    m_speed = new StepSliderWidget(this);
    m_speed->setValue(InitialSpeed);
    speedRow->addWidget(m_speedLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    speedRow->addWidget(m_speed, 1, Qt::AlignLeft | Qt::AlignBottom);
    m_layout->addLayout(speedRow);
    // Connected after the initial value: the overlay keeps the bridge's own start
    // speed until the operator moves this slider.
    connect(m_speed, &StepSliderWidget::valueChanged, this, &PtzOperateWidget::valueChangedSlot);

    auto makeTool = [this](const QString &picture, const QString &text) {
        auto *button = new QToolButton(this);
        button->setIcon(QIcon(picture));
        button->setText(text);
        button->setToolTip(text);
        // One above the other, the picture beside the text: side by side with the
        // text under the picture, "Mouse Simulation" does not fit the panel's 190 pixels.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setFont(m_font);
        button->setStyleSheet(QStringLiteral("color:black"));
        return button;
    };
    m_position3D = makeTool(QStringLiteral(":/ptz/3dview"), tr("3D Positioning"));
    m_mouse = makeTool(QStringLiteral(":/ptz/mouse"), tr("Mouse Simulation"));
    auto *toolRow = new QVBoxLayout;
    toolRow->setSpacing(2);
    toolRow->addWidget(m_position3D);
    toolRow->addWidget(m_mouse);
    m_layout->addLayout(toolRow);
    // Both act at the press, as the client's tool buttons do.
    connect(m_position3D, &QToolButton::pressed, this, &PtzOperateWidget::position3DSlot);
    connect(m_mouse, &QToolButton::pressed, this, &PtzOperateWidget::mouse_buttonClicked);

    m_tabs = new PTZTabWidget(this);
    m_layout->addWidget(m_tabs);

    m_presetPage = new QWidget(this);
    auto *presetColumn = new QVBoxLayout(m_presetPage);
    presetColumn->setContentsMargins(0, 0, 0, 0);
    presetColumn->setSpacing(10);
    auto *comboRow = new QHBoxLayout;
    m_presetBox = new QComboBox(m_presetPage);
    m_presetBox->setFixedSize(130, 23);
    // Enter must not turn a typed name into an item: "Set" would then find it
    // and refuse it as a repeated name.
    m_presetBox->setInsertPolicy(QComboBox::NoInsert);
    m_presetBox->setFont(m_font);
    m_presetBox->setStyleSheet(QStringLiteral(
        "border-style:solid;border-width:1px;border-color:lightgray;border-radius:1px;"));
    m_deleteButton = new QPushButton(m_presetPage);
    m_deleteButton->setFixedSize(30, 23);
    m_deleteButton->setToolTip(tr("Del preset point"));
    m_deleteButton->setAccessibleName(m_deleteButton->toolTip());
    m_deleteButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;background-image:url(:/resourceManage/delete);background-position:center;"
        "background-repeat:no-repeat;}"
        "QPushButton:hover{background-image:url(:/resourceManage/delete_hover);}"
        "QPushButton:pressed{background-image:url(:/resourceManage/delete_press);}"));
    comboRow->addWidget(m_presetBox);
    comboRow->addWidget(m_deleteButton);
    comboRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    m_gotoButton = new QPushButton(tr("Positioning"), m_presetPage);
    m_gotoButton->setToolTip(tr("Locate"));
    m_setButton = new QPushButton(tr("Set"), m_presetPage);
    m_setButton->setToolTip(tr("Set preset point"));
    for (QPushButton *button : {m_gotoButton, m_setButton}) {
        button->setFixedSize(80, 23);
        button->setFont(m_font);
        button->setStyleSheet(PtzLook::buttonSheet());
    }
    buttonRow->addWidget(m_gotoButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_setButton);
    presetColumn->addLayout(comboRow);
    presetColumn->addLayout(buttonRow);
    m_layout->addWidget(m_presetPage);

    m_tourPage = new PointPatroWidget(this);
    m_layout->addWidget(m_tourPage);
    // Both pages sit in the same layout, and the hidden one takes no room. The preset page shows
    // first, in step with tab 1.
    m_tourPage->hide();
    m_layout->addStretch();

    connect(m_setButton, &QPushButton::clicked, this, &PtzOperateWidget::addPresetPointSlot);
    connect(m_gotoButton, &QPushButton::clicked, this, &PtzOperateWidget::posto_buttonClickedSlot);
    connect(m_deleteButton, &QPushButton::clicked, this, &PtzOperateWidget::delPresetPointSlot);
    connect(m_tabs, &PTZTabWidget::prePosClicked, this, &PtzOperateWidget::showPresetPointPage);
    connect(m_tabs, &PTZTabWidget::spotPatroClicked, this, &PtzOperateWidget::showSpotPatroPage);
    connect(m_tabs, &PTZTabWidget::additionalFunctionClicked, this, &PtzOperateWidget::showAdditionalFunctionPage);
    // The panel listens to its own signal, so emitting presetPointMsg is enough to change its
    // channel.
    connect(this, &PtzOperateWidget::presetPointMsg, this, &PtzOperateWidget::presetPointMsgSlot);
    connect(bridge(), &CCommon::signalDeleteDevice, this, &PtzOperateWidget::deleteDeviceSlot);

    // An empty key is no number, so this takes the branch without a channel and the controls start
    // disabled. It has to come last because it uses the tabs, the combo box and the tour page.
    presetPointMsgSlot(QString(), 0, 0);
}

void PtzOperateWidget::buildPad(QWidget *pad)
{
    QVector<QSize> sizes;
    QVector<QString> pictures;
    // The pictures are measured before any button is made, since padPositions() needs the sizes of
    // all nine at once.
    for (const PtzRules::PadButton &button : PtzRules::PadButtons) {
        pictures.append(QStringLiteral(":/ptz/ptz_") + QLatin1String(button.picture));
        sizes.append(QPixmap(pictures.last()).size());
    }
    const QVector<QPoint> positions = PtzRules::padPositions(sizes);
    for (int i = 0; i < 9; ++i) {
        m_padButtons[i] = new IrRegularButton(pad);
        m_padButtons[i]->setImageNames(pictures[i], pictures[i] + QStringLiteral("_hover"),
                                       pictures[i] + QStringLiteral("_pressed"));
        m_padButtons[i]->move(positions[i]);
        m_padButtons[i]->setAccessibleName(tr(PtzRules::PadButtons[i].name));
        connect(m_padButtons[i], &IrRegularButton::mouseClicked, this, PadSlots[i], Qt::QueuedConnection);
    }
}

void PtzOperateWidget::setRealtimeMonitorType(int page)
{
    m_page = page;
}

// Asks for stream 0 and then stream 1 of the current channel; one that plays is enough. Head,
// lens, 3D and go-to-preset commands are sent only when this holds.
bool PtzOperateWidget::channelPlays() const
{
    const QString device = QString::number(m_deviceId);
    for (int stream = 0; stream <= 1; ++stream) {
        int playing = 0;
        bridge()->getChannelPlayState(device, m_waynum, stream, &playing, nullptr, nullptr, nullptr);
        if (playing == 1)
            return true;
    }
    return false;
}

// Decides whether a press or release goes out and to which target. A press needs a playing channel
// and is recorded under its key with device, channel number and speed. A release is matched with
// that record and not with the current selection: if device 3 was started and the operator has
// switched to device 5 since, the stop still goes to 3. It also goes out when the stream has ended
// in between.
bool PtzOperateWidget::admitEdge(int key, int on, int speed, Motion *motion)
{
    if (on == 0) {
        if (!channelPlays())
            return false;
        *motion = Motion{m_deviceId, m_waynum, speed};
        // A second press with the same key replaces the record, so one release always clears it.
        m_held.insert(key, *motion);
        return true;
    }
    // A refused press left no record, so its release ends here and no stop is sent without a
    // start.
    if (!m_held.contains(key))
        return false;
    *motion = m_held.take(key);
    return true;
}

// The slider's speed counts at the press; the stop repeats the recorded one, even if the slider
// has moved meanwhile.
void PtzOperateWidget::moveHead(int direction, int on)
{
    Motion motion;
    if (!admitEdge(direction, on, m_speed->value(), &motion))
        return;
    // The bridge takes these values by pointer, so they are passed as locals.
    int code = direction;
    int channel = motion.waynum;
    int speed = motion.speed;
    bridge()->ptzControl(QString::number(motion.deviceId), &code, &channel, &speed, on);
}

// Works like moveHead(), but at the fixed LensSpeed. The key combines command and group, so zoom
// plus and focus plus can be held together without one replacing the other's record.
void PtzOperateWidget::moveLens(int command, int group, int on)
{
    Motion motion;
    if (!admitEdge(lensKey(command, group), on, LensSpeed, &motion))
        return;
    int channel = motion.waynum;
    int plusOrMinus = command;
    int lensGroup = group;
    int speed = motion.speed;
    bridge()->ptzLensControl(QString::number(motion.deviceId), &channel, &plusOrMinus, &lensGroup, &speed, on);
}

// The codes do not follow the pad's layout: 1 to 4 are up, down, left and right, 5 and 6 the left
// diagonals up and down, 7 and 8 the right ones.
void PtzOperateWidget::lefttopSlot(int on) { moveHead(5, on); }
void PtzOperateWidget::topSlot(int on) { moveHead(1, on); }
void PtzOperateWidget::righttopSlot(int on) { moveHead(7, on); }
void PtzOperateWidget::leftSlot(int on) { moveHead(3, on); }
// The centre button is connected like the other eight but sends no command.
void PtzOperateWidget::sitSlot(int on) { Q_UNUSED(on) }
void PtzOperateWidget::rightSlot(int on) { moveHead(4, on); }
void PtzOperateWidget::leftdownSlot(int on) { moveHead(6, on); }
void PtzOperateWidget::downSlot(int on) { moveHead(2, on); }
void PtzOperateWidget::rightdownSlot(int on) { moveHead(8, on); }
void PtzOperateWidget::aperturePlusSlot(int on) { moveLens(LensPlus, IrisGroup, on); }
void PtzOperateWidget::apertureSubSlot(int on) { moveLens(LensMinus, IrisGroup, on); }
void PtzOperateWidget::focusPlusSlot(int on) { moveLens(LensPlus, FocusGroup, on); }
void PtzOperateWidget::focusSubSlot(int on) { moveLens(LensMinus, FocusGroup, on); }
void PtzOperateWidget::zoomPlusSlot(int on) { moveLens(LensPlus, ZoomGroup, on); }
void PtzOperateWidget::zoomSubSlot(int on) { moveLens(LensMinus, ZoomGroup, on); }

// Stores the speed with the bridge under this page's type, as set by setRealtimeMonitorType(). The
// pad's own presses read the slider directly.
void PtzOperateWidget::valueChangedSlot(int value)
{
    bridge()->setPtzSpeed(m_page, value);
}

void PtzOperateWidget::position3DSlot()
{
    if (!channelPlays())
        return;
    // The point is the one that came with the last presetPointMsg that named a channel; it goes to
    // the bridge unscaled.
    bridge()->ptz3DPosition(QString::number(m_deviceId), m_waynum, Position3DMode, m_pressX, m_pressY);
}

// Only asks for the change; the panel does not hide anything itself.
void PtzOperateWidget::mouse_buttonClicked()
{
    emit showPTZ(false);
}

// The last call also switches the page, because setTabsEnabled() emits a tab signal: with false
// the panel returns to the preset page.
void PtzOperateWidget::setChannelControlsEnabled(bool enabled)
{
    m_deleteButton->setEnabled(enabled);
    m_presetBox->setEnabled(enabled);
    // Taking the editing away removes the box's line edit, and a typed name that was never stored
    // goes with it.
    m_presetBox->setEditable(enabled);
    m_gotoButton->setEnabled(enabled);
    m_setButton->setEnabled(enabled);
    m_tourPage->setControlsEnabled(enabled);
    m_tabs->setTabsEnabled(enabled);
}

// Selects the channel that the panel's controls act on. The key has to be a channel id in decimal,
// such as "17", that the bridge can resolve. An empty, non-numeric, zero or unknown key clears the
// target and disables the controls.
void PtzOperateWidget::presetPointMsgSlot(const QString &channelKey, int x, int y)
{
    CHANNEL channel;
    bool numeric = false;
    const int channelId = channelKey.toInt(&numeric);
    if (!numeric || channelId == 0 || !bridge()->getChannel(&channel, channelId)) {
        // Held motions are not dropped along with the target: a button that is still down keeps
        // its record, and its release stops the old device.
        m_deviceId = 0;
        m_waynum = 0;
        m_pressX = 0;
        m_pressY = 0;
        m_tabs->prePosSlot();
        setChannelControlsEnabled(false);
        m_presetBox->clear();
        return;
    }
    m_tourPage->setChannel(channel.myDevice, channel.waynum, channel.channelId);
    m_gotoButton->setEnabled(true);
    m_setButton->setEnabled(true);
    m_presetBox->setEnabled(true);
    m_presetBox->setEditable(true);
    m_tourPage->setControlsEnabled(true);
    // Emits the current tab's signal again, so an operator on the tour page stays there when the
    // channel changes.
    m_tabs->setTabsEnabled(true);
    m_deleteButton->setEnabled(true);
    m_deviceId = channel.myDevice;
    m_waynum = channel.waynum;
    m_pressX = x;
    m_pressY = y;

    QList<PRESETPOINT> presets;
    // Uses the ids stored just above, so it must not move ahead of them.
    bridge()->getPresetPointsOfChannel(presets, m_deviceId, m_waynum);
    m_presetBox->clear();
    // The preset's number travels as item data; the positioning and delete slots read it back from
    // there.
    for (const PRESETPOINT &preset : presets)
        m_presetBox->addItem(QIcon(), preset.name, preset.presetPointId);
    m_tourPage->setPresetPoints(presets);
    // Relies on the ids that setChannel() gave the tour page at the top of this branch.
    m_tourPage->refreshRouteTable();
}

void PtzOperateWidget::deleteDeviceSlot(int deviceId)
{
    // A panel without a channel has device id 0 itself, so 0 has to be excluded before the
    // comparison.
    if (deviceId == 0 || deviceId != m_deviceId)
        return;
    m_tabs->prePosSlot();
    setChannelControlsEnabled(false);
    m_presetBox->clear();
}

// Stores the head's position under a new name. Name, device status and number are checked before
// anything is written, so a refusal changes nothing. Then come the database, the combo box and the
// bridge's list, and last the command that makes the device store the position.
void PtzOperateWidget::addPresetPointSlot()
{
    // In an editable box this is the typed text, which need not belong to any item.
    const QString name = m_presetBox->currentText();
    QStringList names;
    for (int i = 0; i < m_presetBox->count(); ++i)
        names.append(m_presetBox->itemText(i));
    switch (PtzRules::checkPresetName(names, name)) {
    case PtzRules::NameCheck::Empty:
        PtzMessage::show(tr("Notice"), tr("The prepoint is empty!"));
        return;
    case PtzRules::NameCheck::Repeated:
        PtzMessage::show(tr("Repeat Name"), tr("The prepoint name is repeat, please input again!"));
        return;
    case PtzRules::NameCheck::Accepted:
        break;
    }
    // The device stores the head's position under the number: nothing to store
    // for a device that cannot hear it.
    if (bridge()->getDeviceStatus(m_deviceId) != 1) {
        PtzMessage::show(tr("Notice"), tr("The device is offline, the preset point cannot be set!"));
        return;
    }
    // The highest number is asked for without a device or channel, so numbering does not restart
    // for each channel. A result of 0 means that no number is left.
    const int number = PtzRules::nextPresetNumber(bridge()->getMaxPresetPointId());
    if (number == 0) {
        PtzMessage::show(tr("Notice"), tr("No more preset points can be set!"));
        return;
    }
    PRESETPOINT preset;
    preset.presetPointId = number;
    preset.name = name;
    preset.myDevice = m_deviceId;
    preset.waynum = m_waynum;

    m_presetDatabase.connectSqlite();
    const bool stored = m_presetDatabase.addPresetPoint(preset);
    m_presetDatabase.disconnectSqlite();
    if (!stored) {
        PtzMessage::show(tr("Notice"), tr("The preset point could not be saved!"));
        return;
    }
    m_presetBox->addItem(QIcon(), name, number);
    // Typing alone does not change the current item. Without this, currentData() would still give
    // another preset's number when the operator presses "Positioning".
    m_presetBox->setCurrentIndex(m_presetBox->count() - 1);
    bridge()->addPresetPoint(preset);

    int channel = m_waynum;
    int command = SetPreset;
    int presetNumber = number;
    bridge()->presetControl(QString::number(m_deviceId), &channel, &command, name, &presetNumber);
    writePresetLog(name);
}

void PtzOperateWidget::writePresetLog(const QString &presetName)
{
    const QString user = bridge()->getLoginUserName();
    SysLogDBInfo row = OperationLog::entry(OperationLog::PtzControl, user, presetName);
    // A failed log row leaves only a warning, since the preset has been stored and sent by now.
    if (!SqlNlogDatabase::instance()->addSystemLog(row))
        qCWarning(lcLive) << "the preset log row was not written";
}

// Sends the head to the preset shown in the box, if the channel plays and the bridge knows the
// preset.
void PtzOperateWidget::posto_buttonClickedSlot()
{
    const QString name = m_presetBox->currentText();
    if (name.isEmpty()) {
        PtzMessage::show(tr("Notice"), tr("The prepoint is empty!"));
        return;
    }
    if (!channelPlays())
        return;
    // The number belongs to the current item while the name may have been typed. With item 4
    // "Gate" current and "Door" typed, the bridge is asked about "Door" with 4, and a no ends the
    // call without a command.
    const int number = m_presetBox->currentData().toInt();
    if (!bridge()->hasPresetPoint(name, number))
        return;
    PRESETPOINT preset;
    bridge()->getPresetPoint(&preset, number);
    // Device, channel number and preset number come from the bridge's record of the preset, not
    // from the panel's current ids.
    int channel = preset.waynum;
    int command = GoToPreset;
    int presetNumber = preset.presetPointId;
    bridge()->presetControl(QString::number(preset.myDevice), &channel, &command, preset.name, &presetNumber);
}

// Deletes the named preset together with the tour steps that use it. The refusals come before the
// question, so the operator confirms only a deletion that can be tried.
void PtzOperateWidget::delPresetPointSlot()
{
    const QString name = m_presetBox->currentText();
    if (name.isEmpty()) {
        PtzMessage::show(tr("Notice"), tr("The prepoint can't be empty, please input again!"));
        return;
    }
    int path = 0;
    // Deleting takes tour steps away as well, so it is refused while a path is cruising.
    if (m_tourPage->isCruising(&path)) {
        PtzMessage::show(tr("Cruising"), tr("The path") + QStringLiteral("%1 ").arg(path) + tr("is cruising!"));
        return;
    }
    // The box may show a typed name while another item is current: what goes
    // is the preset the operator named, never the current item behind it.
    const int index = presetIndexNamed(name);
    if (index < 0) {
        PtzMessage::show(tr("Notice"), tr("There is no preset point named %1!").arg(name));
        return;
    }
    if (!PtzMessage::ask(tr("Delete preset point"),
                         tr("Delete the preset point %1 and the tour steps that use it?").arg(name)))
        return;
    // Read before removeItem(), which drops the item and its data.
    const int number = m_presetBox->itemData(index).toInt();
    m_presetDatabase.connectSqlite();
    const bool deleted = m_presetDatabase.deletePresetPointWithSteps(number);
    m_presetDatabase.disconnectSqlite();
    // On failure the box, the bridge and the step table all keep the preset, in line with the
    // database.
    if (!deleted) {
        PtzMessage::show(tr("Notice"), tr("The preset point could not be deleted!"));
        return;
    }
    m_presetBox->removeItem(index);
    // A typed name of another item goes with its preset: the box shows its current item again.
    m_presetBox->setEditText(m_presetBox->itemText(m_presetBox->currentIndex()));
    bridge()->removePresetPoint(number);
    m_tourPage->delPrepoint(number);
}

// Returns -1 when no item has the name, which the delete slot turns into a notice. With "Gate" at
// indexes 2 and 5 and 5 current, the result is 5, where a plain search would give 2.
int PtzOperateWidget::presetIndexNamed(const QString &name) const
{
    // The current item first: names are unique per channel, but a store from
    // another client may hold the same name twice.
    const int current = m_presetBox->currentIndex();
    if (current >= 0 && m_presetBox->itemText(current) == name)
        return current;
    return m_presetBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void PtzOperateWidget::showPresetPointPage()
{
    m_tourPage->hide();
    m_presetPage->show();
    m_layout->setContentsMargins(10, 0, 10, 20);
}

void PtzOperateWidget::showSpotPatroPage()
{
    m_presetPage->hide();
    m_tourPage->show();
    // The bottom margin drops from 20 to 5 pixels, which leaves the tour page 15 more;
    // showPresetPointPage() restores it.
    m_layout->setContentsMargins(10, 0, 10, 5);
}

void PtzOperateWidget::showAdditionalFunctionPage()
{
    qCDebug(lcLive) << "show added page";
}

void PtzOperateWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(200, 199, 203));
    // One pixel below the header: a header at 400 with height 30 puts the line at 431. The
    // layout's spacing of 10 pixels keeps the page beneath clear of it.
    const int y = m_tabs->y() + m_tabs->height() + 1;
    painter.drawLine(0, y, width(), y);
}
