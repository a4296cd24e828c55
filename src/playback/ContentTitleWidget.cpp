/*
 * Keeps the open or closed state in the text of the toggle button, with no separate flag.
 * setExpanded writes that text and isExpanded compares it, so the two agree only while nothing
 * else sets the button's text. Button clicks and strip releases meet in toggleButtonClicked, which
 * flips the state and then emits the matching signal.
 */
#include "playback/ContentTitleWidget.h"

#include "widgets/PushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// The button's text is the state: ">" expanded, "<" collapsed.
const QString kExpanded = QStringLiteral(">");
const QString kCollapsed = QStringLiteral("<");
} // namespace

ContentTitleWidget::ContentTitleWidget(QWidget *parent)
    : QWidget(parent), m_title(new QLabel(QStringLiteral("org"))), m_button(new PushButton)
{
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *strip = new QWidget;
    strip->setFixedHeight(26);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setStyleSheet(QStringLiteral("QWidget{ background:#d8e9f8; }"));
    auto *row = new QHBoxLayout(strip);
    row->setSpacing(0);
    row->setContentsMargins(10, 0, 10, 0);
    m_title->setStyleSheet(QStringLiteral("QLabel{color:#50585b;background:transparent;}"));
    row->addWidget(m_title, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(m_button, 0, Qt::AlignRight | Qt::AlignVCenter);
    outer->addWidget(strip);
    setExpanded(true);
    // Queued, so the flip and the owner's reaction run from the event loop, after the button has
    // finished handling its click.
    connect(m_button, &QPushButton::clicked, this, &ContentTitleWidget::toggleButtonClicked, Qt::QueuedConnection);
}

void ContentTitleWidget::setTitle(const QString &text)
{
    m_title->setText(text);
}

void ContentTitleWidget::setExpanded(bool expanded)
{
    m_button->setText(expanded ? kExpanded : kCollapsed);
    m_button->setImageName(expanded ? QStringLiteral(":/iconButton/icon-up") : QStringLiteral(":/iconButton/icon-down"));
    // The accessible name tells what a click would do, not the current state: an expanded strip
    // reads "Collapse".
    m_button->setAccessibleName(expanded ? tr("Collapse") : tr("Expand"));
}

bool ContentTitleWidget::isExpanded() const
{
    return m_button->text() == kExpanded;
}

void ContentTitleWidget::toggleButtonClicked()
{
    if (isExpanded()) {
        // The look changes before the signal goes out, so a slot that asks isExpanded already gets
        // the new state.
        setExpanded(false);
        emit CollapseContent();
    } else {
        setExpanded(true);
        emit ExpandContent();
    }
}

void ContentTitleWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        toggleButtonClicked();
    QWidget::mouseReleaseEvent(event);
}
