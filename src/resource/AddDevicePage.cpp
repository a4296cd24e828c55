/*
 * Runs the frameless form that adds a device or modifies a stored one. startQuery sends a login or
 * an info request through CCommon; receiveDeviceNoticeSlot takes the notice whose type and id
 * match it and fills in the counts, or connectTimeOutSlot gives up. A save that needs the device's
 * answer first sets a pending flag, starts that same query, and is committed when the reply or the
 * timeout arrives. A commit plans a DeviceWrite, stores it in the database, and only then applies
 * it to the state shared through CCommon. m_mode decides which id and which stored values go into
 * the record, so it has to be set before a query or a save.
 */
#include "resource/AddDevicePage.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "resource/DeviceFormRules.h"
#include "resource/DeviceSavePlan.h"
#include "resource/NoticeHold.h"
#include "resource/ResourceLogging.h"
#include "widgets/BusyWidget.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegExpValidator>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace DeviceFormRules;

namespace {

// initUi joins the three sheets into one string, so each of them has to be a complete set of rules
// by itself.
const char *const kEditorStyle = "QLineEdit, QComboBox {border: 1px solid lightgray;}";
const char *const kButtonStyle = "QPushButton {border: 1px solid lightgray;}"
                                 "QPushButton:hover {border: 1px solid lightgreen;}"
                                 "QPushButton:pressed {border: 1px solid blue;}";
const char *const kCheckStyle = "QCheckBox::indicator:unchecked {image: url(:/common/checkbox);}"
                                "QCheckBox::indicator:checked {image: url(:/common/checkbox_checked);}";

// Lets commitModification skip the database when an edit leaves the record as it was. A field the
// form can change has to be compared here or in connectionAlikeWithName; otherwise an edit of that
// field alone would count as no change and be dropped.
bool recordsDiffer(const DEVICE &a, const DEVICE &b)
{
    return !connectionAlikeWithName(a, b) || a.myGroup != b.myGroup || a.seqNum != b.seqNum || a.style != b.style
           || a.vedioInNum != b.vedioInNum || a.alarmInNum != b.alarmInNum || a.alarmOutNum != b.alarmOutNum
           || a.intelligentCodeNum != b.intelligentCodeNum || a.deviceType != b.deviceType;
}

// The size is fixed so that a blank mark takes the same room as a star. The password row uses a
// blank one: passesFormChecks does not hand the password to the rules, so it is not a required
// field.
QLabel *makeMark(const QString &text, QWidget *parent)
{
    auto *mark = new QLabel(text, parent);
    mark->setFixedSize(20, 20);
    QFont font = mark->font();
    font.setPixelSize(16);
    mark->setFont(font);
    return mark;
}

} // namespace

AddDevicePage::AddDevicePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addPage"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Made without a parent: it opens in the middle of the screen, not in its corner.
    WindowPlacement::centreOnFirstShow(this);
    setAttribute(Qt::WA_TranslucentBackground);
    // Has to come before initUi, which scales the background picture to the window's size.
    setFixedSize(670, 350);
    m_formFont.setFamily(QStringLiteral("Arial"));
    m_formFont.setPixelSize(12);
    // Needs m_formFont set, since the controls copy it as they are made. It also has to run before
    // the connections below: they use the widgets, and the items put into the boxes while building
    // them then trigger no slot.
    initUi();

    m_busy = new BusyWidget(this);
    m_busy->hide();
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // Outside the layout: a strip over the bottom 20 pixels, from y = 330 in a window 350 high.
    // Being made after initUi, it lies above the form's own widgets.
    m_statusLabel->setGeometry(0, height() - 20, 670, 20);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_statusLabel->hide();

    connect(m_saveAndContinueButton, &QPushButton::clicked, this, &AddDevicePage::saveAndAddContinueSlot);
    connect(m_saveButton, &QPushButton::clicked, this, &AddDevicePage::saveSlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &AddDevicePage::cancelSlot);
    connect(m_getInfoButton, &QPushButton::clicked, this, &AddDevicePage::getDeviceMsgSlot);
    connect(m_loginStyleBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddDevicePage::add_style_boxChangedSlot);
    // Queued, so the slot runs from the event loop, after the code that changed the box has
    // finished, and tests m_mode as it is by then. A direct call would run in the middle of
    // loadDevice or resetForm.
    connect(m_manufacturerBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddDevicePage::manufactory_editChangedSlot, Qt::QueuedConnection);
    connect(m_busy, &BusyWidget::connectTimeout, this, &AddDevicePage::connectTimeOutSlot);
    connect(m_addressEdit, &QLineEdit::textChanged, this, &AddDevicePage::showCountsOrigin);
    connect(m_portEdit, &QLineEdit::textChanged, this, &AddDevicePage::showCountsOrigin);
    connect(m_loginStyleBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddDevicePage::showCountsOrigin);
    connect(m_manufacturerBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddDevicePage::showCountsOrigin);

    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalDeviceNotice, this, &AddDevicePage::receiveDeviceNoticeSlot);
    // Queued, so listeners hear of the new device after control is back in the event loop and not
    // in the middle of commitDevice. The argument is copied for the trip, which requires its type
    // to be registered with Qt's meta-type system.
    connect(this, &AddDevicePage::signalAddDevice, bridge, &CCommon::signalAddDevice, Qt::QueuedConnection);
    connect(this, &AddDevicePage::deviceTableChanged, bridge, &CCommon::deviceTableChanged);
    connect(this, &AddDevicePage::signalChangedDevice, bridge, &CCommon::signalChangedDevice);
}

QLineEdit *AddDevicePage::makeEdit(const QString &objectName)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setFixedSize(180, 23);
    edit->setFrame(false);
    edit->setFont(m_formFont);
    return edit;
}

// Makes the widgets first, then the two columns, and leaves the texts to retranslateUi at the end,
// which needs all of them to exist. The combo boxes get empty items here that are named there by
// row.
void AddDevicePage::initUi()
{
    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, width(), height());
    m_background->setPixmap(
        QPixmap(QStringLiteral(":/resourceManage/addpage")).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_background->lower();
    setStyleSheet(QLatin1String(kEditorStyle) + QLatin1String(kButtonStyle) + QLatin1String(kCheckStyle));

    auto label = [this]() {
        auto *l = new QLabel(this);
        l->setFixedSize(110, 23);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(m_formFont);
        return l;
    };
    auto combo = [this](const QString &objectName) {
        auto *box = new QComboBox(this);
        box->setObjectName(objectName);
        box->setFixedSize(180, 23);
        box->setFrame(false);
        box->setFont(m_formFont);
        return box;
    };
    auto button = [this](const QString &objectName, int w) {
        auto *b = new QPushButton(this);
        b->setObjectName(objectName);
        b->setFixedSize(w, 23);
        b->setFont(m_formFont);
        return b;
    };
    // Puts one label and its editor on a line of the column, with a mark after them if one is
    // given. The stretch at the end takes the spare width, so the parts stay together at the left.
    auto row = [](QVBoxLayout *column, QWidget *left, QWidget *editor, QWidget *mark) {
        auto *line = new QHBoxLayout;
        line->setSpacing(5);
        line->addWidget(left);
        line->addWidget(editor);
        if (mark)
            line->addWidget(mark);
        line->addStretch();
        column->addLayout(line);
    };

    m_nameLabel = label();
    m_styleLabel = label();
    m_addressLabel = label();
    m_portLabel = label();
    m_userLabel = label();
    m_passwordLabel = label();
    m_manufacturerLabel = label();
    m_deviceStyleLabel = label();
    m_serialLabel = label();
    m_videoInLabel = label();
    m_alarmInLabel = label();
    m_alarmOutLabel = label();
    m_intelligentLabel = label();

    m_nameEdit = makeEdit(QStringLiteral("nameEdit"));
    m_loginStyleBox = combo(QStringLiteral("loginStyleBox"));
    // The row number is the login style: retranslateUi names the rows by the style constants, and
    // fillDevice stores row + 1, so row 0 becomes "1" and row 2 becomes "3". Reordering the rows
    // would change what stored devices mean.
    m_loginStyleBox->addItems({QString(), QString(), QString()});
    m_addressEdit = makeEdit(QStringLiteral("addressEdit"));
    m_portEdit = makeEdit(QStringLiteral("portEdit"));
    // Restricts typing to digits but not their number: 99999 can be entered and is left to the
    // range check in passesFormChecks.
    m_portEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), m_portEdit));
    m_portEdit->setText(QStringLiteral("8000"));
    m_userEdit = makeEdit(QStringLiteral("userEdit"));
    m_userEdit->setText(QStringLiteral("admin"));
    m_passwordEdit = makeEdit(QStringLiteral("passwordEdit"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_manufacturerBox = combo(QStringLiteral("manufacturerBox"));
    // The item's data is the manufacturer's number that fillDevice stores and loadDevice searches
    // for; the text can change with the language.
    m_manufacturerBox->addItem(QString(), 1);
    m_getInfoButton = button(QStringLiteral("getInfoButton"), 120);

    m_deviceStyleBox = combo(QStringLiteral("deviceStyleBox"));
    m_deviceStyleBox->addItem(QString());
    m_serialEdit = makeEdit(QStringLiteral("serialEdit"));
    m_videoInEdit = makeEdit(QStringLiteral("videoInEdit"));
    m_alarmInEdit = makeEdit(QStringLiteral("alarmInEdit"));
    m_alarmOutEdit = makeEdit(QStringLiteral("alarmOutEdit"));
    m_intelligentEdit = makeEdit(QStringLiteral("intelligentEdit"));
    m_groupByDevice = new QCheckBox(this);
    m_groupByDevice->setObjectName(QStringLiteral("groupByDevice"));
    m_groupByDevice->setFont(m_formFont);
    m_groupByDevice->setChecked(true);
    m_saveAndContinueButton = button(QStringLiteral("saveAndContinueButton"), 120);
    m_saveButton = button(QStringLiteral("saveButton"), 65);
    m_cancelButton = button(QStringLiteral("cancelButton"), 65);

    auto *left = new QVBoxLayout;
    left->setSpacing(5);
    left->setContentsMargins(0, 0, 0, 0);
    row(left, m_nameLabel, m_nameEdit, makeMark(QStringLiteral("*"), this));
    row(left, m_styleLabel, m_loginStyleBox, makeMark(QStringLiteral("*"), this));
    row(left, m_addressLabel, m_addressEdit, makeMark(QStringLiteral("*"), this));
    row(left, m_portLabel, m_portEdit, makeMark(QStringLiteral("*"), this));
    row(left, m_userLabel, m_userEdit, makeMark(QStringLiteral("*"), this));
    row(left, m_passwordLabel, m_passwordEdit, makeMark(QStringLiteral(" "), this));
    row(left, m_manufacturerLabel, m_manufacturerBox, makeMark(QStringLiteral("*"), this));
    left->addSpacerItem(new QSpacerItem(100, 8));
    auto *infoRow = new QHBoxLayout;
    // The label width of 110 plus the row spacing of 5 brings the button's left edge in line with
    // the editors above.
    infoRow->addSpacing(115);
    infoRow->addWidget(m_getInfoButton);
    infoRow->addStretch();
    left->addLayout(infoRow);
    left->addSpacerItem(new QSpacerItem(100, 50));

    auto *right = new QVBoxLayout;
    right->setSpacing(5);
    right->setContentsMargins(0, 0, 0, 0);
    row(right, m_deviceStyleLabel, m_deviceStyleBox, nullptr);
    row(right, m_serialLabel, m_serialEdit, nullptr);
    row(right, m_videoInLabel, m_videoInEdit, nullptr);
    m_countsOriginLabel = new QLabel(this);
    m_countsOriginLabel->setObjectName(QStringLiteral("countsOriginLabel"));
    m_countsOriginLabel->setFixedHeight(23);
    m_countsOriginLabel->setFont(m_formFont);
    m_countsOriginLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Kept in the layout while hidden: the rows below stay where they are.
    QSizePolicy keepsRoom = m_countsOriginLabel->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    m_countsOriginLabel->setSizePolicy(keepsRoom);
    m_countsOriginLabel->hide();
    right->addWidget(m_countsOriginLabel);
    row(right, m_alarmInLabel, m_alarmInEdit, nullptr);
    row(right, m_alarmOutLabel, m_alarmOutEdit, nullptr);
    row(right, m_intelligentLabel, m_intelligentEdit, nullptr);
    auto *checkRow = new QHBoxLayout;
    checkRow->addSpacing(85);
    checkRow->addWidget(m_groupByDevice);
    checkRow->addStretch();
    right->addLayout(checkRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveAndContinueButton);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    right->addLayout(buttons);

    auto *whole = new QHBoxLayout(this);
    whole->setContentsMargins(20, 35, 30, 20);
    whole->addLayout(left);
    whole->addStretch(2);
    whole->addLayout(right);

    retranslateUi();
}

// Sets the texts from the current state, so it can run at any moment. Two of them depend on it:
// the address label on the chosen login style, and the device style item on m_deviceStyle, where 2
// gives "Decoder" and other values give "Encoder". Renaming an item does not move the current row,
// so the style slot does not run and the typed port and user survive a language change.
void AddDevicePage::retranslateUi()
{
    m_nameLabel->setText(tr("Device Name:"));
    m_styleLabel->setText(tr("Login Style:"));
    m_addressLabel->setText(m_loginStyleBox->currentIndex() == P2PLogin ? tr("P2PAccount:") : tr("IP/Domain Name:"));
    m_portLabel->setText(tr("Device Port:"));
    m_userLabel->setText(tr("User Name:"));
    m_passwordLabel->setText(tr("Password:"));
    m_manufacturerLabel->setText(tr("Manufacturer:"));
    m_deviceStyleLabel->setText(tr("Device Style:"));
    m_serialLabel->setText(tr("Serial Number:"));
    m_videoInLabel->setText(tr("Video Input:"));
    m_alarmInLabel->setText(tr("Alarm Input:"));
    m_alarmOutLabel->setText(tr("Alarm Output:"));
    m_alarmOutEdit->setPlaceholderText(tr("Not reported by the device"));
    m_intelligentLabel->setText(tr("Intelligent Code:"));
    m_loginStyleBox->setItemText(CommonLogin, tr("Common Login"));
    m_loginStyleBox->setItemText(P2PLogin, tr("P2P Login"));
    m_loginStyleBox->setItemText(ReverseLogin, tr("Reverse Login"));
    m_manufacturerBox->setItemText(0, tr("RV"));
    m_deviceStyleBox->setItemText(0, m_deviceStyle == 2 ? tr("Decoder") : tr("Encoder"));
    m_getInfoButton->setText(tr("Get Device Info"));
    m_groupByDevice->setText(tr("group by device"));
    m_saveAndContinueButton->setText(tr("save and continue"));
    m_saveButton->setText(tr("save"));
    m_cancelButton->setText(tr("cancel"));
    showCountsOrigin();
}

void AddDevicePage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void AddDevicePage::keyPressEvent(QKeyEvent *event)
{
    // Frameless: Escape is the window's only close besides "cancel", and does
    // what it does (nothing while a query runs, when "cancel" is disabled).
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // A held key sends repeats. They are swallowed without a second click, so one press
        // cancels once.
        if (!event->isAutoRepeat())
            m_cancelButton->click();
        return;
    }
    // The editors pass these keys on; the form answers them as a dialog does.
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Return presses the form's focused button, or "save" when the focus is elsewhere: with the
    // cursor in the name field the cast gives null and m_saveButton is taken.
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    QPushButton *button = focused && isAncestorOf(focused) ? focused : m_saveButton;
    if (button->isVisible() && button->isEnabled() && !event->isAutoRepeat())
        button->click();
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. The focus then stays in the field the operator was using.
void AddDevicePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window remembers the button that closed it last ("cancel", "save"):
    // each opening starts on the first field instead, so that Return saves.
    if (!event->spontaneous())
        m_nameEdit->setFocus(Qt::OtherFocusReason);
}

// Empties the form and settles m_mode from the pending flags: Adding after "save and continue",
// Idle after a pending "save", unchanged when neither is set. commitPendingSave and
// saveAndAddContinueSlot therefore clear the "save and continue" flag after this call; clearing it
// before would leave the mode as it was.
void AddDevicePage::resetForm()
{
    if (m_pendingSaveAndContinue)
        m_mode = Adding;
    if (m_pendingSave)
        m_mode = Idle;
    m_nameEdit->clear();
    // setCurrentIndex emits nothing when the row stays the same, so the slot is called by hand in
    // that case. Without this the port and user fields could keep a state left by earlier editing.
    if (m_loginStyleBox->currentIndex() == CommonLogin)
        add_style_boxChangedSlot(CommonLogin);
    else
        m_loginStyleBox->setCurrentIndex(CommonLogin);
    m_addressEdit->clear();
    m_portEdit->setText(QStringLiteral("8000"));
    m_userEdit->setText(QStringLiteral("admin"));
    m_passwordEdit->clear();
    m_manufacturerBox->setCurrentIndex(0);
    m_deviceStyleBox->setCurrentIndex(0);
    m_serialEdit->clear();
    m_videoInEdit->clear();
    m_alarmInEdit->clear();
    m_alarmOutEdit->clear();
    m_intelligentEdit->clear();
    m_groupByDevice->setChecked(true);
    // 0 means no login is remembered: cancelSlot then has nothing to log out, and the next query
    // of a new device starts with a login.
    m_loggedInDeviceId = 0;
    m_loginDevice = DEVICE();
    m_replySucceeded = false;
    m_countsFromReply = false;
    showCountsOrigin();
    setStatusText(QString());
    m_statusLabel->hide();
    // The next device (after "save and continue") starts on the first field too.
    m_nameEdit->setFocus(Qt::OtherFocusReason);
}

// A stored device keeps its manufacturer, so that box is locked while modifying. The group check
// box is offered only for a new device, since commitDevice passes it to planAdd and a modification
// does not read it. Other modes are stored without touching the widgets.
void AddDevicePage::setMode(int mode)
{
    m_mode = mode;
    if (mode == Adding) {
        m_manufacturerBox->setEnabled(true);
        m_groupByDevice->show();
    } else if (mode == Modifying) {
        m_manufacturerBox->setEnabled(false);
        m_groupByDevice->hide();
    }
}

// fillDevice works out the new id when it is needed, so the preparation is only to forget the last
// login. The next query then logs in.
void AddDevicePage::prepareAdd(int nextDeviceId)
{
    Q_UNUSED(nextDeviceId);
    m_loggedInDeviceId = 0;
}

// Has to name the same device as the one given to loadDevice: fillDevice takes the id from here,
// but the stored counts and the comparisons come from m_loadedDevice.
void AddDevicePage::setModifyDeviceId(int deviceId)
{
    m_modifyDeviceId = deviceId;
    m_loggedInDeviceId = deviceId;
}

// Copies a stored device into the form and keeps it as m_loadedDevice. The form should be in
// Modifying mode before the event loop runs again: selecting the manufacturer can queue
// manufactory_editChangedSlot, which returns early only in that mode and otherwise puts default
// values over the stored user and port.
void AddDevicePage::loadDevice(int deviceId)
{
    DEVICE device;
    CCommon::Instance()->getDevice(&device, deviceId);
    for (int row = 0; row < m_manufacturerBox->count(); ++row) {
        if (m_manufacturerBox->itemData(row).toInt() == device.manufactory)
            m_manufacturerBox->setCurrentIndex(row);
    }
    m_nameEdit->setText(device.name);
    // The reverse of fillDevice's row + 1: "2" selects row 1. Text that is no number would give
    // row -1; the comparison with the three known values keeps it away from the box.
    const int styleRow = device.addingMode.toInt() - 1;
    if (device.addingMode == QLatin1String("1") || device.addingMode == QLatin1String("2")
        || device.addingMode == QLatin1String("3")) {
        if (m_loginStyleBox->currentIndex() == styleRow)
            add_style_boxChangedSlot(styleRow);
        else
            m_loginStyleBox->setCurrentIndex(styleRow);
    }
    // Port and user must follow the login style, because add_style_boxChangedSlot writes its own
    // defaults into both. In the other order the stored values would be lost.
    m_addressEdit->setText(device.ip);
    m_portEdit->setText(QString::number(device.port));
    m_userEdit->setText(device.user);
    m_passwordEdit->setText(device.passwd);
    if (device.style == QLatin1String("1") || device.style == QLatin1String("2")) {
        const QString wanted = device.style == QLatin1String("1") ? tr("Encoder") : tr("Decoder");
        // The box has one row, whose text follows m_deviceStyle. A stored style with another name
        // gives -1 here and leaves the box alone.
        const int row = m_deviceStyleBox->findText(wanted);
        if (row >= 0)
            m_deviceStyleBox->setCurrentIndex(row);
    }
    m_wasGrouped = device.myGroup > 0;
    m_groupByDevice->setChecked(m_wasGrouped);
    m_serialEdit->setText(device.seqNum);
    m_videoInEdit->setText(QString::number(device.vedioInNum));
    m_alarmInEdit->setText(QString::number(device.alarmInNum));
    // No reply of the device carries its alarm outputs: a count is what the
    // operator typed, and 0 is what was stored when nobody said one.
    m_alarmOutEdit->setText(device.alarmOutNum > 0 ? QString::number(device.alarmOutNum) : QString());
    m_intelligentEdit->setText(QString::number(device.intelligentCodeNum));
    // The baseline for later saves: saveSlot compares the connection with it, and
    // passesDuplicateChecks uses it to see whether the address moved. The counts now shown come
    // from storage, not from a reply, so the origin note is switched off below.
    m_loadedDevice = device;
    m_replySucceeded = false;
    m_countsFromReply = false;
    showCountsOrigin();
}

// fillDevice writes the style into the record only when it is 1 or 2; with another value the
// record keeps the style it came with. A decoder (2) cannot be grouped by device, so the check box
// is locked for it.
void AddDevicePage::setDeviceStyle(int style)
{
    m_deviceStyle = style;
    if (style == 1) {
        m_deviceStyleBox->setItemText(0, tr("Encoder"));
    } else if (style == 2) {
        m_groupByDevice->setEnabled(false);
        m_deviceStyleBox->setItemText(0, tr("Decoder"));
    }
}

void AddDevicePage::setSaveAndContinueVisible(bool visible)
{
    m_saveAndContinueButton->setVisible(visible);
}

// Locks the form while a query runs. A pending save reads the fields again through fillDevice when
// the answer arrives, so they must still hold what was checked and sent.
void AddDevicePage::setFormEnabled(bool on)
{
    m_groupByDevice->setEnabled(on);
    m_getInfoButton->setEnabled(on);
    m_saveAndContinueButton->setEnabled(on);
    m_saveButton->setEnabled(on);
    m_cancelButton->setEnabled(on);
    m_nameEdit->setEnabled(on);
    m_loginStyleBox->setEnabled(on);
    m_addressEdit->setEnabled(on);
    // The port is switched only for CommonLogin; for the other styles it stays as
    // add_style_boxChangedSlot left it. With P2PLogin the user name stays locked even when the
    // form is released.
    const int style = m_loginStyleBox->currentIndex();
    if (style == CommonLogin)
        m_portEdit->setEnabled(on);
    m_userEdit->setEnabled(style == P2PLogin ? false : on);
    m_passwordEdit->setEnabled(on);
    m_manufacturerBox->setEnabled(on);
    m_deviceStyleBox->setEnabled(on);
    m_videoInEdit->setEnabled(on);
    m_alarmInEdit->setEnabled(on);
    m_alarmOutEdit->setEnabled(on);
    m_intelligentEdit->setEnabled(on);
}

void AddDevicePage::setStatusText(const QString &text)
{
    m_statusLabel->setText(text);
}

QString AddDevicePage::statusText() const
{
    return m_statusLabel->text();
}

// Writes the form over the record given in out. Fields it does not set keep their value, which is
// why commitModification passes a copy of the stored device. A new device gets the highest id plus
// one, so 8 when the highest is 7, worked out afresh on each call; in a mode other than Adding and
// Modifying the id is left alone.
void AddDevicePage::fillDevice(DEVICE *out) const
{
    CCommon *bridge = CCommon::Instance();
    if (m_mode == Modifying)
        out->deviceId = m_modifyDeviceId;
    else if (m_mode == Adding)
        out->deviceId = bridge->getMaxDeviceId() + 1;
    out->name = m_nameEdit->text();
    out->addingMode = QString::number(m_loginStyleBox->currentIndex() + 1);
    out->ip = m_addressEdit->text();
    out->port = m_portEdit->text().toInt();
    out->user = m_userEdit->text();
    out->passwd = m_passwordEdit->text();
    out->manufactory = m_manufacturerBox->currentData(Qt::UserRole).toInt();
    if (m_deviceStyle == 1 || m_deviceStyle == 2)
        out->style = QString::number(m_deviceStyle);
    out->seqNum = m_serialEdit->text();
    // toInt gives 0 for an empty or unreadable box. An alarm output left blank is thus stored as
    // 0, which loadDevice shows as blank again.
    out->vedioInNum = m_videoInEdit->text().toInt();
    out->vedioOutNum = 0;
    out->alarmInNum = m_alarmInEdit->text().toInt();
    out->alarmOutNum = m_alarmOutEdit->text().toInt();
    out->intelligentCodeNum = m_intelligentEdit->text().toInt();
    out->myGroup = 1;
    if (countsFromAnotherAddress(*out)) {
        // The form shows what another address answered: the device at this
        // address keeps what is stored of it (nothing when it is new).
        const DEVICE kept = m_mode == Modifying ? m_loadedDevice : DEVICE();
        // Only these three are put back, because they are the ones a reply fills in. The alarm
        // outputs and the intelligent code count come from the operator or from storage, so they
        // are kept as shown.
        out->seqNum = kept.seqNum;
        out->vedioInNum = kept.vedioInNum;
        out->alarmInNum = kept.alarmInNum;
    }
}

// Holds where the device is reached and leaves out user, password and counts. It also needs no new
// id from the bridge, so showCountsOrigin can build one on each keystroke.
DEVICE AddDevicePage::typedConnection() const
{
    DEVICE typed;
    typed.addingMode = QString::number(m_loginStyleBox->currentIndex() + 1);
    typed.ip = m_addressEdit->text();
    typed.port = m_portEdit->text().toInt();
    typed.manufactory = m_manufacturerBox->currentData(Qt::UserRole).toInt();
    return typed;
}

// Stays false until a reply has filled the counts, since m_countsFrom says nothing about the form
// before that.
bool AddDevicePage::countsFromAnotherAddress(const DEVICE &typed) const
{
    return m_countsFromReply && !sameAddress(m_countsFrom, typed);
}

// Runs on edits of the address, port, login style and manufacturer, so the note follows the
// typing: it appears once the form leaves the address that answered and goes away when that
// address is typed back.
void AddDevicePage::showCountsOrigin()
{
    if (!m_countsOriginLabel)
        return;
    const DEVICE typed = typedConnection();
    if (!countsFromAnotherAddress(typed)) {
        m_countsOriginLabel->hide();
        return;
    }
    // The port is named only when it is what differs. If port 8000 answered and 8001 is now typed,
    // the note ends in ":8000"; with 8000 still typed, the address alone is enough.
    const QString address = m_countsFrom.port == typed.port
                                ? m_countsFrom.ip
                                : QStringLiteral("%1:%2").arg(m_countsFrom.ip).arg(m_countsFrom.port);
    m_countsOriginLabel->setText(tr("From %1, the last address that answered").arg(address));
    m_countsOriginLabel->setToolTip(m_countsOriginLabel->text());
    m_countsOriginLabel->show();
}

// Resets port and user to the defaults of the chosen style, so code that has its own values for
// them must set those afterwards. A row that loginStyleLook does not know changes nothing.
void AddDevicePage::add_style_boxChangedSlot(int row)
{
    LoginStyleLook look;
    if (!loginStyleLook(row, &look))
        return;
    m_portEdit->setEnabled(look.portEnabled);
    m_portEdit->setText(row == CommonLogin ? tr("8000") : look.portText);
    m_userEdit->setText(QStringLiteral("admin"));
    m_userEdit->setEnabled(look.userEnabled);
    m_addressLabel->setText(look.p2pAccountLabel ? tr("P2PAccount:") : tr("IP/Domain Name:"));
}

// While modifying, the stored user and port must not be replaced by defaults. Qt reports a row
// below 0 when the box has no current item, and there is no manufacturer to look up then.
void AddDevicePage::manufactory_editChangedSlot(int row)
{
    if (m_mode == Modifying || row < 0)
        return;
    m_userEdit->setText(QStringLiteral("admin"));
    m_portEdit->setText(defaultPort(m_manufacturerBox->itemData(row).toInt()));
}

// ---- form checks -----------------------------------------------------------

bool AddDevicePage::passesFormChecks(bool checkPortRange)
{
    // checkPortRange reaches the rules only through loginStyleRow: when it is false, -1 takes the
    // place of the chosen row. A failed check is reported to the operator here, so callers just
    // return.
    FormFields fields;
    fields.name = m_nameEdit->text();
    fields.loginStyleText = m_loginStyleBox->currentText();
    fields.address = m_addressEdit->text();
    fields.port = m_portEdit->text();
    fields.user = m_userEdit->text();
    fields.loginStyleRow = checkPortRange ? m_loginStyleBox->currentIndex() : -1;
    switch (checkForm(fields)) {
    case FormCheck::Incomplete:
        YMessageBox::showMessage(this, tr("Data is not complete"), tr("Please complete the options with * !"),
                                 YMessageBox::Ok);
        return false;
    case FormCheck::PortOutOfRange:
        YMessageBox::showMessage(this, tr("Invalid"), tr("The port number must be in the range of 2 to 65535 !"),
                                 YMessageBox::Ok);
        return false;
    case FormCheck::Ok:
        break;
    }
    return true;
}

// Looks for a name clash first and an address clash second, and shows at most one message. When
// modifying, a hit with the form's own id is the device itself and does not count.
bool AddDevicePage::passesDuplicateChecks(const DEVICE &form, bool modifying)
{
    CCommon *bridge = CCommon::Instance();
    DEVICE other;
    const bool sameName = bridge->getDeviceByName(&other, form.name) && (!modifying || other.deviceId != form.deviceId);
    if (sameName) {
        YMessageBox::showMessage(this, tr("Repeat device name"), tr("The device name already exists,\n please input again !"),
                                 YMessageBox::Ok);
        return false;
    }
    // A modification that leaves ip and port alone skips the address check. A device that already
    // shares its address with another record can therefore still be renamed.
    const bool addressMoved = !modifying || form.ip != m_loadedDevice.ip || form.port != m_loadedDevice.port;
    if (addressMoved && bridge->getDeviceByAddress(&other, form.ip, form.port)
        && (!modifying || other.deviceId != form.deviceId)) {
        YMessageBox::showMessage(this, tr("Repeat device"), tr("The device has been added,\n please input again !"),
                                 YMessageBox::Ok);
        return false;
    }
    return true;
}

// ---- query -----------------------------------------------------------------

void AddDevicePage::getDeviceMsgSlot()
{
    if (!passesFormChecks(true))
        return;
    // Set when the query is sent, not when it is answered. A later save compares its connection
    // with m_queryDevice and, if they are alike, writes without asking the device again.
    m_queried = true;
    DEVICE form;
    fillDevice(&form);
    startQuery(form);
}

// Chooses between a login and an info request on an open session, notes what reply to expect,
// locks the form and sends. The outcome arrives later, in receiveDeviceNoticeSlot or
// connectTimeOutSlot, so callers return right after this call.
void AddDevicePage::startQuery(const DEVICE &form)
{
    CCommon *bridge = CCommon::Instance();
    bool login = true;
    int id = form.deviceId;
    if (m_mode == Modifying) {
        // The login loop holds the device's session at its stored address, and
        // only while it is logged in: a query of another address (a device that
        // moved) under that session would ask the old address, and its answers
        // would be mixed with the loop's. Such a query logs in on its own.
        DEVICE stored;
        login = !bridge->getDevice(&stored, m_modifyDeviceId) || !sameAddress(form, stored)
                || bridge->getDeviceStatus(m_modifyDeviceId) != 1;
        if (login) {
            // The probe borrows an id above those in use: modifying device 3 when the highest is 7
            // probes as 8. Its notice and its logout then cannot be taken for those of the device
            // being modified.
            id = bridge->getMaxDeviceId() + 1;
            m_probeDevice = form;
            m_probeDevice.deviceId = id;
            m_probing = true;
        }
    } else {
        // A login of another address is no session to ask: log the typed one in.
        login = m_loggedInDeviceId != form.deviceId || !sameAddress(form, m_loginDevice);
        if (login) {
            // Remembered so that cancelSlot can log this login out, and so that a second query
            // with the same id and address asks for the info instead of logging in again.
            m_loggedInDeviceId = form.deviceId;
            m_loginDevice = form;
        }
    }
    // Code and id identify the awaited reply: a login is answered with type 401, an info request
    // with 402. They are set together with m_waitingForReply before the bridge is called, so a
    // notice that comes during the call is already recognised.
    m_queryCode = login ? 401 : 402;
    m_queryId = id;
    m_waitingForReply = true;
    m_replySucceeded = false;
    m_busy->startBusy(1000);
    m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
    m_busy->show();
    setFormEnabled(false);
    // Keeps the form's own id even when a probe id was sent. Saves compare their connection with
    // this record, and a good reply makes it the address the counts came from.
    m_queryDevice = form;
    const QString idText = QString::number(id);
    // Local copies, because loginDevice takes these values by pointer and form is const.
    int style = form.style.toInt();
    int addingMode = form.addingMode.toInt();
    int port = form.port;
    int manufacturer = form.manufactory;
    qCInfo(lcResource) << "device query" << m_queryCode << "for" << idText << form.ip << form.port;
    if (login)
        bridge->loginDevice(idText, &style, &addingMode, &port, form.ip, form.user, form.passwd, &manufacturer,
                            m_lastReplyOption);
    else
        bridge->getDeviceInfo(idText, style, form.user, form.passwd, form.ip, port, addingMode, 0);
}

// Ends the session a probe opened under its borrowed id. Reply, timeout and cancel all call it;
// the flag is dropped first, so a second call sends no second logout.
void AddDevicePage::endProbe()
{
    if (!m_probing)
        return;
    m_probing = false;
    int style = m_probeDevice.style.toInt();
    int port = m_probeDevice.port;
    CCommon::Instance()->logoutDevice(&style, &port, m_probeDevice.ip, QString::number(m_probeDevice.deviceId));
}

// Empties just the fields a reply fills. With m_countsFromReply dropped the zeros belong to no
// address, so no origin note is shown for them.
void AddDevicePage::clearCounts()
{
    m_serialEdit->clear();
    m_videoInEdit->setText(QStringLiteral("0"));
    m_alarmInEdit->setText(QStringLiteral("0"));
    m_countsFromReply = false;
}

// The bridge's signal also brings notices this form did not ask for. One is used only while a
// reply is awaited and only if both its type and its id match what startQuery noted; the rest are
// left without effect.
void AddDevicePage::receiveDeviceNoticeSlot(void *p)
{
    if (!m_waitingForReply || !p)
        return;
    auto *notice = static_cast<DEVICENOTICE *>(p);
    // Taken before the first read of the notice and kept until the slot returns, on the early
    // returns too.
    NoticeHold hold(notice);
    if (notice->type != m_queryCode)
        return;
    // The id arrives as text. Unreadable text converts to 0, so ok is tested to keep it from
    // passing as a real id.
    bool ok = false;
    const int id = notice->deviceId.toInt(&ok);
    if (!ok || id != m_queryId)
        return;

    // Cleared before anything else, so a repeated notice finds nothing waiting and cannot commit
    // the same save twice.
    m_waitingForReply = false;
    setFormEnabled(true);
    m_busy->stopBusy();
    m_busy->hide();
    m_statusLabel->show();
    if (notice->result == 1) {
        // In this reply userName carries the serial number, channel the video inputs and value2
        // the alarm inputs.
        m_serialEdit->setText(notice->userName);
        m_videoInEdit->setText(QString::number(notice->channel));
        m_alarmInEdit->setText(QString::number(notice->value2));
        m_replySucceeded = true;
        m_countsFrom = m_queryDevice;
        m_countsFromReply = true;
    } else {
        // An unanswered query proves nothing about the device: what the form
        // showed stays (the stored device's, the operator's, or the last
        // answer, of the address the note names when it was another's).
        if (!isTimeoutResult(notice->result))
            clearCounts();
        m_replySucceeded = false;
    }
    showCountsOrigin();
    m_lastReplyOption = notice->option;
    setStatusText(queryStatusText(notice->result));
    // The probe is logged out before a pending save is committed, since that commit may log out
    // the device itself and have it log in at the new address. m_replySucceeded and
    // m_lastReplyOption also have to be set by now, because the commit reads both.
    endProbe();
    finishPendingSave();
}

void AddDevicePage::connectTimeOutSlot()
{
    m_busy->stopBusy();
    m_waitingForReply = false;
    m_replySucceeded = false;
    endProbe();
    if (!m_pendingSave && !m_pendingSaveAndContinue) {
        m_busy->hide();
        enableAfterTimeout();
        YMessageBox::showMessage(this, tr("Timeout"), tr("Connection failure!"), YMessageBox::Ok);
        return;
    }
    // A timed-out save goes on without the device's answer (a modification
    // keeps what is stored); a reply that comes later finds nothing waiting.
    m_queried = false;
    m_busy->hide();
    enableAfterTimeout();
    // With false, a plain save hides the window but leaves the fields and m_mode as they are.
    // "Save and continue" resets the form either way.
    commitPendingSave(false);
}

// Releases the form according to its state: grouping stays locked for a decoder, the port is open
// only for CommonLogin, and the manufacturer stays locked while modifying. m_mode must still be
// the mode of the query when this runs.
void AddDevicePage::enableAfterTimeout()
{
    m_groupByDevice->setEnabled(m_deviceStyle != 2);
    m_getInfoButton->setEnabled(true);
    m_saveAndContinueButton->setEnabled(true);
    m_saveButton->setEnabled(true);
    m_cancelButton->setEnabled(true);
    m_nameEdit->setEnabled(true);
    m_loginStyleBox->setEnabled(true);
    m_addressEdit->setEnabled(true);
    m_portEdit->setEnabled(m_loginStyleBox->currentIndex() == CommonLogin);
    m_userEdit->setEnabled(true);
    m_passwordEdit->setEnabled(true);
    m_manufacturerBox->setEnabled(m_mode != Modifying);
    m_serialEdit->setEnabled(true);
    m_videoInEdit->setEnabled(true);
    m_alarmInEdit->setEnabled(true);
    m_alarmOutEdit->setEnabled(true);
    m_intelligentEdit->setEnabled(true);
}

void AddDevicePage::cancelSlot()
{
    // A login made while adding belongs to no stored device, so it is ended here. When modifying,
    // m_loggedInDeviceId is the stored device's own id, and its session is left running.
    if (m_mode == Adding && m_loggedInDeviceId != 0) {
        int style = m_loginDevice.style.toInt();
        int port = m_loginDevice.port;
        CCommon::Instance()->logoutDevice(&style, &port, m_loginDevice.ip, QString::number(m_loggedInDeviceId));
    }
    endProbe();
    hide();
    m_saveButton->setEnabled(true);
    m_modifyDeviceId = 0;
    m_loggedInDeviceId = 0;
    m_mode = Idle;
    resetForm();
    m_waitingForReply = false;
    m_queried = false;
    m_pendingSaveAndContinue = false;
    m_pendingSave = false;
    setStatusText(QString());
    m_statusLabel->hide();
}

// ---- saves -----------------------------------------------------------------

void AddDevicePage::saveSlot()
{
    if (!passesFormChecks(true))
        return;
    const bool modifying = m_mode == Modifying;
    DEVICE form;
    fillDevice(&form);
    if (modifying)
        m_saveDevice = form;
    else
        m_newDevice = form;
    if (!passesDuplicateChecks(form, modifying))
        return;
    m_saveButton->setEnabled(false);
    // Tells the reply or the timeout that a save is waiting. It has to be set before startQuery,
    // whose outcome is otherwise treated as a plain query and writes nothing.
    m_pendingSave = true;
    m_pendingSaveAndContinue = false;

    bool writeNow = false;
    bool connectionUnchanged = false;
    // A modification whose connection is still as loaded needs no answer from the device and is
    // written at once. A new device or a changed connection is queried first. After an earlier
    // query, the save goes straight through only if the connection is still the one that was
    // asked; otherwise the device is queried again.
    if (!m_queried) {
        if (modifying && connectionAlike(form, m_loadedDevice)) {
            writeNow = true;
            connectionUnchanged = true;
        } else {
            startQuery(form);
            return;
        }
    } else if (connectionAlike(form, m_queryDevice)) {
        writeNow = true;
        connectionUnchanged = modifying && connectionAlike(m_queryDevice, m_loadedDevice);
    } else {
        startQuery(form);
        return;
    }
    if (!writeNow)
        return;
    m_pendingSave = false;
    // Put back if the write fails, so a second try with the same connection writes directly and
    // does not query the device again.
    const bool wasQueried = m_queried;
    m_queried = false;
    const bool stored = connectionUnchanged ? commitNameAndGroup() : commitDevice();
    m_saveButton->setEnabled(true);
    if (!stored) {
        m_queried = wasQueried;
        showWriteFailure();
        return;
    }
    hide();
    resetForm();
}

void AddDevicePage::saveAndAddContinueSlot()
{
    if (!passesFormChecks(true))
        return;
    DEVICE form;
    fillDevice(&form);
    m_newDevice = form;
    // Checked as a new device whatever the mode, so a hit on an existing record is a clash.
    if (!passesDuplicateChecks(form, false))
        return;
    m_pendingSaveAndContinue = true;
    m_pendingSave = false;
    if (!m_queried) {
        startQuery(form);
        return;
    }
    if (!connectionAlikeWithName(form, m_queryDevice)) {
        startQuery(form);
        return;
    }
    m_queried = false;
    if (commitDevice()) {
        resetForm();
    } else {
        m_queried = true;
        showWriteFailure();
    }
    // Cleared last, because resetForm reads it to put the form back into Adding for the next
    // device.
    m_pendingSaveAndContinue = false;
}

// Runs after each accepted reply, a refusal included: the save still goes on, and m_replySucceeded
// tells the commit whether the device confirmed the counts. After a failed write m_queried is left
// as it was.
void AddDevicePage::finishPendingSave()
{
    if (!m_pendingSave && !m_pendingSaveAndContinue)
        return;
    if (commitPendingSave(true))
        m_queried = false;
}

// Completes a save that waited for the device. On failure the window stays open with its contents,
// so the operator can try again. On success the flags are cleared after resetForm, which takes the
// next mode from them.
bool AddDevicePage::commitPendingSave(bool resetAfterClose)
{
    const bool closing = m_pendingSave;
    if (!commitDevice()) {
        m_pendingSave = false;
        m_pendingSaveAndContinue = false;
        m_saveButton->setEnabled(true);
        showWriteFailure();
        return false;
    }
    if (closing)
        hide();
    m_saveButton->setEnabled(true);
    if (!closing || resetAfterClose)
        resetForm();
    m_pendingSave = false;
    m_pendingSaveAndContinue = false;
    return true;
}

void AddDevicePage::showWriteFailure()
{
    YMessageBox::showMessage(this, tr("Information"), tr("The device could not be saved, nothing was changed!"),
                             YMessageBox::Ok);
}

bool AddDevicePage::commitDevice()
{
    if (m_mode == Modifying)
        return commitModification(m_replySucceeded);
    // Outside Adding and Modifying there is nothing to write, and true lets the caller finish as
    // after a save.
    if (m_mode != Adding)
        return true;
    CCommon *bridge = CCommon::Instance();
    DEVICE form;
    fillDevice(&form);
    form.deviceType = m_lastReplyOption;
    // The plan is made from the bridge's state before the database is opened. From here on
    // write.device is the record that counts, not form, so that database, shared state and signal
    // agree.
    const DeviceWrite write = DeviceSavePlan::planAdd(*bridge, form, m_groupByDevice->isChecked());
    m_sourceDatabase.connectSqlite();
    const bool stored = m_sourceDatabase.addDeviceWithChannels(write);
    // Closed before the result is tested, so the connection ends on the failure path too.
    m_sourceDatabase.disconnectSqlite();
    if (!stored) {
        qCWarning(lcResource) << "device" << write.device.name << "was not stored";
        return false;
    }
    DeviceSavePlan::applyAdd(*bridge, write);
    if (isNvrName(write.device.name))
        bridge->setNvrDeviceId(write.device.deviceId);
    m_newDevice = write.device;
    // Sent after applyAdd, so the shared state has been updated by the time listeners react.
    emit signalAddDevice(write.device);
    return true;
}

// Used by saveSlot when the connection is the loaded one. If the device was queried and answered
// before the save, the counts of that reply are stored as well.
bool AddDevicePage::commitNameAndGroup()
{
    return commitModification(m_replySucceeded);
}

// Compares the form with the device as the bridge holds it now, and uses the copy from loadDevice
// only if the bridge no longer finds it. True means stored or nothing to store; false means the
// database refused and the shared state was not touched.
bool AddDevicePage::commitModification(bool replyCounts)
{
    CCommon *bridge = CCommon::Instance();
    DEVICE stored;
    if (!bridge->getDevice(&stored, m_modifyDeviceId))
        stored = m_loadedDevice;
    DEVICE form = stored;
    fillDevice(&form);
    form.deviceId = stored.deviceId;
    form.deviceType = replyCounts ? m_lastReplyOption : stored.deviceType;
    const bool addressChanged = form.ip != stored.ip || form.port != stored.port;
    const bool connectionChanged = !connectionAlike(form, stored);
    // The channel count is passed on only when a reply backs it: 16 reported inputs give 16, while
    // a save after a timeout gives -1, whatever number the form shows.
    const DeviceWrite write = DeviceSavePlan::planModify(*bridge, stored, form, replyCounts ? form.vedioInNum : -1);
    const bool changed = recordsDiffer(write.device, stored) || !write.newGroups.isEmpty()
                         || !write.renamedGroups.isEmpty() || !write.addedChannels.isEmpty()
                         || !write.changedChannels.isEmpty() || !write.removedChannelIds.isEmpty()
                         || !write.addedBindings.isEmpty() || !write.removedBindings.isEmpty();
    // Nothing to write counts as success: the form closes as usual, but the device is not logged
    // in again and no signal is sent.
    if (!changed)
        return true;

    m_sourceDatabase.connectSqlite();
    const bool written = m_sourceDatabase.modifyDeviceWithChannels(write);
    m_sourceDatabase.disconnectSqlite();
    if (!written) {
        qCWarning(lcResource) << "device" << stored.deviceId << "was not modified";
        return false;
    }
    const int deviceId = stored.deviceId;
    if (addressChanged) {
        // Taken from stored, not from write.device, because the session to end is the one at the
        // old address. For the same reason this comes before applyModify puts the new values in
        // place.
        int style = stored.style.toInt();
        int port = stored.port;
        // Offs still owed go at its login at the new address, to the same
        // device only (its serial number tells).
        bridge->logoutDevice(&style, &port, stored.ip, QString::number(deviceId));
    }
    DeviceSavePlan::applyModify(*bridge, write);
    if (connectionChanged) {
        // The login loop logs the device in again with what it now holds.
        int id = deviceId;
        // startQuery takes only status 1 as logged in, so while the status is 0 a query of this
        // device goes out as a login of its own.
        int status = 0;
        bridge->setDeviceStatus(&id, &status);
    }
    if (addressChanged) {
        // Another device now answers at this id: the view plans' windows no longer show it.
        m_planViewDatabase.connectSqlite();
        // A failure here is only logged. The device itself is already stored, so the save is not
        // reported as failed, and the bridge's view plans are still cleared below.
        if (!m_planViewDatabase.deleteChannelBindByDevice(deviceId))
            qCWarning(lcResource) << "view-plan windows of device" << deviceId << "were not cleared";
        m_planViewDatabase.disconnectSqlite();
        bridge->removeDeviceFromPlanViews(deviceId);
    }
    if (isNvrName(write.device.name))
        bridge->setNvrDeviceId(deviceId);
    m_saveDevice = write.device;
    // The stored record becomes the new baseline, so a further save is compared with what is now
    // in the database.
    m_loadedDevice = write.device;
    emit deviceTableChanged();
    emit signalChangedDevice(deviceId);
    return true;
}

// ---- window drag -----------------------------------------------------------

void AddDevicePage::mousePressEvent(QMouseEvent *event)
{
    // A frameless window has no title bar to drag, so a left press that reaches the form starts
    // the move. Window and mouse positions are both taken at the press.
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressWindowPos = pos();
        m_pressGlobalPos = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void AddDevicePage::mouseMoveEvent(QMouseEvent *event)
{
    // Reckoned from the press and not added up step by step, so rounding or skipped events cannot
    // make the window drift. With the window at x = 100 and the press at 150, a mouse at 170 puts
    // the window at 120.
    if (m_dragging)
        move(m_pressWindowPos + event->globalPos() - m_pressGlobalPos);
    QWidget::mouseMoveEvent(event);
}

void AddDevicePage::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
