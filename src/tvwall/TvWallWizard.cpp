/*
 * Collects the name, the note and the active flag around the step area and saves the wall from the
 * store's edit buffer. The step area has already written the screen count there when its Finish
 * signal arrives; onFinish checks the texts, adds the three fields and asks the store to save.
 * Only a successful save ends the edit mode and emits signalFinish, so the owner can take that
 * signal as proof that the wall is stored.
 */
#include "tvwall/TvWallWizard.h"

#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallMessage.h"
#include "tvwall/TvWallNavigationWidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TvWallWizard::TvWallWizard(QWidget *parent) : QWidget(parent)
{
    m_nameLabel = new QLabel(this);
    m_name = new QLineEdit(this);
    // At most 3 UTF-8 bytes come from one UTF-16 unit, so 64 of them need no more than 192 bytes
    // and fit the 254-byte field. The note has no such limit set, which is why its length matters
    // in onFinish.
    m_name->setMaxLength(64);
    m_name->setFixedWidth(190);
    m_active = new QCheckBox(this);
    m_noteLabel = new QLabel(this);
    m_note = new QLineEdit(this);
    m_note->setMinimumWidth(577);
    // Creates the step area as well, which reads the edit mode and buffer in its own constructor;
    // both must be ready before the wizard is built.
    m_navigation = new TvWallNavigationWidget(this);
    retranslate();

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(25, 20, 25, 20);
    top->addWidget(m_nameLabel);
    top->addWidget(m_name);
    top->addWidget(m_active);
    top->addStretch();
    top->addWidget(m_noteLabel);
    top->addWidget(m_note);
    box->addLayout(top);
    box->addWidget(m_navigation, 1);

    TvWallManage *store = TvWallManage::Instance();
    if (store->GetEditMode() == TvWallManage::ModifyMode) {
        TVWALLDATA wall;
        store->GetCurrentTvWall(wall);
        m_name->setText(wall.name());
        m_note->setText(wall.noteText());
        m_active->setChecked(store->IsCurrentActive());
    }
    connect(m_navigation, &TvWallNavigationWidget::signalCancel, this, &TvWallWizard::signalCancel);
    connect(m_navigation, &TvWallNavigationWidget::signalFinish, this, &TvWallWizard::onFinish);
}

void TvWallWizard::retranslate()
{
    m_nameLabel->setText(tr("tvwall name:"));
    m_active->setText(tr("Active"));
    m_noteLabel->setText(tr("note:"));
}

void TvWallWizard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_nameLabel)
        retranslate();
    QWidget::changeEvent(event);
}

void TvWallWizard::onFinish()
{
    if (m_name->text().isEmpty()) {
        TvWallMessage::inform(this, tr("infotmation"), tr("Name is empty!"));
        return;
    }
    // The store keeps each text in 254 bytes; a longer one is refused here
    // rather than dropped silently there.
    if (!TvWallText::fits(m_name->text()) || !TvWallText::fits(m_note->text())) {
        TvWallMessage::inform(this, tr("infotmation"), tr("The name or the note is too long!"));
        return;
    }
    TvWallManage *store = TvWallManage::Instance();
    store->SetCurrentActive(m_active->isChecked());
    // Both texts passed the same length limit above, so the store does not refuse them here.
    store->SetCurrentNameNote(m_name->text(), m_note->text());
    // On failure the edit mode, the buffer and the fields stay as they are, so the user can change
    // something and press Finish again.
    if (store->SaveCurrentTvWall() != 0)
        return;
    store->SetEditMode(TvWallManage::NoEdit);
    emit signalFinish();
}
