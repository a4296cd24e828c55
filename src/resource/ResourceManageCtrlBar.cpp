/*
 * Builds a row of three tab buttons and keeps one of them marked as chosen. A click runs the slot
 * of its tab, which restyles the buttons through choose() and then emits the matching signal;
 * switching pages is left to whoever listens. The bar knows nothing of the pages, so enabling or
 * disabling a tab is done from outside through button().
 */
#include "resource/ResourceManageCtrlBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
const char *const kChosen = "QPushButton{background-color:white;color:#32b431;border-top-style:solid;"
                            "border-top-width:2px;border-top-color:#32b431;}";
// A page whose subsystem has not registered it yet reads as unavailable.
const char *const kPlain = "QPushButton{background-color:#f1f8fb;color:#323535;border-style:hidden}"
                           "QPushButton:disabled{color:#a8adb0;}";
} // namespace

ResourceManageCtrlBar::ResourceManageCtrlBar(QWidget *parent) : QWidget(parent)
{
    resize(500, 30);
    setFixedHeight(30);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    font.setWeight(75);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const char *names[3] = {"deviceTab", "groupTab", "tvWallTab"};
    // The loop index doubles as the Tab value, so the names must stay in enum order: index 2 gets
    // "tvWallTab" and is later reached as m_buttons[TvWallTab].
    for (int tab = 0; tab < 3; ++tab) {
        m_buttons[tab] = new QPushButton(this);
        m_buttons[tab]->setObjectName(QLatin1String(names[tab]));
        m_buttons[tab]->setFont(font);
        m_buttons[tab]->setFixedSize(120, 32);
        layout->addWidget(m_buttons[tab]);
    }
    layout->addStretch();
    retranslateUi();
    choose(DeviceTab);
    connect(m_buttons[DeviceTab], &QPushButton::clicked, this, &ResourceManageCtrlBar::deviceManageSlot);
    connect(m_buttons[GroupTab], &QPushButton::clicked, this, &ResourceManageCtrlBar::groupManageSlot);
    connect(m_buttons[TvWallTab], &QPushButton::clicked, this, &ResourceManageCtrlBar::televisionWallSlot);
}

void ResourceManageCtrlBar::retranslateUi()
{
    m_buttons[DeviceTab]->setText(tr("Device Manage"));
    m_buttons[GroupTab]->setText(tr("Group Manage"));
    m_buttons[TvWallTab]->setText(tr("TV Wall"));
}

void ResourceManageCtrlBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Rewrites the style of all three buttons, so the old mark goes without asking which tab had it.
// No signal is emitted, which lets the constructor use it for the starting tab.
void ResourceManageCtrlBar::choose(Tab tab)
{
    m_chosen = tab;
    for (int other = 0; other < 3; ++other)
        m_buttons[other]->setStyleSheet(QLatin1String(other == tab ? kChosen : kPlain));
}

// The mark moves before the signal goes out, so a directly connected listener already reads the
// new tab from chosen(). The other two slots keep the same order.
void ResourceManageCtrlBar::deviceManageSlot()
{
    choose(DeviceTab);
    emit deviceManageClicked();
}

void ResourceManageCtrlBar::groupManageSlot()
{
    choose(GroupTab);
    emit groupManageClicked();
}

void ResourceManageCtrlBar::televisionWallSlot()
{
    choose(TvWallTab);
    emit televisionWallClicked();
}
