/*
 * Shows one wall as a tile, or the tile that starts adding a wall, and turns clicks into calls on
 * the shared TvWallManage store. Modify and add both prepare the store's mode and edit buffer
 * first and then emit the same signal, so the receiver finds the store ready. Delete and enable
 * write to the store at once, and the tile follows only what the store accepted. A tvsize of -1 is
 * what makes the mouse and key handlers react.
 */
#include "tvwall/SplitViewWidget.h"

#include "planview/PlanViewIconWidget.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallMessage.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

SplitViewWidget::SplitViewWidget(QWidget *parent) : QWidget(parent)
{
    setFixedSize(160, 165);
    m_name = new QLabel(this);
    m_name->setFixedSize(80, 25);
    m_picture = new PlanViewIconWidget(this, tvsize);
    m_picture->setFixedSize(142, 97);
    m_enable = new QCheckBox(this);
    m_enable->setFixedSize(80, 25);
    m_enable->setStyleSheet(
        QStringLiteral("QCheckBox::indicator{width: 14px;height:14px;}"
                       "QCheckBox::indicator:unchecked{image: url(:/common/checkbox);}"
                       "QCheckBox::indicator:checked{image: url(:/common/checkbox_checked);}"));
    m_modify = new QPushButton(this);
    m_modify->setFixedSize(21, 14);
    m_modify->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;border-right:1px solid lightgray;border-top-left-radius:7px;"
        "border-bottom-left-radius:7px;image:url(:/planConfig/modify);}"
        "QPushButton:hover{image:url(:/planConfig/modify_hover);}"));
    m_delete = new QPushButton(this);
    m_delete->setFixedSize(21, 14);
    m_delete->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;border-left:1px solid lightgray;border-top-right-radius:7px;"
        "border-bottom-right-radius:7px;image:url(:/planConfig/del);}"
        "QPushButton:hover{image:url(:/planConfig/del_hover);}"));

    m_box = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_name);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_enable);
    bottom->addStretch();
    bottom->addWidget(m_modify);
    bottom->addWidget(m_delete);
    m_box->addLayout(top);
    m_box->addWidget(m_picture);
    m_box->addLayout(bottom);

    connect(m_delete, &QPushButton::clicked, this, &SplitViewWidget::onDelete);
    connect(m_modify, &QPushButton::clicked, this, &SplitViewWidget::onModify);
    // clicked, unlike toggled, is not emitted by setChecked(), so filling the tile or putting the
    // box back does not write to the store.
    connect(m_enable, &QCheckBox::clicked, this, &SplitViewWidget::onEnable);
    retranslate();
}

void SplitViewWidget::retranslate()
{
    m_modify->setToolTip(tr("Modify"));
    m_modify->setAccessibleName(tr("Modify"));
    m_delete->setToolTip(tr("Delete"));
    m_delete->setAccessibleName(tr("Delete"));
}

void SplitViewWidget::setAddTile()
{
    tvsize = -1;
    // The add tile has no visible button, so it takes the focus itself to be usable from the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Add TvWall"));
    m_picture->setWndNum(-1);
    m_name->hide();
    m_enable->hide();
    m_modify->hide();
    m_delete->hide();
    m_box->setSpacing(0);
}

void SplitViewWidget::setWall(int id, const QString &name, int screens, int active)
{
    m_name->setText(name);
    m_name->setToolTip(name);
    tvsize = screens;
    m_picture->setWndNum(screens);
    // Comes after the labels and picture are filled, since setAddTile() hides what this tile does
    // not need.
    if (screens == -1)
        setAddTile();
    wallId = id;
    m_active = active;
    m_enable->setChecked(active == 1);
    showEnableText();
}

void SplitViewWidget::showEnableText()
{
    // The text names the present state, not what a click would do. A value other than 0 or 1, such
    // as the initial -1, gives an empty text.
    if (m_active == 0)
        m_enable->setText(tr("disable"));
    else if (m_active == 1)
        m_enable->setText(tr("enable"));
    else
        m_enable->setText(QString());
}

void SplitViewWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The enable text depends on m_active, so it is renewed apart from the fixed texts in
        // retranslate().
        showEnableText();
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SplitViewWidget::mousePressEvent(QMouseEvent *event)
{
    if (tvsize == -1 && event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void SplitViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release, and only after a left press on this same tile, so a release without that
    // press starts nothing.
    if (tvsize == -1 && event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        startAdding();
    }
    QWidget::mouseReleaseEvent(event);
}

void SplitViewWidget::keyPressEvent(QKeyEvent *event)
{
    const bool activate = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                          || event->key() == Qt::Key_Enter;
    if (tvsize == -1 && activate) {
        startAdding();
        // Returns without the base class, which would ignore the key and let it travel on to the
        // parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

void SplitViewWidget::startAdding()
{
    // The bindings left from an earlier edit are dropped and the mode is set before the signal,
    // because the signal carries nothing and its receivers can run at once.
    TvWallManage *store = TvWallManage::Instance();
    store->ClearCurrentDecodings();
    store->SetEditMode(TvWallManage::AddMode);
    emit signalclicked();
}

void SplitViewWidget::onModify()
{
    TvWallManage *store = TvWallManage::Instance();
    store->SetEditMode(TvWallManage::ModifyMode);
    // Fills the edit buffer from the stored wall; it must be done before the signal, which is the
    // same one the add tile sends.
    store->LoadTvWallForModify(wallId);
    emit signalclicked();
}

void SplitViewWidget::onDelete()
{
    // Only an explicit Yes deletes: a dismissed box keeps the wall.
    if (!TvWallMessage::askYes(this, tr("Information"), tr("Delete the TvWall?")))
        return;
    // A failed delete keeps the tile; the store has said why.
    if (!TvWallManage::Instance()->DeleteTvWall(wallId))
        return;
    // Sent only after the store has dropped the wall; the tile does not remove itself.
    emit signalDel();
}

void SplitViewWidget::onEnable(bool checked)
{
    // The new state is shown before the store is asked, and taken back below if the write fails.
    m_active = checked ? 1 : 0;
    showEnableText();
    if (!TvWallManage::Instance()->SetTvWallActive(checked, wallId)) {
        // The file kept the old state: so does the box.
        m_active = checked ? 0 : 1;
        m_enable->setChecked(!checked);
        showEnableText();
    }
}
