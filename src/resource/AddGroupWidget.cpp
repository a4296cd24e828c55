/*
 * Builds and paints a small frameless form with one name field and turns that name into a new
 * group. Saving checks the name, writes the group to the database, and only once the database has
 * taken it adds the group to the model behind CCommon and emits the signal that is passed on to
 * CCommon. A refused save leaves the form open with the typed text still in it. The mouse handlers
 * share the press positions, so the window can be dragged without a title bar.
 */
#include "resource/AddGroupWidget.h"

#include "core/CCommon.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

AddGroupWidget::AddGroupWidget(QWidget *parent) : QWidget(parent)
{
    setFixedSize(267, 120);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Made without a parent: it opens in the middle of the screen, not in its corner.
    WindowPlacement::centreOnFirstShow(this);
    m_label = new QLabel(tr("Group Name:"), this);
    m_label->setFixedSize(80, 20);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setFixedSize(120, 20);
    m_nameEdit->setFrame(false);
    m_nameEdit->setStyleSheet(
        QStringLiteral("border-style:solid;border-width:1px;border-color:lightgray;border-radius:1px;"));
    m_saveButton = new QPushButton(tr("Save"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    for (QPushButton *button : {m_saveButton, m_cancelButton}) {
        button->setFixedSize(80, 23);
        button->setStyleSheet(QStringLiteral("QPushButton{border:1px solid lightgray;}"
                                             "QPushButton:hover{border:1px solid lightgreen;}"
                                             "QPushButton:pressed{border:1px solid blue;}"));
    }
    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(m_label);
    first->addWidget(m_nameEdit);
    auto *second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(m_saveButton);
    second->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    // The top margin of 20 keeps the fields below the line that paintEvent draws at y = 15.
    layout->setContentsMargins(9, 20, 9, 9);
    layout->addLayout(first);
    layout->addLayout(second);
    // Queued, so the slot runs from the event loop after the button has finished handling its
    // click.
    connect(m_saveButton, &QPushButton::clicked, this, &AddGroupWidget::saveGroupNameSlot, Qt::QueuedConnection);
    connect(m_cancelButton, &QPushButton::clicked, this, &AddGroupWidget::cancelSlot, Qt::QueuedConnection);
    connect(this, &AddGroupWidget::addGroupSignal, CCommon::Instance(), &CCommon::signalAddGroup,
            Qt::QueuedConnection);
}

bool AddGroupWidget::saveGroupNameSlot()
{
    CCommon *bridge = CCommon::Instance();
    const QString name = m_nameEdit->text();
    GROUP same;
    if (bridge->getGroupByName(&same, name)) {
        YMessageBox::showMessage(this, tr("Warning"), tr("Group name already exists,please reset!"), YMessageBox::Ok);
        return false;
    }
    if (name.isEmpty()) {
        YMessageBox::showMessage(this, tr("Warning"), tr("Group name can not be empty!"), YMessageBox::Ok);
        return false;
    }
    GROUP group;
    // One above the highest id the bridge knows: with 7 as the highest, the new group gets 8.
    group.groupId = bridge->getMaxGroupId() + 1;
    group.name = name;
    group.myGroup = 0;
    m_store.connectSqlite();
    const bool stored = m_store.addGroup(group);
    // Closed before the result is looked at, so the failure path does not leave the connection
    // open.
    m_store.disconnectSqlite();
    if (!stored) {
        YMessageBox::showMessage(this, tr("Warning"), tr("The group could not be saved!"), YMessageBox::Ok);
        return false;
    }
    // Reached only when the row is stored. The local record holds its own copy of the name, so the
    // field can be cleared before the model and the signal receive the group.
    close();
    m_nameEdit->clear();
    bridge->addGroup(group);
    emit addGroupSignal(group);
    return true;
}

void AddGroupWidget::cancelSlot()
{
    m_nameEdit->clear();
    close();
}

void AddGroupWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressWindowPos = pos();
        m_pressGlobalPos = event->globalPos();
    }
}

void AddGroupWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Measured from the press, not from the previous move, so rounding or skipped events do not
    // add up. A window at (100, 50) pressed at (120, 60) goes to (130, 70) when the cursor reaches
    // (150, 80).
    if (m_dragging)
        move(m_pressWindowPos + event->globalPos() - m_pressGlobalPos);
}

void AddGroupWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void AddGroupWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, 0, width(), 2), QColor(5, 131, 236));
    painter.setPen(QColor(233, 233, 234));
    painter.drawLine(5, 15, width() - 4, 15);
    painter.setPen(QColor(170, 173, 175));
    // The borders are drawn after the white ground and the blue bar, so they cover the bar's two
    // ends. The last pixel inside is size minus one: x = 266 and y = 119 here.
    painter.drawLine(0, 0, 0, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
}
