/*
 * Builds a column of buttons from kSplits and reports the split number of the one clicked. kSplits
 * and m_buttons share their index, and both button() and the click slot rely on it to get from
 * number to button and back.
 */
#include "videogrid/WindowSplitWidget.h"

#include <QPushButton>
#include <QVBoxLayout>

// Before C++17 a static constexpr member used by reference, as the indexing here does, needs this
// definition outside the class.
constexpr std::array<int, 6> WindowSplitWidget::kSplits;

WindowSplitWidget::WindowSplitWidget(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Six buttons of 19 and five gaps of 4 take 134 of the 140 pixels.
    setFixedSize(24, 140);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < kSplits.size(); ++i) {
        auto *button = new QPushButton(this);
        button->setFixedSize(24, 19);
        // Split 9 gives ":/realCtrlBar/spt9", to which the style sheet adds "-normal" or "-hover".
        const QString name = QStringLiteral(":/realCtrlBar/spt%1").arg(kSplits[i]);
        button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;"
                                             "border-image:url(%1-normal);}"
                                             "QPushButton:hover,QPushButton:pressed{border-image:url(%1-hover);}")
                                  .arg(name));
        button->setToolTip(tr("%1cut").arg(kSplits[i]));
        button->setAccessibleName(button->toolTip());
        layout->addWidget(button);
        m_buttons[i] = button;
        // Reported once the click has returned to the event loop.
        connect(button, &QPushButton::clicked, this, &WindowSplitWidget::onSlotButtonClicked, Qt::QueuedConnection);
    }
}

WindowSplitWidget::~WindowSplitWidget() = default;

// A number outside kSplits, such as 12, gives nullptr.
QPushButton *WindowSplitWidget::button(int split) const
{
    for (size_t i = 0; i < kSplits.size(); ++i)
        if (kSplits[i] == split)
            return m_buttons[i];
    return nullptr;
}

void WindowSplitWidget::onSlotButtonClicked()
{
    // sender() is null when the slot is called directly and not through a signal; nothing is
    // reported then.
    QObject *from = sender();
    if (!from)
        return;
    int split = 1;
    for (size_t i = 0; i < kSplits.size(); ++i)
        if (m_buttons[i] == from)
            split = kSplits[i];
    emit signalSplitWnd(split);
}
