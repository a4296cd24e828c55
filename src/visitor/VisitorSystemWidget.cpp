/*
 * Builds the visitor area as a tab bar, a page stack and a bottom bar in one column, and keeps tab
 * and page in step. A tab click restyles both buttons and emits a signal; the matching slot
 * changes the stack's index, and the stack's own change signal then refreshes the stop time of the
 * records page. The slots address the pages by fixed index, so they depend on the order in which
 * the constructor adds them.
 */
#include "visitor/VisitorSystemWidget.h"

#include "shell/BottomWidget.h"
#include "visitor/VisitorLogingQueryWidget.h"
#include "visitor/VisitorRegisterWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Both strings are whole style sheets without a selector; setting one on a button replaces the
// other completely, so nothing of the former state is left.
const char *const kSelectedTab = "background-color:white;color:#32b431;border-top-style:solid;border-top-width:2px;"
                                 "border-top-color:#32b431;";
const char *const kOtherTab = "background-color:#f1f8fb;color:#323535;border-style:hidden;border-bottom-style:solid;"
                              "border-bottom-width:1px;;border-bottom-color:lightgray;";

} // namespace

// ---- VisitorCtrlBar

VisitorCtrlBar::VisitorCtrlBar(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedHeight(35);
    resize(500, 30);
    setStyleSheet(QStringLiteral("QWidget{ background-color:white;border:none; }"));
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_registerButton = new QPushButton(tr("Access registration"));
    m_recordButton = new QPushButton(tr("Access record"));
    for (QPushButton *button : {m_registerButton, m_recordButton}) {
        button->setFixedSize(120, 35);
        button->setFont(font);
    }
    // The bar starts with registration selected and emits nothing here, so this has to agree with
    // the page the stack shows first, index 0.
    m_registerButton->setStyleSheet(QString::fromLatin1(kSelectedTab));
    m_recordButton->setStyleSheet(QString::fromLatin1(kOtherTab));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_registerButton);
    layout->addWidget(m_recordButton);
    layout->addStretch();
    connect(m_registerButton, &QPushButton::clicked, this, &VisitorCtrlBar::showRegisterInOutPage);
    connect(m_recordButton, &QPushButton::clicked, this, &VisitorCtrlBar::showRecordInOutPage);
}

// Emits on each call, also when the tab is already selected; the receiver has to put up with
// repeats.
void VisitorCtrlBar::showRegisterInOutPage()
{
    m_registerButton->setStyleSheet(QString::fromLatin1(kSelectedTab));
    m_recordButton->setStyleSheet(QString::fromLatin1(kOtherTab));
    emit showRegisterInOutPageSignal();
}

void VisitorCtrlBar::showRecordInOutPage()
{
    m_recordButton->setStyleSheet(QString::fromLatin1(kSelectedTab));
    m_registerButton->setStyleSheet(QString::fromLatin1(kOtherTab));
    emit showRecordInOutPageSignal();
}

// A plain QWidget subclass does not draw a style sheet background by itself, so the bar paints its
// own.
void VisitorCtrlBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(QColor(241, 248, 251));
    painter.setBrush(QColor(241, 248, 251));
    // A one pixel pen draws on the right and bottom edge beyond the rectangle's size, hence the
    // -1: at 500 by 35 the outline ends at x 499 and y 34, still inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::lightGray);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// ---- VisitorSystemWidget

VisitorSystemWidget::VisitorSystemWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setPanel(Panel::GreyEdge);
    // The visitor windows keep their own blue under the default skin.
    setStripColour(QColor(7, 130, 237));
    m_ctrlBar = new VisitorCtrlBar;
    m_queryPage = new VisitorLogingQueryWidget;
    m_registerPage = new VisitorRegisterWidget;
    m_pages = new QStackedWidget;
    m_pages->setContentsMargins(5, 0, 5, 0);
    // This order sets the indices used below: 0 for registration, 1 for the records.
    m_pages->addWidget(m_registerPage);
    m_pages->addWidget(m_queryPage);
    m_bottomBar = new BottomWidget;
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_ctrlBar);
    m_layout->addWidget(m_pages);
    m_layout->addWidget(m_bottomBar);
    // The first margins apply while embedded, the second while dragged out, where the top grows by
    // the title strip so that the tab bar is not covered by it.
    setPageLayout(m_layout, QMargins(5, 5, 5, 5), QMargins(5, TitleStripHeight + 5, 5, 5));
    setTitleIcon(QStringLiteral(":/toolWidget/yuan_vistor"));
    setTitleText(tr("Visitor"));
    // Connected last, so the index change from adding the first page does not reach
    // changeCurrentTimeSlot().
    initConnections();
}

void VisitorSystemWidget::initConnections()
{
    connect(m_pages, &QStackedWidget::currentChanged, this, &VisitorSystemWidget::changeCurrentTimeSlot);
    connect(m_ctrlBar, &VisitorCtrlBar::showRecordInOutPageSignal, this,
            &VisitorSystemWidget::showRecordInOutPageSlot);
    connect(m_ctrlBar, &VisitorCtrlBar::showRegisterInOutPageSignal, this,
            &VisitorSystemWidget::showRegisterInOutPageSlot);
}

void VisitorSystemWidget::showRecordInOutPageSlot()
{
    // Setting the index that is already current emits no currentChanged, so a second click on the
    // open tab leaves the stop time as it is.
    m_pages->setCurrentIndex(1);
}

void VisitorSystemWidget::showRegisterInOutPageSlot()
{
    m_pages->setCurrentIndex(0);
}

// Runs for either page, but only the records page has a stop time to bring up to date on being
// shown.
void VisitorSystemWidget::changeCurrentTimeSlot(int index)
{
    if (index == 1)
        m_queryPage->resetStopTime();
}

void VisitorSystemWidget::setWindowMode(bool windowMode)
{
    if (windowMode)
        setDragoutMode();
    else
        setEmbeddedMode();
}
