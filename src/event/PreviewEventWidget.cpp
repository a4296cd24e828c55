/*
 * Lays out a fixed-size event card and turns clicks on it into signals. setEventInfo stores the
 * record and derives icon, title, flag and body from it, so a language change can rebuild the
 * title later. Selection is a separate flag that paintEvent shows as a blue outline; clicks set
 * it, and it stays until clearSelected is called.
 */
#include "event/PreviewEventWidget.h"

#include "event/EventTypeTexts.h"
#include "event/LayoutLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The last rule finds the title by the object name given in the constructor, so the two strings
// must stay equal.
const char PreviewEventWidget::kStyleSheet[] =
    "PreviewEventWidget QWidget{ color:#434343; }PreviewEventWidget QPushButton{ background:transparent; }"
    "PreviewEventWidget QPushButton:hover{ color:#0785ec; }PreviewEventWidget QPushButton:pressed{ color:#0785ec; }"
    "QLabel#eventCardTitle{ color:#333333; font-size:16px; font-family:\"微软雅黑\"; }";

PreviewEventWidget::PreviewEventWidget(QWidget *parent) : FlowEventCard(parent)
{
    // Margins, gaps, the 22 pixel title row and the 110 pixel body take 5+22+5+110+5+5 = 152 of
    // the 198 pixels, which leaves 46 for the buttons.
    setFixedSize(240, 198);
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(5);
    mainLayout->setContentsMargins(5, 5, 5, 5);
    auto *topRow = new QHBoxLayout;
    topRow->setSpacing(10);
    topRow->setContentsMargins(0, 0, 0, 0);
    m_icon = new QLabel(this);
    // A fixed row, so the flag coming and going never moves the picture.
    m_icon->setFixedSize(20, 20);
    m_iconPath = QStringLiteral(":/event/event-green-small");
    m_icon->setPixmap(QPixmap(m_iconPath));
    m_title = new QLabel(this);
    m_title->setFixedHeight(22);
    // No style sheet of the card's own (a storm makes cards by the dozen): the
    // container's sheet names the title.
    m_title->setObjectName(QStringLiteral("eventCardTitle"));
    m_flag = new QLabel(this);
    m_flag->setFixedSize(16, 18);
    m_flag->setPixmap(QPixmap(QStringLiteral(":/common/gflag")));
    m_flag->hide();
    topRow->addWidget(m_icon);
    topRow->addWidget(m_title);
    topRow->addStretch();
    topRow->addWidget(m_flag);
    mainLayout->addLayout(topRow);

    m_body = new LayoutLabel(this);
    m_body->setFixedSize(220, 110);
    mainLayout->addWidget(m_body, 0, Qt::AlignHCenter);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(5);
    buttonRow->setContentsMargins(2, 0, 2, 0);
    // Addresses of the members, so one loop both creates and stores each button; the list order is
    // the order on screen.
    for (QPushButton **button : {&m_update, &m_handle, &m_mark, &m_ignore}) {
        *button = new QPushButton(this);
        (*button)->setCursor(Qt::PointingHandCursor);
        buttonRow->addWidget(*button, 0, Qt::AlignVCenter);
        // Queued: the press selects the card first, the action runs after.
        connect(*button, &QPushButton::clicked, this, &PreviewEventWidget::onClickedButtonFunction,
                Qt::QueuedConnection);
    }
    m_update->setFlat(true);
    mainLayout->addLayout(buttonRow);
    // Comes last because it writes to the title and all four buttons, which must exist by then.
    translateLanguage();
}

void PreviewEventWidget::translateLanguage()
{
    m_update->setText(tr("Update"));
    m_handle->setText(tr("Handle"));
    m_mark->setText(tr("Mark"));
    m_ignore->setText(tr("Ignore"));
    m_title->setText(titleText());
}

QString PreviewEventWidget::titleText() const
{
    return tr(EventTypeTexts::cardTitle(m_event.alarmtype));
}

bool PreviewEventWidget::flagShown() const
{
    // isHidden reports the flag's own state; isVisible would also be false while the card or its
    // container is not on screen.
    return !m_flag->isHidden();
}

void PreviewEventWidget::setEventInfo(EventDBInfo &info)
{
    m_event = info;
    m_iconPath = EventTypeTexts::cardIconBase(m_event.alarmtype) + EventTypeTexts::cardLevelSuffix(m_event.alarmlevel);
    m_icon->setPixmap(QPixmap(m_iconPath));
    m_title->setText(titleText());
    m_body->setEventInfo(m_event);
    // Zero or a negative mark hides the flag, so a card given a new record does not keep the old
    // one's flag.
    m_flag->setVisible(m_event.marked > 0);
    update();
}

void PreviewEventWidget::getEventInfo(EventDBInfo *out) const
{
    if (out)
        *out = m_event;
}

void PreviewEventWidget::refreshBody()
{
    m_body->setEventInfo(m_event);
    m_body->update();
}

void PreviewEventWidget::clearSelected()
{
    m_selected = false;
    update();
}

void PreviewEventWidget::onClickedButtonFunction()
{
    // The buttons share this slot and are told apart by sender(). In a direct call it is null, so
    // the card is selected but no action signal follows.
    QObject *button = sender();
    m_selected = true;
    // Sent before the action signal, so directly connected listeners learn of the selection first.
    emit clicked();
    update();
    if (button == m_update)
        emit improveEventLevel();
    else if (button == m_handle)
        emit gotoDealwithList();
    else if (button == m_mark)
        emit markEventFlag();
    else if (button == m_ignore)
        emit ignoreEventInfo();
}

void PreviewEventWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Other mouse buttons leave the selection alone. A click on one of the four push buttons is
    // taken by that button and reaches the card through onClickedButtonFunction instead.
    if (event->button() == Qt::LeftButton) {
        m_selected = true;
        update();
        emit clicked();
    }
    FlowEventCard::mouseReleaseEvent(event);
}

void PreviewEventWidget::paintEvent(QPaintEvent *event)
{
    FlowEventCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    // One pixel less each way keeps the outline inside the widget. With RelativeSize the 8s are
    // percentages, not pixels.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 8, 8, Qt::RelativeSize);
    if (m_selected) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::blue);
        painter.drawRoundedRect(rect().adjusted(1, 1, -2, -2), 8, 8, Qt::RelativeSize);
    }
}

void PreviewEventWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    FlowEventCard::changeEvent(event);
}
