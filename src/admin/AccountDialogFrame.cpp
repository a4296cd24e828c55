/*
 * Builds the form shared by the account dialogs and gives a window without a system frame its
 * border, its dragging and its starting focus. A derived dialog first calls buildForm, which
 * creates the widgets; until then their pointers are null, so translating, filling or clearing the
 * form has to come later. Showing a record sets the add or modify mode, and the show event then
 * picks the field that receives the keyboard.
 */
#include "admin/AccountDialogFrame.h"

#include "admin/NameCharacterValidator.h"
#include "admin/OrgnizationTree.h"
#include "admin/PermissionTree.h"
#include "widgets/YMessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

AccountDialogFrame::AccountDialogFrame(QWidget *parent) : QDialog(parent)
{
    // Without a system frame there is no title bar, so the mouse handlers below move the dialog.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    // Qt no longer fills the background with this attribute; paintEvent does it.
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    setFixedSize(535, 412);
    setStyleSheet(QStringLiteral(
        "QDialog{background:#ffffff;}"
        "QWidget{color:#343434;font-size:12px;font-family:\"微软雅黑\";}"
        "QLineEdit,QComboBox{min-height:24px;border:1px solid #c9c8cd;background:#ffffff;}"
        "QTreeWidget{border:1px solid #c9c8cd;}"
        "QPushButton{min-width:72px;min-height:24px;border:1px solid #c9c8cd;background:#ffffff;}"
        "QPushButton:hover,QPushButton:pressed{border:1px solid #32b332;color:#333333;}"
        "QCheckBox::indicator:unchecked{image:url(:/common/checkbox);}"
        "QCheckBox::indicator:checked{image:url(:/common/checkbox_checked);}"));
}

void AccountDialogFrame::buildForm(const QString &kind, int extraRows, int nameColumns,
                                   const std::function<void()> &makeExtras)
{
    // The edits take kind as it is and the buttons take it capitalised: "role" gives roleNameEdit
    // but saveRoleButton.
    const QString Kind = kind.left(1).toUpper() + kind.mid(1);
    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(10);
    outer->setContentsMargins(10, 5, 10, 5);
    m_grid = new QGridLayout;
    m_grid->setSpacing(10);
    m_grid->setContentsMargins(20, 20, 20, 20);
    outer->addLayout(m_grid);

    m_nameLabel = new QLabel(this);
    m_rightLabel = new QLabel(this);
    m_markLabel = new QLabel(this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(kind + QStringLiteral("NameEdit"));
    m_nameEdit->setMaxLength(32);
    m_nameValidator = new NameCharacterValidator(m_nameEdit);
    m_nameEdit->setValidator(m_nameValidator);
    // The notice comes after the refused keystroke, not inside it.
    connect(m_nameValidator, &NameCharacterValidator::characterRefused, this,
            [this] { showNotice(tr("Can't contains special characters!")); }, Qt::QueuedConnection);
    // The grid and the name edit exist by now, so the callback can place its widgets through
    // formGrid() in rows 1 to extraRows.
    if (makeExtras)
        makeExtras();
    m_menuTree = new PermissionTree(this);
    m_channelTree = new OrgnizationTree(this);
    m_markEdit = new QLineEdit(this);
    m_markEdit->setObjectName(kind + QStringLiteral("MarkEdit"));
    m_markEdit->setMaxLength(64);
    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("save%1Button").arg(Kind));
    m_cancelButton = new QPushButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cancel%1Button").arg(Kind));

    m_grid->addWidget(m_nameLabel, 0, 0, Qt::AlignTop);
    m_grid->addWidget(m_nameEdit, 0, 1, 1, nameColumns);
    // With extraRows 2, the dialog owns rows 1 and 2, the rights trees take row 3, the remark row
    // 4 and the buttons row 5.
    const int rights = 1 + extraRows;
    m_grid->addWidget(m_rightLabel, rights, 0, Qt::AlignTop);
    m_grid->addWidget(m_menuTree, rights, 1);
    m_grid->addWidget(m_channelTree, rights, 2);
    m_grid->addWidget(m_markLabel, rights + 1, 0, Qt::AlignTop);
    m_grid->addWidget(m_markEdit, rights + 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    m_grid->addLayout(buttons, rights + 2, 0, 1, 3);
}

void AccountDialogFrame::translateForm(const QString &nameLabel)
{
    setMessageTitle(tr("Notice Message"));
    m_nameLabel->setText(nameLabel);
    m_rightLabel->setText(tr("UserRight:"));
    m_markLabel->setText(tr("Mark:"));
    m_saveButton->setText(tr("Save"));
    m_cancelButton->setText(tr("Cancel"));
    m_menuTree->translateLanguage();
}

void AccountDialogFrame::showRecord(int id, const char *name, const char *mark)
{
    // The trees are only emptied here, so the rights of an existing record have to be filled in
    // after this call.
    m_channelTree->clearTree();
    m_menuTree->deselectAll();
    // An id of 0 or below means a new record.
    m_mode = id > 0 ? ModifyMode : AddMode;
    {
        // A stored name is shown as it is, without a notice.
        const QSignalBlocker blocker(m_nameEdit);
        // A blocked signal posts no queued call, so no notice turns up after the block ends
        // either.
        const QSignalBlocker validatorBlocker(m_nameValidator);
        // Setting the text runs the validator, so the known text has to be in place first.
        m_nameValidator->setKnownText(QString::fromUtf8(name));
        m_nameEdit->setText(QString::fromUtf8(name));
    }
    m_markEdit->setText(QString::fromUtf8(mark));
}

void AccountDialogFrame::clearForm()
{
    // The menu ticks and the mode stay as they are; the next showRecord sets both anew.
    m_channelTree->clearChecks();
    m_nameValidator->setKnownText(QString());
    m_nameEdit->clear();
    m_markEdit->clear();
}

void AccountDialogFrame::showNotice(const QString &text)
{
    YMessageBox::showMessage(this, m_messageTitle, text, YMessageBox::Ok);
}

void AccountDialogFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the focus then stays where it was.
    if (event->spontaneous())
        return;
    // One dialog serves every opening and would reopen on the button that
    // closed it last. The name is greyed on the logged-in user's own form:
    // the next field down takes the keyboard then.
    QWidget *field = m_nameEdit;
    // The focus chain is a ring through the dialog itself, so reaching the dialog again means that
    // no field qualifies.
    while (field != this && !(field->isEnabled() && field->isVisibleTo(this) && (field->focusPolicy() & Qt::TabFocus)))
        field = field->nextInFocusChain();
    if (field != this)
        field->setFocus(Qt::OtherFocusReason);
}

void AccountDialogFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.save();
    painter.setPen(QColor(QStringLiteral("#c9c8cd")));
    // drawRect covers one pixel more than the given size. At a width of 535 the right edge is
    // drawn at x 534, just inside the dialog.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.restore();
    // Painted last, so the strip covers the top line of the frame.
    painter.fillRect(QRect(0, 0, width(), 5), QColor(QStringLiteral("#5555dd")));
}

void AccountDialogFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // Kept in dialog coordinates, so that subtracting it from the global position gives the
        // new top left corner. A press at (30, 10) and a cursor at (530, 310) put the dialog at
        // (500, 300).
        m_pressPosition = event->pos();
    }
    QDialog::mousePressEvent(event);
}

void AccountDialogFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        move(event->globalPos() - m_pressPosition);
    QDialog::mouseMoveEvent(event);
}

void AccountDialogFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QDialog::mouseReleaseEvent(event);
}
