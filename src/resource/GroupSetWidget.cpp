/*
 * Edits one channel group in a modal window, either a new one or one already in the model. The
 * caller sets the mode and fills the tree and, for an existing group, also loads its channels,
 * which sets m_groupId, before it shows the window. okSlot checks the input, then storeAdded or
 * storeModified turns the table into one GroupWrite, writes it and brings CCommon up to date. A
 * refusal or a failed write leaves the window open with its contents, while success and Cancel
 * hide it and go through resetDialog, so no id or row is carried into the next use.
 */
#include "resource/GroupSetWidget.h"

#include "core/CCommon.h"
#include "db/SourceDatabase.h"
#include "resource/ChannelTableManageWidget.h"
#include "resource/DeviceSearchRules.h"
#include "resource/DeviceTreeManageWidget.h"
#include "resource/ResourceLogging.h"
#include "widgets/SearchButton.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>

GroupSetWidget::GroupSetWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("groupSetWidget"));
    setFixedSize(665, 500);
    // Without a title bar the window can't be dragged by the system, so the mouse handlers below
    // move it.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Made without a parent: it opens in the middle of the screen, not in its corner.
    WindowPlacement::centreOnFirstShow(this);
    setWindowModality(Qt::ApplicationModal);
    setStyleSheet(QStringLiteral("background-color:#edf1f7;"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("m_title_label"));
    m_title->setStyleSheet(QStringLiteral("#m_title_label{border-style:none;background-color:white;}"));
    m_title->setGeometry(20, 20, 80, 23);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_title->setFont(font);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("groupNameEdit"));
    m_nameEdit->setGeometry(110, 20, 160, 22);
    m_nameEdit->setFont(font);
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("search_lineEdit"));
    m_searchEdit->setGeometry(20, 62, 150, 22);
    m_searchEdit->setFont(font);
    m_searchButton = new SearchButton(m_searchEdit);
    m_tree = new DeviceTreeManageWidget(this);
    m_tree->setGeometry(10, 92, 170, 363);
    m_table = new ChannelTableManageWidget(this);
    m_table->setGeometry(179, 55, 475, 400);
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setGeometry(425, 465, 90, 23);
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(545, 465, 90, 23);
    for (QPushButton *button : {m_okButton, m_cancelButton}) {
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QPushButton{background-color:white;border:1px solid lightgray;}"
                                             "QPushButton:hover{border:1px solid lightgreen;}"
                                             "QPushButton:pressed{border:1px solid blue;}"));
    }
    retranslateUi();

    CCommon *bridge = CCommon::Instance();
    connect(m_okButton, &QPushButton::clicked, this, &GroupSetWidget::okSlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &GroupSetWidget::cancelSlot);
    // Both signals end in CCommon, so a stored group is announced through the bridge and the
    // dialog needs no knowledge of the listeners.
    connect(this, &GroupSetWidget::channelChanged, bridge, &CCommon::deviceTableChanged);
    connect(this, &GroupSetWidget::addGroupSignal, bridge, &CCommon::signalAddGroup);
    // Queued, so searchSlot, which can open a modal box and change the button's icon and mode,
    // runs after the button has finished handling its own click.
    connect(m_searchButton, &SearchButton::searchButtonClicked, this, &GroupSetWidget::searchSlot,
            Qt::QueuedConnection);
}

// Runs from the constructor and again on each language change. The typed name and search word are
// left alone.
void GroupSetWidget::retranslateUi()
{
    m_title->setText(tr("Group name: "));
    m_searchEdit->setPlaceholderText(tr("search"));
    m_okButton->setText(tr("OK"));
    m_cancelButton->setText(tr("Cancel"));
}

void GroupSetWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void GroupSetWidget::keyPressEvent(QKeyEvent *event)
{
    // Frameless, so Escape is the only way out besides Cancel; it comes here
    // from every control of the dialog that leaves it alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through the button, so Escape takes the same path as a click on Cancel. Returning
        // without the base call keeps the key accepted; QWidget would ignore it and let it travel
        // on.
        m_cancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GroupSetWidget::initDeviceTree()
{
    CCommon::Instance()->fillDeviceTree(m_tree);
}

void GroupSetWidget::setGroupName(const QString &name)
{
    m_nameEdit->setText(name);
}

// Fills the table for storeModified to compare against later, and sets m_groupId, which the
// duplicate check in okSlot and storeModified both rely on. It has to run before OK can work in
// ModifyMode.
void GroupSetWidget::loadGroupChannels(int groupId)
{
    m_groupId = groupId;
    m_table->clearRows();
    CCommon *bridge = CCommon::Instance();
    QList<CHANNEL> bound;
    bridge->getChannelsOfGroup(bound, groupId);
    QList<CHANNEL> channels;
    // The binding gives the channel id, and the channel's own record gives the data shown. A
    // binding whose channel the model doesn't have is shown as it stands: left out of the table,
    // it would count as removed when the group is saved.
    for (const CHANNEL &binding : qAsConst(bound)) {
        CHANNEL channel;
        channels.append(bridge->getChannel(&channel, binding.channelId) ? channel : binding);
    }
    m_table->addChannels(channels);
}

void GroupSetWidget::showGroupName(int groupId)
{
    GROUP group;
    CCommon::Instance()->getGroup(&group, groupId);
    m_nameEdit->setText(group.name);
}

// Puts back the state of a fresh dialog. The tree keeps its items, only its search text goes;
// initDeviceTree has to be called before the next showing to fill it again.
void GroupSetWidget::resetDialog()
{
    m_mode = AddMode;
    m_groupId = 0;
    m_table->clearRows();
    m_nameEdit->clear();
    m_tree->setSearchText(false, QString());
    m_searchEdit->clear();
    m_searchButton->setSearchIcon();
    m_searchButton->setSearchMode(false);
}

void GroupSetWidget::cancelSlot()
{
    // Hidden first, so the operator doesn't see the fields being emptied.
    hide();
    resetDialog();
}

// True filters the tree by the typed word, false leaves the search and shows the whole tree again.
void GroupSetWidget::searchSlot(bool search)
{
    CCommon *bridge = CCommon::Instance();
    if (!search) {
        m_searchEdit->clear();
        m_searchButton->setSearchIcon();
        m_tree->setSearchText(false, QString());
        bridge->showAllTreeItems(m_tree);
        return;
    }
    const QString word = m_searchEdit->text();
    if (word.isEmpty() || DeviceSearchRules::isPlaceholder(word)) {
        // No search took place, so the button goes back to the mode resetDialog gives it, and the
        // tree stays as it was.
        m_searchButton->setSearchMode(false);
        YMessageBox::showMessage(this, tr("Alarm"), tr("The key can't be NULL!"), YMessageBox::Ok);
        return;
    }
    m_searchButton->setReturnIcon();
    m_tree->setSearchText(true, word);
    bridge->filterTree(m_tree, word);
}

// The checks run from cheap to costly and each one stops at its own message, so nothing is written
// until all have passed.
bool GroupSetWidget::okSlot()
{
    const QString name = m_nameEdit->text();
    // A name of blanks shows as no name in every tree.
    if (name.trimmed().isEmpty()) {
        YMessageBox::showMessage(this, tr("Empty name!"), tr("The group name is empty!"), YMessageBox::Ok);
        return false;
    }
    if (m_table->rowCount() == 0) {
        YMessageBox::showMessage(this, tr("Empty group!"), tr("The group is empty!"), YMessageBox::Ok);
        return false;
    }
    GROUP same;
    // In ModifyMode the group may find itself. With m_groupId 4, a match with id 4 is the group's
    // own unchanged name and passes, while a match with id 7 is refused. A new group has no record
    // yet, so any match is a duplicate.
    if (CCommon::Instance()->getGroupByName(&same, name) && (m_mode == AddMode || same.groupId != m_groupId)) {
        YMessageBox::showMessage(this, tr("Repeat!"), tr("The group name is repeated!"), YMessageBox::Ok);
        return false;
    }
    bool changed = false;
    const bool stored = m_mode == AddMode ? storeAdded(name) : storeModified(name, &changed);
    if (!stored) {
        YMessageBox::showMessage(this, tr("Information"), tr("The group could not be saved, nothing was changed!"),
                                 YMessageBox::Ok);
        return false;
    }
    // Only after the store has returned, since resetDialog clears the mode, the id and the table
    // that it reads.
    hide();
    resetDialog();
    return true;
}

// Collects the new group, its bindings and the typed channel names, writes them together and
// touches the model only when the write succeeded. On false the model is unchanged and OK can be
// pressed again.
bool GroupSetWidget::storeAdded(const QString &name)
{
    CCommon *bridge = CCommon::Instance();
    GroupWrite write;
    write.newGroup = true;
    // Ids continue from the largest in the model: with 7 as the largest group id, the new group
    // gets 8.
    write.group.groupId = bridge->getMaxGroupId() + 1;
    write.group.name = name;
    write.group.myGroup = 0;
    QList<int> ids;
    m_table->channelIds(ids);
    const QHash<int, QString> typedNames = m_table->channelNames();
    // Counted up locally, because the model learns of the new bindings only after the write. With
    // 40 as the largest id, the first two bindings get 41 and 42; a channel the model doesn't have
    // is skipped and uses up no number.
    int bindId = bridge->getMaxChanBindId();
    for (int channelId : qAsConst(ids)) {
        CHANNEL channel;
        if (!bridge->getChannel(&channel, channelId))
            continue;
        // An empty or unchanged name is no rename, so the channel isn't written again.
        const QString typed = typedNames.value(channelId);
        if (!typed.isEmpty() && typed != channel.name) {
            // Only the name changes: the channel keeps its own group.
            channel.name = typed;
            write.renamedChannels.append(channel);
        }
        // Copied after the rename, so the binding carries the typed name. Group and binding id are
        // set on the copy alone.
        CHANNEL binding = channel;
        binding.myGroup = write.group.groupId;
        binding.chanBindId = ++bindId;
        write.addedBindings.append(binding);
    }
    SourceDatabase store;
    store.connectSqlite();
    const bool stored = store.writeGroup(write);
    store.disconnectSqlite();
    if (!stored) {
        qCWarning(lcResource) << "group" << name << "was not stored";
        return false;
    }
    // The model follows in the same order as the data depends on each other: the group, the
    // renamed channels, then the bindings that refer to both.
    bridge->addGroup(write.group);
    for (const CHANNEL &channel : qAsConst(write.renamedChannels)) {
        bridge->modifyChannel(channel.channelId, channel);
        bridge->ModifyChanBindGrpByChannelIdToName(channel.channelId, channel.name);
    }
    for (const CHANNEL &binding : qAsConst(write.addedBindings))
        bridge->addChanBindGroup(binding);
    // One signal per save: channelChanged when channel names changed as well, otherwise the one
    // that carries just the new group.
    if (!write.renamedChannels.isEmpty())
        emit channelChanged();
    else
        emit addGroupSignal(write.group);
    return true;
}

// Writes only the difference between the group in the model and the dialog: a new name, channels
// taken out, channels put in and channels renamed. Sets changed to tell whether there was any; on
// false the model is as before.
bool GroupSetWidget::storeModified(const QString &name, bool *changed)
{
    CCommon *bridge = CCommon::Instance();
    GroupWrite write;
    bridge->getGroup(&write.group, m_groupId);
    // Set again so the write aims at the loaded group even if the lookup filled in nothing.
    write.group.groupId = m_groupId;
    if (write.group.name != name) {
        write.renamed = true;
        write.group.name = name;
    }
    QList<CHANNEL> old;
    bridge->getChannelsOfGroup(old, m_groupId);
    QList<int> ids;
    m_table->channelIds(ids);
    const QHash<int, QString> typedNames = m_table->channelNames();
    const QSet<int> wanted(ids.begin(), ids.end());
    QSet<int> had;
    // A channel may be bound more than once, yet its removal is listed once. Old bindings 5, 5, 6
    // with only 6 left in the table give a single removal of 5.
    for (const CHANNEL &binding : qAsConst(old)) {
        const bool seen = had.contains(binding.channelId);
        had.insert(binding.channelId);
        if (!seen && !wanted.contains(binding.channelId))
            write.removedChannelIds.append(binding.channelId);
    }
    int bindId = bridge->getMaxChanBindId();
    for (int channelId : qAsConst(ids)) {
        CHANNEL channel;
        if (!bridge->getChannel(&channel, channelId))
            continue;
        // New to the group: the local copy becomes the binding and takes the next binding id. The
        // model's own channel record keeps its group.
        if (!had.contains(channelId)) {
            channel.myGroup = m_groupId;
            channel.chanBindId = ++bindId;
            write.addedBindings.append(channel);
            continue;
        }
        const QString typed = typedNames.value(channelId);
        if (!typed.isEmpty() && typed != channel.name) {
            channel.name = typed;
            write.renamedChannels.append(channel);
        }
    }
    *changed = write.renamed || !write.renamedChannels.isEmpty() || !write.removedChannelIds.isEmpty()
               || !write.addedBindings.isEmpty();
    // Nothing differs, so the database isn't opened and no signal goes out; true still lets okSlot
    // close the dialog.
    if (!*changed)
        return true;
    SourceDatabase store;
    store.connectSqlite();
    const bool stored = store.writeGroup(write);
    store.disconnectSqlite();
    if (!stored) {
        qCWarning(lcResource) << "group" << m_groupId << "was not modified";
        return false;
    }
    // From here the database already holds the change, and each part is repeated in the model
    // before the signal makes listeners read it.
    if (write.renamed)
        bridge->ModifyGroupFromList(write.group.groupId, write.group);
    for (int channelId : qAsConst(write.removedChannelIds))
        bridge->removeChanBindGroup(channelId, m_groupId);
    for (const CHANNEL &binding : qAsConst(write.addedBindings))
        bridge->addChanBindGroup(binding);
    for (const CHANNEL &channel : qAsConst(write.renamedChannels)) {
        bridge->modifyChannel(channel.channelId, channel);
        bridge->ModifyChanBindGrpByChannelIdToName(channel.channelId, channel.name);
    }
    emit channelChanged();
    return true;
}

void GroupSetWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Both starting points are kept and every move is worked out from them, so rounding or
        // lost moves can't add up. Window at (100, 80), press at (150, 90), pointer now at (170,
        // 95): the window goes to (120, 85). Global positions are needed because local ones shift
        // with the moving window.
        m_pressWindowPos = pos();
        m_pressGlobalPos = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void GroupSetWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(m_pressWindowPos + event->globalPos() - m_pressGlobalPos);
    QWidget::mouseMoveEvent(event);
}

void GroupSetWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

// The white ground comes first, since it covers the whole window; the two-pixel frame, the strip
// behind the search field and the outlines go on top.
void GroupSetWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 2), QColor(7, 130, 237));
    painter.fillRect(QRect(0, height() - 2, width(), 2), Qt::lightGray);
    painter.fillRect(QRect(0, 0, 2, height()), Qt::lightGray);
    painter.fillRect(QRect(width() - 2, 0, 2, height()), Qt::lightGray);
    painter.fillRect(QRect(10, 55, 169, 37), QColor(QStringLiteral("#edf1f7")));
    painter.setPen(Qt::lightGray);
    // The outline lies just outside the control, which would otherwise cover it. The tree spans x
    // 10 to 179 and y 92 to 454, so the lines run at x 9 and 180 and at y 91 and 455.
    painter.drawRect(m_tree->geometry().adjusted(-1, -1, 0, 0));
    painter.drawRect(m_table->geometry().adjusted(-1, -1, 0, 0));
}
