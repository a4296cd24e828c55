/*
 * Shows the managed devices in a table and lets the operator add, change, delete, configure and
 * search them. Table and buttons report through queued signals to the slots here, which check for
 * open plan editors where needed, ask the operator and then call the add page, DeviceDeletion or a
 * Kavrin dialog. One AddDevicePage serves both adding and changing, so each use sets its mode
 * before showing it. The search field holds its placeholder as real text, and its slots work
 * together to keep that text grey, the caret in front of it and its word out of searches.
 */
#include "resource/HasManageDeviceWidget.h"

#include "Kavrin.h"
#include "core/CCommon.h"
#include "resource/AddDevicePage.h"
#include "resource/DeviceDeletion.h"
#include "resource/DeviceSearchRules.h"
#include "resource/ManageDeviceTable.h"
#include "widgets/Label.h"
#include "widgets/SearchButton.h"
#include "widgets/YHeaderView.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const kButtonStyle = "QPushButton{border:1px solid lightgray;}"
                                 "QPushButton:hover{border:1px solid lightgreen;}"
                                 "QPushButton:pressed{border:1px solid lightblue;}";

// Works through the palette, which takes effect because the field's style sheet sets only the
// border; a text colour there would win over it.
void setTextColour(QLineEdit *edit, bool placeholder)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, placeholder ? QColor(Qt::lightGray) : QColor(Qt::black));
    edit->setPalette(palette);
}

} // namespace

// The add page is made without a parent and is a window of its own; its smart pointer deletes it.
HasManageDeviceWidget::HasManageDeviceWidget(QWidget *parent)
    : QWidget(parent), m_addPage(new AddDevicePage)
{
    resize(750, 210);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    m_caption = new Label(QString(), this);
    m_caption->setFixedSize(130, 22);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFont(font);
    m_caption->setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;"
                                            "border-left-width:2px;border-left-color:#0682ec;"));
    // Gives the buttons the same size, font and style. They still lack text, which retranslateUi
    // sets further down.
    auto button = [&](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(75, 22);
        b->setFont(font);
        b->setStyleSheet(QLatin1String(kButtonStyle));
        return b;
    };
    m_deleteButton = button("delDeviceButton");
    m_addButton = button("addDeviceButton");
    m_refreshButton = button("refreshButton");
    m_refreshButton->hide();
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("search_edit"));
    m_searchEdit->setFixedSize(100, 22);
    m_searchEdit->setFont(font);
    m_searchEdit->setStyleSheet(
        QStringLiteral("QLineEdit#search_edit{border-style:solid;border-width:1px;border-color:lightgray;}"));
    m_searchButton = new SearchButton(m_searchEdit);
    m_table = new ManageDeviceTable(this);

    auto *top = new QHBoxLayout;
    top->addWidget(m_caption);
    top->addStretch();
    top->addWidget(m_deleteButton);
    top->addWidget(m_addButton);
    top->addWidget(m_searchEdit);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(15);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_table);

    m_addPage->setObjectName(QStringLiteral("addPage"));
    m_addPage->setWindowModality(Qt::ApplicationModal);
    m_addPage->hide();
    // Runs before the search field is connected, so putting in the placeholder calls none of the
    // slots. That is why the caret and the grey colour are set by hand right after it.
    retranslateUi();
    m_searchEdit->setCursorPosition(0);
    setTextColour(m_searchEdit, true);

    connect(m_addButton, &QPushButton::clicked, this, &HasManageDeviceWidget::addDeviceSlot, Qt::QueuedConnection);
    connect(m_deleteButton, &QPushButton::clicked, this, &HasManageDeviceWidget::deleteSelectDeviceSlot,
            Qt::QueuedConnection);
    // Queued, because these slots open modal boxes and may refill the table. Called directly, they
    // would do so while the table is still inside the code that sent the signal.
    connect(m_table, &ManageDeviceTable::modify, this, &HasManageDeviceWidget::modifyTableSlot, Qt::QueuedConnection);
    connect(m_table, &ManageDeviceTable::deleteRequested, this, &HasManageDeviceWidget::deleteDeviceSlot,
            Qt::QueuedConnection);
    connect(m_table, &ManageDeviceTable::operateRequested, this, &HasManageDeviceWidget::operateDeviceSlot,
            Qt::QueuedConnection);
    connect(m_searchButton, &SearchButton::searchButtonClicked, this, &HasManageDeviceWidget::search,
            Qt::QueuedConnection);
    // The picture button takes no keyboard: Return in the field searches as it does.
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] { search(true); }, Qt::QueuedConnection);
    // Queued like the search itself. Qt delivers such calls to one object in the order they were
    // posted, so the reset from the last edit arrives before the search from the Return key that
    // follows it.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &HasManageDeviceWidget::resetFocusRecord,
            Qt::QueuedConnection);
    connect(m_addPage.get(), &AddDevicePage::deviceTableChanged, this, &HasManageDeviceWidget::deviceTableChangedSlot,
            Qt::QueuedConnection);
    connect(m_table, &ManageDeviceTable::deviceTableChanged, this, &HasManageDeviceWidget::deviceTableChangedSlot,
            Qt::QueuedConnection);
    // Direct, unlike the reset above: the placeholder has to be put right before the next key
    // arrives.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &HasManageDeviceWidget::search_editTextChangedSlot);
    connect(m_searchEdit, &QLineEdit::cursorPositionChanged, this,
            &HasManageDeviceWidget::searchCursorPositionChanged);
}

// Defined where AddDevicePage is a complete class, as its smart pointer needs for deleting it.
HasManageDeviceWidget::~HasManageDeviceWidget() = default;

// Also replaces the placeholder when the language changes. A key the operator typed, such as
// "cam", stays; only an empty field or a placeholder gets the new word.
void HasManageDeviceWidget::retranslateUi()
{
    m_caption->setText(tr("Managed Devices"));
    m_deleteButton->setText(tr("Del Device"));
    m_addButton->setText(tr("Add Device"));
    m_refreshButton->setText(tr("Refresh"));
    if (m_searchEdit->text().isEmpty() || DeviceSearchRules::isPlaceholder(m_searchEdit->text()))
        m_searchEdit->setText(tr("Search"));
}

void HasManageDeviceWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// The add page and the table must agree on the type, so set it here and not on one of them alone.
void HasManageDeviceWidget::setDeviceType(int type)
{
    m_deviceType = type;
    m_addPage->setDeviceStyle(type);
    m_table->setDeviceType(type);
}

void HasManageDeviceWidget::fillTable()
{
    m_table->refill();
}

// Changes from the add page and from the table leave as one signal, so listeners needn't know
// where they came from.
void HasManageDeviceWidget::deviceTableChangedSlot()
{
    emit deviceTableChanged();
}

// Guards changing and deleting while a plan is being edited. It tells the operator itself, so
// callers just return on false. With both editors open only the first message appears, and the
// second follows on the next try.
bool HasManageDeviceWidget::editingAllowed()
{
    CCommon *bridge = CCommon::Instance();
    if (bridge->isPlanViewEditing()) {
        YMessageBox::showMessage(this, tr("Notice Message"), tr("Please close the Planview first!"), YMessageBox::Ok);
        return false;
    }
    if (bridge->isPlanEditing()) {
        YMessageBox::showMessage(this, tr("Notice Message"), tr("Please close the Planevent first!"), YMessageBox::Ok);
        return false;
    }
    return true;
}

// Clears what the last use left in the page, then sets the mode and proposes the next id: with 12
// as the largest device id the form starts with 13. Saving and continuing is offered here, since
// several devices may be added in a row.
void HasManageDeviceWidget::addDeviceSlot()
{
    m_addPage->resetForm();
    m_addPage->setMode(AddDevicePage::Adding);
    m_addPage->prepareAdd(CCommon::Instance()->getMaxDeviceId() + 1);
    m_addPage->setSaveAndContinueVisible(true);
    m_addPage->show();
}

void HasManageDeviceWidget::modifyTableSlot(int deviceId)
{
    if (!editingAllowed())
        return;
    // Mode and id are set before the device is loaded, so the page already knows which record it
    // changes. Saving and continuing is hidden, as it makes sense only when adding.
    m_addPage->setMode(AddDevicePage::Modifying);
    m_addPage->setModifyDeviceId(deviceId);
    m_addPage->loadDevice(deviceId);
    m_addPage->setSaveAndContinueVisible(false);
    m_addPage->show();
}

void HasManageDeviceWidget::deleteDeviceSlot(int deviceId)
{
    if (!editingAllowed())
        return;
    // The question names the device: a click on a row word may have landed on
    // a neighbour of the row the operator meant.
    DEVICE device;
    if (!CCommon::Instance()->getDevice(&device, deviceId))
        return;
    if (YMessageBox::showMessage(this, tr("Notice Message"), tr("Delete the device \"%1\"?").arg(device.name),
                                 YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // Filled by the deletion and shown to the operator only when it succeeded.
    QStringList doorsLeftOn;
    if (!DeviceDeletion::deleteDevices({deviceId}, &doorsLeftOn)) {
        YMessageBox::showMessage(this, tr("Notice Message"), tr("The device could not be deleted!"), YMessageBox::Ok);
        return;
    }
    // Refilled before the warning, so the deleted device is already gone from the table while the
    // message is open.
    m_table->refill();
    DeviceDeletion::warnOfDoorsLeftOn(this, doorsLeftOn);
}

// Builds the text for deleting several devices. Five ids that all have a record give three quoted
// names followed by "and 2 more"; with three or fewer the addition is left out.
QString HasManageDeviceWidget::selectedDevicesQuestion(const QList<int> &ids) const
{
    // The operator sees what goes before saying Yes: a few names, and how many more.
    constexpr int kNamed = 3;
    QStringList names;
    for (int id : ids) {
        DEVICE device;
        if (names.size() < kNamed && CCommon::Instance()->getDevice(&device, id))
            names << QStringLiteral("\"%1\"").arg(device.name);
    }
    QString listed = names.join(QStringLiteral(", "));
    // Counts against the names actually found, so an id without a record isn't named but still
    // counts among the rest.
    if (ids.size() > names.size())
        listed = tr("%1 and %n more", nullptr, ids.size() - names.size()).arg(listed);
    return tr("Delete the %n selected devices: %1?", nullptr, ids.size()).arg(listed);
}

void HasManageDeviceWidget::deleteSelectDeviceSlot()
{
    if (!editingAllowed())
        return;
    if (m_table->selectedCount() == 0) {
        YMessageBox::showMessage(this, tr("No Device"), tr("No device is selected,please select again !"),
                                 YMessageBox::Ok);
        return;
    }
    // Read once, before the question, so the devices deleted are those asked about even if the
    // selection changes meanwhile.
    const QList<int> ids = m_table->selectedIds();
    if (YMessageBox::showMessage(this, tr("Alarm"), selectedDevicesQuestion(ids), YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    QStringList doorsLeftOn;
    if (!DeviceDeletion::deleteDevices(ids, &doorsLeftOn)) {
        YMessageBox::showMessage(this, tr("Notice Message"), tr("The device could not be deleted!"), YMessageBox::Ok);
        return;
    }
    m_table->refill();
    DeviceDeletion::warnOfDoorsLeftOn(this, doorsLeftOn);
}

// Opens a configuration dialog with the address and login from the device's record. A device no
// longer in the model is passed over without a message.
void HasManageDeviceWidget::operateDeviceSlot(int deviceId)
{
    DEVICE device;
    if (!CCommon::Instance()->getDevice(&device, deviceId))
        return;
    // The dialog's object goes when the operator closes the dialog.
    auto *configuration = new Kavrin(this);
    connect(configuration, &Kavrin::finished, configuration, &QObject::deleteLater);
    // The byte arrays behind these pointers live only until Init returns. When Init fails the
    // dialog is disposed of here, without waiting for its finished signal.
    if (!configuration->Init(device.ip.toLocal8Bit().constData(), device.port, device.user.toLocal8Bit().constData(),
                             device.passwd.toLocal8Bit().constData(), m_table))
        configuration->deleteLater();
}

// Each call moves on to one match and selects its row. The flag has no meaning here, since the
// button and the Return key both ask for the same step.
void HasManageDeviceWidget::search(bool on)
{
    Q_UNUSED(on);
    const QString key = m_searchEdit->text();
    if (key.isEmpty() || DeviceSearchRules::isPlaceholder(key)) {
        YMessageBox::showMessage(this, tr("Alarm"), tr("The key can't be NULL!"), YMessageBox::Ok);
        return;
    }
    // Cleared first, so a search without a result leaves no earlier row selected, which the delete
    // button would otherwise act on.
    m_table->clearSelection();
    // Looks at every cell for the key anywhere in the text, ignoring case: "cam" finds "Front
    // CAM". A row with two matching cells is in the list twice.
    const QList<QTableWidgetItem *> matches = m_table->findItems(key, Qt::MatchContains);
    // Counts from one, with zero for no match, hence the minus one below: result 1 selects the row
    // of matches.at(0).
    const int match = DeviceSearchRules::nextMatch(m_matchCursor, matches.size());
    if (match == 0) {
        YMessageBox::showMessage(this, tr("Alarm"), tr("No match record!"), YMessageBox::Ok);
        return;
    }
    m_table->selectRow(matches.at(match - 1)->row());
}

// A changed key makes the old position meaningless, so the next search starts again from zero.
void HasManageDeviceWidget::resetFocusRecord(const QString &text)
{
    Q_UNUSED(text);
    m_matchCursor = 0;
}

// Asks DeviceSearchRules what the field should show after an edit and whether that is the
// placeholder, then brings text, caret and colour into line.
void HasManageDeviceWidget::search_editTextChangedSlot(const QString &text)
{
    const DeviceSearchRules::FieldText field = DeviceSearchRules::afterEdit(text, tr("Search"));
    // Rewritten only when it differs, since setText moves the caret to the end and would disturb
    // typing.
    if (field.text != text) {
        // Without the blocker, setText would emit textChanged and call this slot again from
        // within. It ends with this block, so the caret move below is signalled as usual.
        const QSignalBlocker blocker(m_searchEdit);
        m_searchEdit->setText(field.text);
    }
    if (field.placeholder)
        m_searchEdit->setCursorPosition(0);
    setTextColour(m_searchEdit, field.placeholder);
}

// Keeps the caret in front of the placeholder, wherever a click or an arrow key puts it.
void HasManageDeviceWidget::searchCursorPositionChanged(int oldPosition, int newPosition)
{
    Q_UNUSED(oldPosition);
    // Moving the caret calls this slot once more, now with position 0, and the first test ends it
    // there.
    if (newPosition != 0 && DeviceSearchRules::isPlaceholder(m_searchEdit->text()))
        m_searchEdit->setCursorPosition(0);
}
