/*
 * Lets the user pick channels, write a memo, and save or cancel. Channel choices from the tree are
 * passed on unchanged as this panel's own signals. Save becomes an add or a modify request
 * depending on the mode, so the owner must set mode and plan id before the user can press it. The
 * visible texts of the memo caption and the buttons come from retranslate, which runs at
 * construction and again on a language change.
 */
#include "planview/PlanViewSetRight.h"

#include "videogrid/DeviceTree.h"
#include "widgets/Label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Shared by Save and Cancel; just the border colour differs between the normal, hover and pressed
// states, so the buttons do not shift when the mouse passes over them.
const char kButtonSheet[] = "QPushButton{border-style:solid;border-width:1px;border-color:lightgray;}"
                            "QPushButton:hover{border-style:solid;border-width:1px;border-color:lightgreen;}"
                            "QPushButton:pressed{border-style:solid;border-width:1px;border-color:blue;}";

} // namespace

PlanViewSetRight::PlanViewSetRight(QWidget *parent) : QWidget(parent)
{
    // A default width: the owner may set another after construction, as PlanViewSetWidget does
    // with 190.
    setFixedWidth(180);
    m_caption = new Label(tr("Org Tree"), this);
    m_caption->setFixedSize(100, 20);
    m_caption->setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;"
                                            "border-left-width:2px;border-left-color:#0682ec;"));
    m_tree = new DeviceTree(this);
    m_tree->setTreeType(5);
    m_tree->setStateIcons(false);
    // The two state-icon columns stay empty here: the names take the tree's
    // whole width instead of being cut short beside them.
    m_tree->setColumnHidden(1, true);
    m_tree->setColumnHidden(2, true);
    // Column 0 stretches to fill the space that the two hidden columns give up.
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_memoCaption = new QLabel(this);
    m_memo = new QTextEdit(this);
    m_memo->setFixedHeight(60);
    // Tab goes on to the next box; a memo needs no tab characters.
    m_memo->setTabChangesFocus(true);
    m_memo->setStyleSheet(
        QStringLiteral("border-style:solid;border-width:1px;border-color:lightgray;border-radius:1px;"));
    m_save = new QPushButton(this);
    m_cancel = new QPushButton(this);
    for (QPushButton *button : {m_save, m_cancel}) {
        button->setFixedSize(80, 25);
        button->setStyleSheet(QLatin1String(kButtonSheet));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(0, 5, 0, 0);
    auto *captionRow = new QHBoxLayout;
    captionRow->addWidget(m_caption);
    captionRow->addStretch();
    layout->addLayout(captionRow);
    layout->addWidget(m_tree);
    layout->addWidget(m_memoCaption);
    layout->addWidget(m_memo);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_save);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &PlanViewSetRight::saveSlot);
    // Queued, so the cancel handling, which hides and resets the editor, starts after the button
    // has finished its click.
    connect(m_cancel, &QPushButton::clicked, this, &PlanViewSetRight::cancelSlot, Qt::QueuedConnection);
    // Signal to signal: the tree's choice is re-emitted without a slot in between. The selection
    // is queued while play goes out at once.
    connect(m_tree, &DeviceTree::selectChannel, this, &PlanViewSetRight::selectChannel, Qt::QueuedConnection);
    connect(m_tree, &DeviceTree::play, this, &PlanViewSetRight::play);
    // The captions and button texts are empty until this call.
    retranslate();
}

QString PlanViewSetRight::memoText() const { return m_memo->toPlainText(); }
void PlanViewSetRight::setMemoText(const QString &text) { m_memo->setPlainText(text); }
void PlanViewSetRight::clearMemo() { m_memo->clear(); }

void PlanViewSetRight::saveSlot()
{
    // The id is sent just in modify mode; an added plan gets its number from the receiver. A mode
    // left on from an earlier edit would turn an add into a change of that plan.
    if (m_modify)
        emit modifyPlanviewSignal(m_planviewId);
    else
        emit addPlanviewSignal();
}

void PlanViewSetRight::retranslate()
{
    m_memoCaption->setText(tr("Memo"));
    m_save->setText(tr("Save"));
    m_cancel->setText(tr("Cancel"));
}

void PlanViewSetRight::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The base class still gets the event, whatever its type, so its own handling of style, font
    // or enabled changes is kept.
    QWidget::changeEvent(event);
}
