/*
 * Shows one event in a form and writes the operator's decision about it. setEventInfo copies the
 * record in and fills the fields; the buttons then change a second copy and pass it to store,
 * which replaces the form's event only after the write succeeded. Only then do the signals go out,
 * carrying a pointer to the form's own record. Marking, alarming and handling also ask for the
 * form to be closed, while raising the level leaves it open.
 */
#include "event/EventDealwithWidget.h"

#include "db/SqlDeviceDatabase.h"
#include "event/AlarmPictureFile.h"
#include "event/EventMessages.h"
#include "event/EventText.h"
#include "event/EventTypeTexts.h"
#include "widgets/EventChangeStore.h"
#include "widgets/TextByteLimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The returned row has no parent yet; the grid takes it over in addLayout. The stretch at its end
// keeps caption and value together at the left.
QHBoxLayout *captioned(QWidget *parent, const QString &caption, QWidget *value)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(caption, parent);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addWidget(value, 0, Qt::AlignTop);
    row->addStretch();
    return row;
}

} // namespace

EventDealwithWidget::EventDealwithWidget(QWidget *parent)
    : QWidget(parent), m_event(std::make_unique<EventDBInfo>())
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setSpacing(5);
    grid->setContentsMargins(5, 5, 5, 5);
    m_channel = new QLabel(this);
    m_device = new QLabel(this);
    m_time = new QLabel(this);
    m_type = new QLabel(this);
    grid->addLayout(captioned(this, tr("Channel:"), m_channel), 0, 0);
    grid->addLayout(captioned(this, tr("Device:"), m_device), 0, 1);
    grid->addLayout(captioned(this, tr("Time:"), m_time), 1, 0);
    grid->addLayout(captioned(this, tr("Type:"), m_type), 1, 1);
    m_picture = new QLabel(this);
    m_picture->setFixedSize(280, 180);
    // The snapshot is stretched to the fixed 280 x 180 box, whatever its own proportions are.
    m_picture->setScaledContents(true);
    m_picture->setStyleSheet(QStringLiteral("QLabel{ background-color:#000; }"));
    m_picture->setPixmap(QPixmap(QStringLiteral(":/event/alarm-test")));
    grid->addWidget(m_picture, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    auto *detailsColumn = new QVBoxLayout;
    auto *detailsCaption = new QLabel(tr("Details:"), this);
    detailsCaption->setFixedHeight(15);
    detailsCaption->setStyleSheet(QStringLiteral("QLabel{ font-size:12px; }"));
    m_details = new QLabel(this);
    m_details->setStyleSheet(QStringLiteral("QLabel{ border:1px solid #bbbbbb; }"));
    m_details->setWordWrap(true);
    m_details->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detailsColumn->addWidget(detailsCaption);
    detailsColumn->addWidget(m_details);
    grid->addLayout(detailsColumn, 2, 1);
    m_person = new QLineEdit(this);
    m_person->setFixedSize(113, 24);
    m_contact = new QLineEdit(this);
    m_contact->setFixedSize(113, 24);
    grid->addLayout(captioned(this, tr("Person:"), m_person), 3, 0);
    grid->addLayout(captioned(this, tr("Contact:"), m_contact), 3, 1);
    m_result = new QComboBox(this);
    m_result->setFixedSize(113, 24);
    // The item data is the code stored as dealresult, so the translated texts can change freely.
    // setEventInfo selects by index and relies on 1001 being first and 1002 second.
    m_result->addItem(tr("Done"), 1001);
    m_result->addItem(tr("Ignore"), 1002);
    grid->addLayout(captioned(this, tr("Result:"), m_result), 4, 0);
    auto *opinionGrid = new QGridLayout;
    m_opinion = new QTextEdit(this);
    m_opinion->setFixedSize(236, 54);
    // Tab goes on to the next box; an opinion needs no tab characters.
    m_opinion->setTabChangesFocus(true);
    opinionGrid->addWidget(new QLabel(tr("Mark:"), this), 0, 0, Qt::AlignTop);
    opinionGrid->addWidget(m_opinion, 0, 1, Qt::AlignTop);
    grid->addLayout(opinionGrid, 4, 1);
    // Each field holds what its column keeps (the record's buffer less its terminator).
    TextByteLimit::limitBytes(m_person, int(sizeof(EventDBInfo::deal_man)) - 1);
    TextByteLimit::limitBytes(m_contact, int(sizeof(EventDBInfo::link_info)) - 1);
    TextByteLimit::limitBytes(m_opinion, int(sizeof(EventDBInfo::dealview)) - 1);
    layout->addLayout(grid);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    m_markButton = new QPushButton(tr("Mark"), this);
    m_markButton->setCheckable(true);
    m_markButton->hide();
    m_update = new QPushButton(tr("Update"), this);
    m_alarm = new QPushButton(tr("Alarm"), this);
    m_handle = new QPushButton(tr("Handle"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_markButton);
    buttons->addStretch();
    for (QPushButton *button : {m_update, m_alarm, m_handle, m_cancel})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    setStyleSheet(QStringLiteral(
        "QWidget{ font-size:12px; font-family:\"微软雅黑\"; }QLabel{ background:none; }"
        "QTextEdit{ width:236px;height:54px;border:1px solid #bbbbbb; }"
        "QLineEdit{ width:113px;height:24px;border:1px solid #bbbbbb; }"
        "QPushButton{ width: 74px;height: 26px;border:1px solid #32b332;color:#555555; }"
        "QPushButton:hover{ border-color:#32b332;color:#000000; }"
        "QPushButton:pressed{ border-color:#bbbbbb;color:#555555; }"
        "QComboBox{ min-width:90px;min-height:24px;border:1px solid #bbbbbb; }"
        "QComboBox::drop-down{ width:23px;border:none;background:transparent; }"
        "QComboBox::down-arrow{ image:url(:/common/down-arrow); }"
        "QComboBox::down-arrow:hover{ image:url(:/common/down-arrow_hover); }"));

    // Toggled follows every change of the checked state and only sets the caption; clicked comes
    // from the user and writes. Filling the form with setChecked therefore updates the caption
    // without storing anything.
    connect(m_markButton, &QPushButton::toggled, this, &EventDealwithWidget::onClickedToggledMark);
    connect(m_markButton, &QPushButton::clicked, this, &EventDealwithWidget::onClickedMark);
    connect(m_update, &QPushButton::clicked, this, &EventDealwithWidget::onClickedUpdate);
    connect(m_alarm, &QPushButton::clicked, this, &EventDealwithWidget::onClickedAlarm);
    connect(m_handle, &QPushButton::clicked, this, &EventDealwithWidget::onClickedDealwith);
    connect(m_cancel, &QPushButton::clicked, this, &EventDealwithWidget::onClickedCancel);
}

EventDealwithWidget::~EventDealwithWidget() = default;

// Copies the record, so the caller's object need not outlive the call; a null pointer leaves the
// form as it is. The fields are all filled from the copy.
void EventDealwithWidget::setEventInfo(EventDBInfo *info)
{
    if (!info)
        return;
    *m_event = *info;
    const EventDBInfo &event = *m_event;
    SqlDeviceDatabase *devices = SqlDeviceDatabase::instance();
    QString device = devices->getDeviceName(event.dev);
    // A device without a name is shown by its number, and a channel without a name by the device
    // text. For device 12 with neither name known, both fields read "12".
    if (device.isEmpty())
        device = QString::number(event.dev);
    m_device->setText(device);
    QString channel = devices->getChanName(event.dev, event.chan);
    if (channel.isEmpty())
        channel = device;
    // For output-port sub-types chan is a port number, so the port wording replaces the channel
    // name looked up above.
    if (EventTypeTexts::isGpiSubType(event.alarmsubtype))
        channel = tr("out alarm port-%1").arg(event.chan);
    else if (EventTypeTexts::isNetGpiSubType(event.alarmsubtype))
        channel = tr("out alarm net port-%1").arg(event.chan);
    m_channel->setText(channel);
    m_time->setText(QString::fromUtf8(event.alarmtime));
    QString type;
    QString details;
    // Types 1 to 7 have nothing finer to tell and use the same text for type and details. Types
    // 100 to 104 leave the details empty here, to be filled from the sub-type below.
    switch (event.alarmtype) {
    case 1: type = details = tr("VideoLost"); break;
    case 2: type = details = tr("VideoBlock"); break;
    case 3: type = details = tr("MotionDetect"); break;
    case 4: type = details = tr("DiskFull"); break;
    case 5: type = details = tr("DiskError"); break;
    case 6: type = details = tr("Offline"); break;
    case 7: type = details = tr("OutAlarm"); break;
    case 100: type = tr("AtmDetect"); break;
    case 101: type = tr("SsbDetect"); break;
    case 102: type = tr("BzsDetect"); break;
    case 103: type = tr("FaceDetect"); break;
    case 104: type = tr("PlateDetect"); break;
    default: type = details = QStringLiteral("Unknown"); break;
    }
    if (event.alarmtype >= 100 && event.alarmtype <= 104)
        details = EventTypeTexts::subTypeText(event.alarmtype, event.alarmsubtype);
    m_type->setText(type);
    m_details->setText(details);
    m_person->setText(QString::fromUtf8(event.deal_man));
    m_contact->setText(QString::fromUtf8(event.link_info));
    // Only 1002 selects the second item. Every other value, such as 0 for an untouched event or
    // 100 after an alarm, shows the first one.
    m_result->setCurrentIndex(event.dealresult == 1002 ? 1 : 0);
    m_opinion->setPlainText(QString::fromUtf8(event.dealview));
    m_picture->setPixmap(AlarmPictureFile::read(QString::fromUtf8(event.picture)));
    m_markButton->setChecked(event.marked > 0);
    update();
}

// Common commit step of the buttons. The write works on a local copy, and that copy, as the write
// left it, becomes the form's event. On false the callers must return without emitting anything.
bool EventDealwithWidget::store(const EventDBInfo &changed)
{
    EventDBInfo copy = changed;
    // A refused write leaves the form's event as it was; the operator has been told.
    if (!EventChangeStore::write(copy, this))
        return false;
    *m_event = copy;
    return true;
}

void EventDealwithWidget::onClickedToggledMark(bool checked)
{
    m_markButton->setText(checked ? tr("Unmark") : tr("Mark"));
}

// The checked argument is the state after the click, so it is the value to be stored, not the one
// to be inverted.
void EventDealwithWidget::onClickedMark(bool checked)
{
    EventDBInfo changed = *m_event;
    changed.marked = checked ? 1 : 0;
    if (!store(changed))
        return;
    emit updateEventInfo(m_event.get());
    emit closeMe();
}

// Raises the alarm level by one and remembers the old one in lastlevel: level 2 becomes 3 with
// lastlevel 2. Levels outside 0 to 3 are ignored, so 4 is the highest level reached here. The form
// stays open, and a further click goes on from the stored level.
void EventDealwithWidget::onClickedUpdate()
{
    if (m_event->alarmlevel < 0 || m_event->alarmlevel > 3)
        return;
    EventDBInfo changed = *m_event;
    changed.lastlevel = changed.alarmlevel;
    changed.alarmlevel += 1;
    if (!store(changed))
        return;
    emit upgradeEventInfo(m_event.get());
}

void EventDealwithWidget::onClickedAlarm()
{
    const int result = m_event->dealresult;
    // An event already alarmed (100) or finished (1001, 1002) is not alarmed again.
    if (result == 100 || result == 1001 || result == 1002) {
        EventMessages::show(nullptr, tr("Title Notice"), tr("Alarm handled already!"));
        return;
    }
    EventDBInfo changed = *m_event;
    changed.dealstate = 100;
    changed.dealresult = 100;
    if (!store(changed))
        return;
    emit updateEventInfo(m_event.get());
    emit closeMe();
}

// Finishes the event with the chosen result. An event that was only alarmed, with dealresult 100,
// can still be handled, since just 1001 and 1002 are turned away. The person is required; contact
// and opinion may stay empty.
void EventDealwithWidget::onClickedDealwith()
{
    if (m_event->dealresult == 1001 || m_event->dealresult == 1002) {
        EventMessages::show(nullptr, tr("Title Notice"), tr("Alarm has handled already!"));
        return;
    }
    if (m_person->text().isEmpty()) {
        m_person->setFocus();
        EventMessages::show(nullptr, tr("Notice Message"), tr("person must be offered!"));
        return;
    }
    EventDBInfo changed = *m_event;
    changed.dealstate = 100;
    changed.dealresult = m_result->currentData().toInt();
    // Handling an event also removes its mark.
    changed.marked = 0;
    EventText::copy(changed.deal_man, m_person->text());
    EventText::copy(changed.link_info, m_contact->text());
    EventText::copy(changed.dealview, m_opinion->toPlainText());
    if (!store(changed))
        return;
    // The record is announced before the form asks to be closed, so receivers get the pointer
    // while the form that owns it is still there.
    emit updateEventInfo(m_event.get());
    emit closeMe();
}

void EventDealwithWidget::onClickedCancel()
{
    emit closeMe();
}
