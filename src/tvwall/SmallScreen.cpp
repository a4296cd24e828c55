/*
 * Handles one screen of a wall: a label until the decoder's windows are known, then the Screen
 * picture. Content arrives in two ways: requestDecoderInfo asks the decoder and onDeviceNotice
 * lays out and fills the windows from its answers, or a drop brings a decoder, a channel or a view
 * plan. m_binding names the decoder, with device id -1 for none, and commands that change the
 * decoder go out only when the screen is operating and bound. m_busy holds off drops from the
 * request until the last window has answered or the timer has run out.
 */
#include "tvwall/SmallScreen.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/TreeItemKey.h"
#include "tvwall/DecoderBlocks.h"
#include "tvwall/Screen.h"
#include "tvwall/TvWallLogging.h"
#include "tvwall/TvWallManage.h"
#include "tvwall/TvWallMessage.h"

#include "Vellix.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const char *const kDragText = "Drag-text";
const char *const kDecodeText = "Decode-text";
// Only dragEnterEvent looks at this format; dropEvent knows a view plan by its text.
const char *const kPlanViewText = "PlanView-text";

DecoderBlocks::Source sourceOf(const DEVICE &device, int waynum, bool planView)
{
    DecoderBlocks::Source source;
    // Way numbers start at 1 and the block's channels at 0, so way 1 becomes channel 0.
    source.channel = waynum - 1;
    source.address = device.ip.toLocal8Bit();
    source.port = device.port;
    // A single channel sends its credentials in Latin-1, a view plan in the local code.
    source.user = planView ? device.user.toLocal8Bit() : device.user.toLatin1();
    source.password = planView ? device.passwd.toLocal8Bit() : device.passwd.toLatin1();
    return source;
}

} // namespace

SmallScreen::SmallScreen(QWidget *parent) : QWidget(parent)
{
    m_box = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setStyleSheet(QStringLiteral("color:rgb(180,178,179);"));
    m_label->setAlignment(Qt::AlignCenter);
    m_box->addWidget(m_label);
    // The picture exists from the start but is not in the layout; showWindows swaps it for the
    // label when there are windows to show.
    m_screen = new Screen(this);
    m_screen->hide();
    showLabel(Label::Unbound);

    m_infoTimer.setSingleShot(true);
    connect(&m_infoTimer, &QTimer::timeout, this, &SmallScreen::onInfoTimeout);
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &SmallScreen::onDeviceNotice);
    setAcceptDrops(true);
}

QString SmallScreen::labelText() const
{
    return m_label->text();
}

// The kind of label is kept along with the words, so changeEvent can set the same label again in a
// new language. The own text is stored only for Label::Own.
void SmallScreen::showLabel(Label label, const QString &own)
{
    m_labelKind = label;
    if (label == Label::Own)
        m_ownLabel = own;
    switch (label) {
    case Label::Unbound:
        m_label->setText(tr("Unbound Decoder"));
        break;
    case Label::Fetching:
        m_label->setText(tr("Geting information"));
        break;
    case Label::Timeout:
        m_label->setText(tr("timeout"));
        break;
    case Label::Own:
        m_label->setText(m_ownLabel);
        break;
    }
}

void SmallScreen::setLabelText(const QString &text)
{
    showLabel(Label::Own, text);
    update();
}

void SmallScreen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showLabel(m_labelKind, m_ownLabel);
    QWidget::changeEvent(event);
}

void SmallScreen::requestDecoderInfo(const DECODINGDATA &binding)
{
    // The binding is kept even when the screen is not operating; only the request to the decoder
    // is left out.
    m_binding = binding;
    if (!m_operating)
        return;
    showLabel(Label::Fetching);
    m_busy = true;
    // With 0 expected, a window block that arrives before the window count cannot end the request,
    // since the received count is at least 1 by then.
    m_expected = 0;
    m_received = 0;
    // Starting a running timer begins its interval anew, so a repeated request gets the full time.
    m_infoTimer.start(kInfoTimeoutMs);
    CCommon::Instance()->getDecoderInfo(1, 0, m_binding.deviceid);
}

void SmallScreen::endRequest()
{
    m_infoTimer.stop();
    m_busy = false;
    m_expected = 0;
    m_received = 0;
}

void SmallScreen::onDeviceNotice(void *pointer)
{
    auto *notice = static_cast<DEVICENOTICE *>(pointer);
    if (!notice || !m_operating || m_binding.deviceid == -1)
        return;
    // Every screen sees every notice: compare without building a text.
    bool isNumber = false;
    // The number is compared first because that is cheap, and the text is built only on a match.
    // It rejects ids such as "007", which would also read as 7.
    if (notice->deviceId.toInt(&isNumber) != m_binding.deviceid || !isNumber
        || notice->deviceId != QString::number(m_binding.deviceid))
        return;
    // After a successful login the decoder is asked again and the count starts over.
    if (notice->type == CMD_LOGIN && notice->result == 1) {
        m_expected = 0;
        m_received = 0;
        CCommon::Instance()->getDecoderInfo(1, 0, m_binding.deviceid);
    } else if (notice->type == CMD_DECODER_INFO && notice->channel == 3) {
        // Without a usable window count nothing is asked for, and a pending request is left to the
        // timer.
        if (notice->value2 < 1)
            return;
        showWindows(notice->value2);
        // One configuration is requested per window and each answer is counted: for 4 windows,
        // indexes 0 to 3 are asked for and the fourth answer ends the request.
        m_expected = notice->value2;
        m_received = 0;
        for (int i = 0; i < notice->value2; ++i)
            CCommon::Instance()->getDecoderConfig(1, i, m_binding.deviceid);
    } else if (notice->type == CMD_DECODER_INFO && notice->channel == 4) {
        ++m_received;
        // endRequest sets both counts to 0, so a further block does not match again but is still
        // shown below.
        if (m_received == m_expected)
            endRequest();
        // The notice keeps its block; the screen takes what it shows.
        if (notice->data)
            m_screen->setWindowInfo(static_cast<const char *>(notice->data));
    }
}

// The binding stays, and onDeviceNotice does not look at m_busy, so an answer that comes after the
// timeout still fills the windows.
void SmallScreen::onInfoTimeout()
{
    showLabel(Label::Timeout);
    endRequest();
}

void SmallScreen::showWindows(int n)
{
    if (n < 1)
        return;
    // Once in place the decoder's picture stays: a reload does not lay it out again.
    if (m_box->indexOf(m_screen) < 0) {
        m_box->removeWidget(m_label);
        m_label->hide();
        m_box->addWidget(m_screen);
        m_box->setContentsMargins(0, 0, 0, 0);
    }
    m_screen->show();
    m_screen->splitScreen(n);
    // An operating screen also makes its decoder split the same way, whether the count came from
    // the bar, a view plan or the decoder's own answer.
    if (m_operating && m_binding.deviceid != -1)
        CCommon::Instance()->setDecoderSplit(1, n, m_binding.deviceid);
}

void SmallScreen::unbindDecoder()
{
    // A stop command needs the device id held here, so it has to be sent before the screen is
    // unbound. The windows keep their content; callers that want them empty call clearWindows as
    // well.
    m_binding.init();
    showLabel(Label::Unbound);
}

void SmallScreen::clearWindows(bool stopDecoder)
{
    m_planViewBinds.clear();
    // One zeroed block serves all the windows: only the index at its start is rewritten on each
    // pass, and setWindowInfo keeps the parsed sources, not the block.
    const LogicBuffer empty = LogicBuffer::zeroed(DecoderBlocks::kWindowBlockSize);
    char *block = static_cast<char *>(empty.data());
    // If there is no buffer the loop is skipped, but the stop command below still goes out.
    for (int i = 0; block && i < Screen::kWindows; ++i) {
        DecoderBlocks::writeInt(block, i);
        m_screen->setWindowInfo(block);
    }
    if (stopDecoder && m_operating && m_binding.deviceid != -1)
        CCommon::Instance()->decodeStopAll(m_binding.deviceid);
}

// Only the format is judged here. A missing binding or a running request is found at the drop,
// where the operator can be told the reason.
void SmallScreen::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasFormat(QString::fromLatin1(kDecodeText)) || mime->hasFormat(QString::fromLatin1(kPlanViewText))
        || mime->hasFormat(QString::fromLatin1(kDragText)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SmallScreen::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // While a request runs, the decoder's answers are still laying out and filling the windows, so
    // a drop would get mixed up with them.
    if (m_busy) {
        TvWallMessage::inform(this, tr("Information"), tr("Fetching information,please wait operation."));
        return;
    }
    if (mime->text().startsWith(QLatin1String("planview"))) {
        dropPlanView(mime->text());
        event->acceptProposedAction();
    } else if (mime->hasFormat(QString::fromLatin1(kDragText))) {
        dropChannel(QString::fromUtf8(mime->data(QString::fromLatin1(kDragText))), event->pos());
    } else if (mime->hasFormat(QString::fromLatin1(kDecodeText))) {
        dropDecoder(QString::fromUtf8(mime->data(QString::fromLatin1(kDecodeText))));
        event->acceptProposedAction();
    } else {
        TvWallMessage::inform(this, tr("Information"), tr("invalid operator!"));
    }
}

void SmallScreen::dropPlanView(const QString &text)
{
    if (m_binding.deviceid == -1) {
        TvWallMessage::inform(this, tr("information"), tr("Please bind a decoder first!"));
        return;
    }
    m_planViewBinds.clear();
    // The id follows the eight letters of "planview" and one separator: "planview_12" gives 12.
    const int planViewId = text.mid(9).toInt();
    CCommon *bridge = CCommon::Instance();
    // The view-plan handle stays with the bridge, which may hold it already.
    if (bridge->ConnectSqlite(2))
        bridge->loadChannelBindTable();
    bridge->getChannelBindsOfPlanView(planViewId, m_planViewBinds);
    m_planViewWndNum = bridge->getPlanViewWndNum(planViewId);
    if (m_planViewBinds.isEmpty()) {
        TvWallMessage::inform(this, tr("information"), tr("window is empty!"));
        return;
    }

    QList<DecoderBlocks::PlanWindowSource> sources;
    for (const CHANNELBIND &bind : qAsConst(m_planViewBinds)) {
        DEVICE device;
        bridge->getDevice(&device, bind.deviceId);
        // The plan's windows keep their own index, so several binds with the same index become
        // several sources of one window.
        DecoderBlocks::PlanWindowSource item{bind.wndIndex, sourceOf(device, bind.waynum, true)};
        item.source.frameType = bind.frameType;
        item.source.playTime = bind.playTime;
        sources.append(item);
    }
    DecoderBlocks::PlanResult result = DecoderBlocks::PlanResult::Ok;
    LogicBuffer block = DecoderBlocks::planViewBlock(m_planViewWndNum, sources, &result);
    // Nothing has been shown or sent up to here, so a plan that cannot be packed leaves the
    // picture and the decoder as they were.
    if (block.isNull()) {
        qCWarning(lcTvWall) << "view plan" << planViewId << "does not fit a decoder:" << int(result);
        TvWallMessage::inform(this, tr("Information"), tr("This view plan does not fit the decoder!"));
        return;
    }

    const int count = m_planViewWndNum;
    showWindows(count);
    // This points into the block, so the windows must be filled before take gives the block away
    // below.
    const char *whole = static_cast<const char *>(block.data());
    for (int w = 0; w < count; ++w)
        m_screen->setWindowInfo(DecoderBlocks::windowOf(whole, w));
    if (!m_operating)
        return;
    // The old playback is stopped first, then the split is set, and only then the plan starts. The
    // split sent is the window count the picture really has.
    bridge->decodeStopAll(m_binding.deviceid);
    bridge->setDecoderSplit(1, m_screen->windowCount(), m_binding.deviceid);
    bridge->decodeStartPlay(block.take(), m_binding.deviceid);
}

void SmallScreen::dropChannel(const QString &key, const QPoint &pos)
{
    if (m_binding.deviceid == -1) {
        TvWallMessage::inform(this, tr("information"), tr("Please bind a decoder first!"));
        return;
    }
    // The drop position is in this widget's coordinates and has to be mapped to the picture's.
    // Without a visible, split picture there is no window to hit.
    const int window = m_screen->isVisible() && m_screen->windowCount() > 0
                           ? m_screen->windowAt(m_screen->mapFrom(this, pos))
                           : -1;
    const int windowIndex = window - 1;
    // windowAt can also return a hidden window, hence the check against the count. In the
    // 36-window layout only indexes 0 to 31 take a channel, so windows 33 to 36 refuse the drop.
    if (window < 1 || window > m_screen->windowCount()
        || (m_screen->windowCount() == Screen::kWindows && windowIndex > 31)) {
        TvWallMessage::inform(this, tr("Information"), tr("Unable operate this window!"));
        return;
    }
    CCommon *bridge = CCommon::Instance();
    DEVICE device;
    const int channelId = TreeItemKey::secondNumber(key);
    const int waynum = bridge->getChannelWaynum(channelId);
    // The device is looked up last, once the key is known to be a channel with a valid way number.
    // sourceOf below needs it filled in.
    if (TreeItemKey::kind(key) != TreeItemKey::Channel || waynum < 1
        || !bridge->getDevice(&device, TreeItemKey::firstNumber(key))) {
        TvWallMessage::inform(this, tr("Information"), tr("invalid operator!"));
        return;
    }
    LogicBuffer block = DecoderBlocks::windowWithSource(windowIndex, sourceOf(device, waynum, false));
    if (block.isNull())
        return;
    // The picture reads the block before take hands it to the bridge, so these two steps cannot be
    // swapped.
    m_screen->setWindowInfo(static_cast<const char *>(block.data()));
    if (m_operating)
        bridge->decodeSetWindow(block.take(), m_binding.deviceid, 1, windowIndex);
}

void SmallScreen::dropDecoder(const QString &key)
{
    DECODINGDATA binding;
    binding.screen = number;
    // For "0000120000040" the device id is 12 and the channel count 4; the last digit is not read.
    binding.deviceid = key.left(6).toInt();
    binding.channel = key.mid(6, 6).toInt();
    TvWallManage *store = TvWallManage::Instance();
    // Dropping a decoder again on the screen it is already bound to passes this test and just
    // renews the binding.
    if (store->IsDecoderBoundElsewhere(binding.deviceid, number)) {
        TvWallMessage::inform(this, tr("Information"), tr("Repeat bind!"));
        return;
    }
    // The screen's binding and the store's edit buffer change together, and only after the
    // duplicate check. The decoder itself is sent nothing here.
    m_binding = binding;
    store->ReplaceCurrentDecoding(binding);
    showLabel(Label::Own, CCommon::Instance()->getDeviceName(binding.deviceid));
}

void SmallScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(88, 88, 88));
}
