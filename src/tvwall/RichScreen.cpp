/*
 * Runs a wall as 64 screens created once, of which a split shows the first m_screenCount. The
 * bar's signals arrive here, and m_showMode decides whether a split or clear acts on the wall's
 * layout and bindings (0) or on the windows inside the screens (1). Loading a wall takes its size
 * and bindings from TvWallManage and hands each binding to its SmallScreen, which then deals with
 * the decoder itself. The selected screen, counted from 1, is shared by mouse presses, the painted
 * frame and the bar's actions.
 */
#include "tvwall/RichScreen.h"

#include "core/CCommon.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/PoorCtrBar.h"
#include "tvwall/Screen.h"
#include "tvwall/SmallScreen.h"
#include "tvwall/SplitLayout.h"
#include "tvwall/TvWallManage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

RichScreen::RichScreen(QWidget *parent) : QWidget(parent)
{
    // The connections below need m_bar, which setUi creates.
    setUi();
    connect(m_bar, &PoorCtrBar::signalSend, this, &RichScreen::stopSelectedWindow);
    connect(m_bar, &PoorCtrBar::signalSplitNum, this, &RichScreen::onSplitNum);
    connect(m_bar, &PoorCtrBar::signalClear, this, &RichScreen::clearScreens);
    connect(m_bar, &PoorCtrBar::signalBack, this, &RichScreen::signalBack);
    connect(m_bar, &PoorCtrBar::signalChangeTvwall, this, &RichScreen::loadTvWall);
    connect(TvWallManage::Instance(), &TvWallManage::signalDeleteDevice, this, &RichScreen::onDecoderDeleted);
}

void RichScreen::setUi()
{
    for (int i = 0; i < kScreens; ++i) {
        auto *screen = new SmallScreen(this);
        // Numbers start at 1 and are what a binding's screen field is compared with, so number n
        // sits at index n - 1.
        screen->number = i + 1;
        screen->hide();
        m_screens.append(screen);
    }
    m_screens.first()->show();

    m_box = new QVBoxLayout(this);
    m_box->setSpacing(0);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setSpacing(1);
    m_grid->setContentsMargins(1, 1, 1, 1);
    m_box->addLayout(m_grid);
    m_grid->addWidget(m_screens.first(), 0, 0);

    m_bar = new PoorCtrBar(this);
    m_bar->initUi();
    m_bar->initConnections();
    m_bar->refreshTvWallList();
    m_bar->setFixedHeight(44);
    m_box->addWidget(m_bar);
    updateSelectRect(m_selected);
}

void RichScreen::setShowMode(int mode)
{
    m_showMode = mode;
    // The screens learn the mode before a wall is loaded, because requestDecoderInfo asks a
    // decoder for its state only on an operating screen.
    for (SmallScreen *screen : qAsConst(m_screens))
        screen->setOperating(mode == 1);
    if (mode != 1)
        return;
    // Refilling the selector emits nothing, so the wall of its first entry has to be loaded
    // explicitly.
    loadTvWall(m_bar->wallIdAt(0));
    for (int count : {6, 8, 64})
        m_bar->splitButton(count)->hide();
}

void RichScreen::splitScreen(int num)
{
    const int count = SplitLayout::wallCount(num);
    // The same layout again (each wall reload) keeps the screens where they are.
    if (count == 0 || count == m_screenCount)
        return;
    m_screenCount = count;
    // Hiding all of them first covers a shrinking wall: from 16 to 4, screens 5 to 16 stay hidden.
    for (SmallScreen *screen : qAsConst(m_screens))
        screen->hide();
    const QVector<SplitLayout::Cell> cells = SplitLayout::cells(count);
    for (int i = 0; i < count; ++i) {
        SmallScreen *screen = m_screens[i];
        // Removing the screen drops its former cell and span; for one not yet in the grid the call
        // does nothing.
        m_grid->removeWidget(screen);
        const SplitLayout::Cell &cell = cells[i];
        m_grid->addWidget(screen, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        screen->show();
    }
    update();
}

void RichScreen::refreshTvWallList()
{
    m_bar->refreshTvWallList();
}

void RichScreen::loadTvWall(int tvId)
{
    // The screens are reset; nothing is posted for a screen without a decoder.
    for (SmallScreen *screen : qAsConst(m_screens)) {
        screen->unbindDecoder();
        screen->clearWindows(false);
    }
    TvWallManage *store = TvWallManage::Instance();
    // An id without a record, such as 0 from the placeholder entry, must not leave the previous
    // wall's data behind.
    if (!store->GetTvWallById(tvId, m_currentWall))
        m_currentWall = TVWALLDATA();
    splitScreen(m_currentWall.tvsize);
    QList<DECODINGDATA> bindings;
    store->GetTvWallDecodings(m_currentWall.ID, bindings);
    for (const DECODINGDATA &binding : qAsConst(bindings)) {
        for (SmallScreen *screen : qAsConst(m_screens)) {
            // A binding finds its screen by number; one that names no existing screen is passed
            // over.
            if (screen->number == binding.screen)
                screen->requestDecoderInfo(binding);
        }
    }
}

// The mode is not stored and m_showMode is left alone. The split and clear buttons stay in the
// bar.
void RichScreen::setWizardMode(int mode)
{
    if (mode != 1)
        return;
    m_bar->selector()->hide();
    m_bar->sendButton()->hide();
    m_bar->backButton()->hide();
}

void RichScreen::setCtrlBarVisible(bool visible)
{
    m_bar->setVisible(visible);
}

void RichScreen::setScreenText(int screen, const QString &text)
{
    if (SmallScreen *target = this->screen(screen))
        target->setLabelText(text);
}

void RichScreen::showEditBindings(const QList<DECODINGDATA> &bindings)
{
    for (SmallScreen *screen : qAsConst(m_screens)) {
        // With two bindings for the same screen the first in the list wins.
        const auto bound = std::find_if(bindings.begin(), bindings.end(), [screen](const DECODINGDATA &binding) {
            return binding.screen == screen->number;
        });
        if (bound == bindings.end()) {
            screen->unbindDecoder();
            continue;
        }
        screen->setBinding(*bound);
        screen->setLabelText(CCommon::Instance()->getDeviceName(bound->deviceid));
    }
}

void RichScreen::clearScreens()
{
    // In operation mode the windows are emptied and the decoders told to stop, but the bindings
    // stay. In binding mode the bindings go, both on the screens and in the store's edit buffer,
    // which have to agree. Any other mode changes nothing.
    if (m_showMode == 1) {
        for (SmallScreen *screen : qAsConst(m_screens))
            screen->clearWindows(true);
    } else if (m_showMode == 0) {
        for (SmallScreen *screen : qAsConst(m_screens))
            screen->unbindDecoder();
        TvWallManage::Instance()->ClearCurrentDecodings();
    }
}

void RichScreen::stopSelectedWindow()
{
    SmallScreen *screen = this->screen(m_selected);
    if (!screen)
        return;
    // The selection counts from 1 and the decoder's windows from 0: window 5 is index 4.
    const int windowIndex = screen->decoderScreen()->selectedWindow() - 1;
    const LogicBuffer block = DecoderBlocks::emptyWindow(windowIndex);
    if (!block.isNull())
        screen->decoderScreen()->setWindowInfo(static_cast<const char *>(block.data()));
    // The picture is emptied in either mode, but the stop command needs an operating screen with a
    // bound decoder; -1 means none.
    if (screen->isOperating() && screen->binding().deviceid != -1)
        CCommon::Instance()->decodeStopPlay(1, windowIndex, screen->binding().deviceid);
}

void RichScreen::onDecoderDeleted(int deviceId)
{
    for (SmallScreen *screen : qAsConst(m_screens)) {
        if (screen->binding().deviceid != deviceId)
            continue;
        screen->unbindDecoder();
        // False, because there is no device left to send a stop command to.
        screen->clearWindows(false);
    }
}

void RichScreen::onSplitNum(int num)
{
    if (m_showMode == 0) {
        splitScreen(num);
    } else if (m_showMode == 1) {
        // In operation mode the same buttons split the selected screen's picture, not the wall.
        if (SmallScreen *screen = this->screen(m_selected))
            screen->showWindows(num);
    }
}

void RichScreen::updateSelectRect(int screen)
{
    // The selection outlives a smaller split: with screen 9 selected and 4 shown there is no
    // frame, until a larger split shows it again.
    if (screen > m_screenCount || screen < 1) {
        m_selectRect = QRect();
        return;
    }
    const QRect geometry = m_screens[screen - 1]->geometry();
    // The frame belongs in the one-pixel gap around the screen. drawRect paints one pixel past a
    // rectangle's width, so a screen from x 1 to 99 gives a rectangle of width 100 at 0, with
    // lines at 0 and 100.
    m_selectRect = QRect(QPoint(geometry.left() - 1, geometry.top() - 1), geometry.bottomRight());
}

void RichScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Presses inside a decoder picture get here too, since Screen ends its handler in the
        // QWidget one, which ignores the event and so passes it to the parent.
        for (int i = 0; i < m_screens.size(); ++i) {
            if (m_screens[i]->geometry().contains(event->pos())) {
                m_selected = qint8(i + 1);
                updateSelectRect(m_selected);
                update();
                break;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void RichScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(107, 107, 107));
    if (m_bar->isVisible())
        painter.fillRect(QRect(0, height() - m_bar->height(), m_bar->width(), m_bar->height()), QColor(67, 67, 67));
    // The frame is worked out again at every paint, because a resize or a new split moves the
    // screens without a press.
    updateSelectRect(m_selected);
    if (m_selectRect.isNull())
        return;
    painter.setPen(QColor(38, 196, 234));
    painter.drawRect(m_selectRect);
}
