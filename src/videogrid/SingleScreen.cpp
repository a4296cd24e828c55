/*
 * One video window of the grid: it owns the native surface whose handle is given to the video
 * library, keeps track of what plays there, and turns pointer, drop and timer events into signals.
 * The live, playback and video-present flags change together in three setters, and isPlaying()
 * reads them for capture, the hover zones and the stream watchdog. The tour opens and closes
 * streams through openStream() and closeStream(), which also record each request in m_state. A
 * drag in zoom mode comes back from the surface as a rectangle and opens a separate magnifier
 * window. Labels, flash and magnifier are built on first use, so the code checks for null before
 * touching them.
 */
#include "videogrid/SingleScreen.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/AspectFit.h"
#include "videogrid/MagnifyWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/TreeDrop.h"
#include "videogrid/VideoGridLogging.h"
#include "videogrid/VideoSurfaceAttributes.h"
#include "videogrid/WindowCapture.h"
#include "videogrid/WindowHandle.h"
#include "videogrid/ZoomGeometry.h"
#include "widgets/IrRegularButton.h"
#include "widgets/RaiseAboveVideo.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>

namespace {

// Together with the five ticks below, this makes the tool bar wait about half a second.
constexpr int kHoverTickMs = 100;
// Hover ticks after leaving the tool-bar zone before the bar may show again.
constexpr int kHoverTicksBeforeBar = 5;
// The flux timer ticks once a second, so a stream is checked ten seconds after it goes live.
constexpr int kFluxTicksBeforeCheck = 10;
// The same height as the tool bar's buttons.
constexpr int kToolBarZoneHeight = 22;
// How long a failure stays said on the window.
constexpr int kCaptureFailureShownMs = 4000;
constexpr int kRecordingFailureShownMs = 15000;

// The window's frame, painted by hand: a style sheet per window made building
// and restyling 64 windows many times dearer than the windows themselves.
const QColor kFrameBackground(0x60, 0x60, 0x60);
const QColor kPlainBorder(Qt::gray);
const QColor kSelectedBorder(0x26, 0xC4, 0xEA);

// The notice text: dark on light grey, 18 px. A sheet of the label's own, as
// the client's sheet gives every widget its font size and would win over a
// font or palette set in code; only a window that shows a notice builds it.
void styleNoticeLabel(QLabel *label)
{
    label->setStyleSheet(
        QStringLiteral("QLabel{ background-color:#cccccc; color:#343434; font-size:18px; }"));
}

// Room between the notice's text and its edge, and between the notice and the window's.
constexpr int kNoticeMargin = 4;
constexpr int kNoticeInset = 4;

// The size of a label showing the text wrapped in at most maxWidth, or an
// empty size where a word of it is wider than that.
QSize wrappedSize(const QFontMetrics &metrics, const QString &text, int maxWidth)
{
    // The margin is taken off both sides. With a maxWidth of 92 the text has 84 pixels: a text 50
    // wide gives a label 59 wide (50 + 1 + 8), while one 200 wide wraps at 84 and gives 92.
    const int room = maxWidth - 2 * kNoticeMargin;
    if (room <= 0)
        return QSize();
    // Words of Chinese script break between any two characters; others only at spaces.
    const QRegularExpression wide(QStringLiteral("[^\\x00-\\xff]"));
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!word.contains(wide) && metrics.horizontalAdvance(word) > room)
            return QSize();
    }
    const int width = std::min(room, metrics.horizontalAdvance(text) + 1);
    // The very tall rectangle puts no limit on the height, so the result is what the wrapped text
    // really needs.
    const int height = metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    return QSize(width + 2 * kNoticeMargin, height + 2 * kNoticeMargin);
}

// The stream and channelId are not compared: the same channel on another stream counts as the same
// play.
bool samePlay(const PLAYDATA &a, const PLAYDATA &b)
{
    return a.hwnd == b.hwnd && a.waynum == b.waynum && a.deviceId == b.deviceId && a.wndIndex == b.wndIndex;
}

// Milliseconds since the first call, from one clock shared by all windows. Only differences
// between two readings mean anything, and a change of the system time does not disturb them.
int64_t steadyMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

SingleScreen::SingleScreen(QWidget *parent, int index)
    : QWidget(parent),
      m_surface(nullptr),
      m_tourClock(steadyMs),
      m_tour(*this, tourActions(), [this] { return m_tourClock(); }),
      m_index(index)
{
    setContentsMargins(3, 3, 3, 3);
    setAcceptDrops(true);
    setMouseTracking(true);
    setAutoFillBackground(true);
    VideoSurfaceAttributes::apply(this);
    setObjectName(QStringLiteral("singleScreen"));
    QPalette framePalette = palette();
    framePalette.setColor(QPalette::Window, kFrameBackground);
    setPalette(framePalette);
    // The widget is still hidden, so Qt holds the resize event back until it is shown.
    // resizeEvent() uses m_surface, which is null at this point.
    resize(100, 100);
    m_videoSize = QSizeF(width() - 4, height() - 4);

    // The surface first: the labels and the flash picture made after it stay above it.
    m_surface = new PlayVideoWidget(this);
    // Two pixels stay free on each side for the frame that paintEvent() draws: a 100 pixel window
    // gets a 96 pixel surface.
    m_surface->setGeometry(2, 2, width() - 4, height() - 4);
    m_surface->show();
    m_play.hwnd = WindowHandle::of(m_surface);

    // The index label, the notice text and the capture flash are made when first
    // needed: most windows never show them, and 64 windows are built at once.

    m_hoverTimer.setInterval(kHoverTickMs);
    m_fluxTimer.setInterval(1000);
    m_playbackTimer.setInterval(1000);

    connect(m_surface, &PlayVideoWidget::showMagnifyWidget, this, &SingleScreen::showMagnifyWidget);
    connect(m_surface, &PlayVideoWidget::RectMsg, this, &SingleScreen::RectMsgSlot);
    connect(&m_fluxTimer, &QTimer::timeout, this, &SingleScreen::fluxTimeSlot);
    connect(&m_playbackTimer, &QTimer::timeout, this, &SingleScreen::playbackTimeSlot);
    connect(&m_hoverTimer, &QTimer::timeout, this, &SingleScreen::sendShowSignalCtrlBarSlot);
}

SingleScreen::~SingleScreen()
{
    // The application-wide filter is installed only while zooming; it goes before the members that
    // eventFilter() reads.
    if (m_magnifying)
        qApp->removeEventFilter(this);
    m_hoverTimer.stop();
    m_fluxTimer.stop();
    m_playbackTimer.stop();
    m_tour.stop();
}

// ---- Tour

TourRule::Actions SingleScreen::tourActions()
{
    // This runs in the constructor's initializer list, before the members declared later exist. It
    // may store "this" in the callbacks, but must not use such members itself.
    TourRule::Actions actions;
    actions.channelPlaying = [](const QString &deviceId, int waynum, int stream) {
        // Starts at 0, so a channel counts as not playing if the call writes nothing.
        int playing = 0;
        CCommon::Instance()->getChannelPlayState(deviceId, waynum, stream, &playing, nullptr, nullptr, nullptr);
        return playing > 0;
    };
    actions.close = [this](const PLAYDATA &current) { closeStream(current); };
    actions.open = [this](const PLAYDATA &next) { openStream(next); };
    return actions;
}

void SingleScreen::setPlanViewData(const QList<CHANNELBIND> &steps)
{
    m_tour.setSteps(steps);
}

void SingleScreen::startPlanView()
{
    m_tour.start();
}

void SingleScreen::stopPlanView()
{
    m_tour.stop();
}

void SingleScreen::RunPlanView()
{
    m_tour.tick();
}

// ---- Play record and flags

PLAYDATA SingleScreen::playData()
{
    // The handle and index are refreshed at each read, because Qt can recreate a native window and
    // the index may have changed since the record was filled.
    m_play.hwnd = WindowHandle::of(m_surface);
    m_play.wndIndex = m_index;
    return m_play;
}

void SingleScreen::setPlayData(const PLAYDATA &play)
{
    // Only the channel's identity and stream come from the caller. Its wndIndex and hwnd are
    // ignored in favour of this window's own, so a record made for another window can be passed
    // in.
    m_play.channelId = play.channelId;
    m_play.stream = play.stream;
    m_play.waynum = play.waynum;
    m_play.deviceId = play.deviceId;
    m_play.wndIndex = m_index;
    m_play.hwnd = WindowHandle::of(m_surface);
    m_surface->setChannel(play.waynum);
}

int SingleScreen::videoHwnd()
{
    return WindowHandle::of(m_surface);
}

// m_videoPresent can be the only flag set, after setVideoState(true), so the other two are not
// enough to tell whether a picture is there.
bool SingleScreen::isPlaying()
{
    return m_live || m_playback || m_videoPresent;
}

// Going live ends instant playback, except in a playback grid, where m_playback stays. Going off
// leaves the picture marked present if playback is still on.
void SingleScreen::setLiveState(bool on)
{
    if (on) {
        m_live = true;
        // Both the count and the timer start over, so a newly opened stream gets its full ten
        // seconds before the check.
        m_fluxTicks = 0;
        m_fluxTimer.start();
        if (m_playbackMode != 1)
            m_playback = false;
        m_videoPresent = true;
    } else {
        m_live = false;
        m_videoPresent = m_playback;
    }
    m_surface->setVideoPresent(m_videoPresent);
}

void SingleScreen::setPlaybackState(bool on)
{
    if (on) {
        m_playback = true;
        m_live = false;
        m_videoPresent = true;
        // The text is emptied as well as hidden, because placeNotice() and changeEvent() take an
        // empty text to mean that there is no notice.
        if (m_noticeLabel) {
            m_noticeLabel->clear();
            m_noticeLabel->hide();
        }
    } else {
        m_playback = false;
        m_videoPresent = m_live;
    }
    m_surface->setVideoPresent(m_videoPresent);
}

// Switching on only marks a picture as present and does not say whether it is live or playback.
// Switching off clears all three flags.
void SingleScreen::setVideoState(bool on)
{
    if (on) {
        if (m_noticeLabel)
            m_noticeLabel->clear();
    } else {
        m_playback = false;
        m_live = false;
    }
    m_videoPresent = on;
    m_surface->setVideoPresent(on);
}

// True while any tool or playback is in use here. closeMagnifyWidgetSlot() asks this before it
// lets the tour go on.
bool SingleScreen::operatorModeOn() const
{
    return m_ptz || m_recording || m_playback || m_magnifying || m_talking || m_sound;
}

// ---- Digital zoom

MagnifyWidget *SingleScreen::ensureMagnifier()
{
    // Made at the first zoom: a grid of many windows rarely zooms in most of them.
    if (!m_magnifier) {
        // Made without a parent widget, so it is a window of its own, owned by the unique_ptr.
        m_magnifier = std::make_unique<MagnifyWidget>();
        m_magnifier->resize(10, 10);
        m_magnifier->hide();
        // Covers setPlaybackMode() having run before the magnifier existed; that method covers the
        // opposite order.
        if (m_playbackMode == 1)
            m_magnifier->setPlaybackMode();
        connect(m_magnifier.get(), &MagnifyWidget::closeMagnify, this, &SingleScreen::closeMagnifyWidgetSlot);
    }
    return m_magnifier.get();
}

// The filter is installed or removed only when the mode really changes, so repeated calls with the
// same value do no harm. Switching off hides the magnifier but does not call closeZoom(), which
// closeMagnifier() does.
void SingleScreen::setMagnifyMode(bool on)
{
    if (on && !m_magnifying)
        qApp->installEventFilter(this);
    else if (!on && m_magnifying)
        qApp->removeEventFilter(this);
    m_magnifying = on;
    m_surface->setZoomMode(on);
    if (on) {
        setCursor(Qt::CrossCursor);
    } else {
        if (m_magnifier)
            m_magnifier->hide();
        setCursor(Qt::ArrowCursor);
    }
}

void SingleScreen::closeMagnifier()
{
    if (m_magnifier)
        m_magnifier->closeZoom();
}

void SingleScreen::magnifySlot(bool on, int index)
{
    // The signal names a window by index; the others ignore it.
    if (index == m_index)
        setMagnifyMode(on);
}

void SingleScreen::showMagnifyWidget()
{
}

void SingleScreen::RectMsgSlot(QPoint surfaceSize, QPoint press, QPoint release, QPoint globalRelease, int channel)
{
    // From here a finished drag becomes a zoom: the magnifier takes the rectangle's size, gets its
    // limits from the surface's size, and is shown only after openZoom().
    const QRect chosen = ZoomGeometry::chosenRectangle(press, release);
    if (chosen.isNull())
        return; // a click, not a rectangle
    MagnifyWidget *magnifier = ensureMagnifier();
    magnifier->resize(chosen.size());
    // Pointer moves are measured from where the drag ended.
    magnifier->setAnchor(globalRelease.x(), globalRelease.y());
    // Centres the magnifier on the release point: an 80 by 60 rectangle released at (500, 400)
    // puts its corner at (460, 370).
    magnifier->move(globalRelease - QPoint(chosen.width() / 2, chosen.height() / 2));
    const ZoomGeometry::Limits limits =
        ZoomGeometry::limitsFor(chosen, QSize(surfaceSize.x(), surfaceSize.y()));
    magnifier->setLimits(limits.left, limits.up, limits.right, limits.down);
    // The far edges are left + width and top + height, not QRect's right() and bottom(), which are
    // one less: left 10 and width 80 give 90, not 89.
    m_zoomRectangle = {chosen.left(), chosen.top(), chosen.left() + chosen.width(), chosen.top() + chosen.height()};
    // openZoom() takes addresses, so it gets copies and cannot change m_play through them.
    int stream = m_play.stream;
    QString deviceId = m_play.deviceId;
    int source = WindowHandle::of(m_surface);
    int zoom = WindowHandle::of(magnifier);
    magnifier->openZoom(&stream, &deviceId, &source, &zoom, m_zoomRectangle, channel);
    magnifier->show();
    magnifier->raise();
}

void SingleScreen::closeMagnifyWidgetSlot()
{
    if (m_magnifier) {
        m_magnifier->resize(0, 0);
        m_magnifier->hide();
    }
    // This must come before the question below: it clears m_magnifying, which operatorModeOn()
    // would otherwise count as a tool still in use.
    setMagnifyMode(false);
    if (!operatorModeOn())
        setTourEnabled(true);
}

// ---- Playback grids

void SingleScreen::setPlaybackMode()
{
    // Unlike instant playback, which the m_playback flag marks, this is the window's lasting role.
    // It refuses drops and lets captures through during playback.
    m_playbackMode = 1;
    // Set once when the grid makes the window, before anything was opened in it.
    m_state = GridWindowState(true);
    if (m_magnifier)
        m_magnifier->setPlaybackMode();
}

void SingleScreen::hidePlaybackVideo()
{
    if (m_playbackMode == 1)
        m_surface->hide();
}

void SingleScreen::setPicture(const QString &path)
{
    m_surface->setPicture(path);
}

void SingleScreen::onSlotPauseScreenShot(bool capture)
{
    m_surface->onSlotPauseScreenShot(capture);
}

// ---- Layout and looks

void SingleScreen::centerVideo()
{
    const QSize size(int(m_videoSize.width()), int(m_videoSize.height()));
    m_surface->resize(size);
    // Whatever the picture leaves free is split evenly: a 96 pixel surface in a 100 pixel window
    // starts at 2.
    m_surface->move((width() - size.width()) / 2, (height() - size.height()) / 2);
    m_surface->show();
}

void SingleScreen::repaintVideo()
{
    if (m_surface->isVisible())
        m_surface->repaint();
}

// Sets the aspect to fit and remembers it for later resizes. (0, 0) asks for the picture's natural
// size.
void SingleScreen::setImageScal(int w, int h)
{
    m_aspectWidth = w;
    m_aspectHeight = h;
    QSize natural;
    if (w == 0 && h == 0) {
        int reserved = 0, naturalWidth = 0, naturalHeight = 0;
        CCommon::Instance()->getVideoSize(videoHwnd(), &reserved, &naturalWidth, &naturalHeight);
        natural = QSize(naturalWidth, naturalHeight);
        // Until the library knows the picture's size the window stays on (0, 0)
        // and asks again at the next fit.
        if (naturalWidth > 0 && naturalHeight > 0) {
            // Once known, the natural size replaces (0, 0). After a reading of 1920 by 1080, the
            // next resize passes those numbers and no longer asks the library.
            m_aspectWidth = naturalWidth;
            m_aspectHeight = naturalHeight;
        }
    }
    m_videoSize = AspectFit::videoSize(size(), w, h, natural);
    centerVideo();
}

void SingleScreen::showNoticeText(int kind, bool show)
{
    // Set before the early return and before placeNotice(), which picks its text by it. The timer
    // in showFailureNotice() also compares against it.
    m_noticeKind = kind;
    if (!show && !m_noticeLabel)
        return;
    QLabel *label = noticeLabel();
    label->setText(noticeTextOf(kind));
    label->setToolTip(QString());
    if (show) {
        // Placing may swap in the short text and resize the label, so it comes before showing;
        // raising comes last, once the label is visible.
        placeNotice();
        label->show();
        raiseAboveVideo(label);
    } else {
        label->lower();
        label->hide();
    }
}

// A kind without a case, such as 2, gives an empty text, and changeEvent() then leaves the label
// alone.
QString SingleScreen::noticeTextOf(int kind)
{
    switch (kind) {
    case 1: return tr("No record found!");
    case 3: return tr("The device did not answer!");
    case 4: return tr("Capture failed: the picture was not taken!");
    case 5: return tr("Capture failed: the device did not answer!");
    case 6: return tr("Recording stopped: its file could not be written!");
    case 7: return tr("Incomplete: the search ended before the device's whole answer!");
    case 8: return tr("The device is offline!");
    case 9: return tr("The connection to the device ended: search again!");
    case 10: return tr("The device's answer could not be told from an earlier search's: what is shown may be incomplete!");
    default: return QString();
    }
}

// Every kind in noticeTextOf() needs a case here too: placeNotice() falls back on this text, and a
// missing one would leave the notice blank in a small window.
QString SingleScreen::noticeShortTextOf(int kind)
{
    switch (kind) {
    case 1: return tr("No record!");
    case 3: return tr("No answer!");
    case 4:
    case 5: return tr("Capture failed!");
    case 6: return tr("Recording stopped!");
    case 7: return tr("Incomplete!");
    case 8: return tr("Offline!");
    case 9: return tr("Connection ended!");
    case 10: return tr("May be incomplete!");
    default: return QString();
    }
}

void SingleScreen::placeNotice()
{
    // A notice emptied by a video that came needs no room.
    if (!m_noticeLabel || m_noticeLabel->text().isEmpty())
        return;
    QLabel *label = m_noticeLabel;
    // Applies the label's style sheet now. Until then the metrics could be those of another font,
    // and the 18 px text would be measured wrongly.
    label->ensurePolished();
    const QFontMetrics metrics = label->fontMetrics();
    // The space inside the inset on all sides: a 200 by 150 window leaves 192 by 142.
    const QSize room = size() - QSize(2 * kNoticeInset, 2 * kNoticeInset);
    const QString whole = noticeTextOf(m_noticeKind);
    const auto fits = [&room](const QSize &needed) {
        return needed.isValid() && needed.width() <= room.width() && needed.height() <= room.height();
    };
    // Each placing starts again from the whole text, so a window that grows gets it back in place
    // of the short one.
    QString shown = whole;
    QSize needed = wrappedSize(metrics, whole, room.width());
    if (!fits(needed)) {
        // Even wrapped the whole text does not fit: the shorter word shows,
        // and the whole text is the label's tip.
        shown = noticeShortTextOf(m_noticeKind);
        needed = wrappedSize(metrics, shown, room.width());
        // A word even of the short text is too wide, so the label takes the full width and the
        // height of one line.
        if (!needed.isValid())
            needed = QSize(room.width(), metrics.height() + 2 * kNoticeMargin);
    }
    label->setText(shown);
    label->setToolTip(shown == whole ? QString() : whole);
    // In a window smaller than its insets the room is zero or negative; the lower bound of 1 keeps
    // the size valid.
    label->resize(needed.boundedTo(QSize(std::max(room.width(), 1), std::max(room.height(), 1))));
    label->move((width() - label->width()) / 2, (height() - label->height()) / 2);
}

void SingleScreen::showCaptureFlash(bool show)
{
    // Hiding a flash that was never made must not build one.
    if (!show && !m_captureFlash)
        return;
    IrRegularButton *flash = captureFlash();
    if (show) {
        // The flash may just have been made, and centreOverlays() skips it until it exists, so it
        // is centred before each showing.
        centreOverlays();
        flash->raise();
    }
    flash->setVisible(show);
}

void SingleScreen::awaitCaptureReply(int timeoutMs)
{
    // A new timer is not single-shot, so this test doubles as "not set up yet" and keeps the
    // timeout connected just once.
    if (!m_captureWait.isSingleShot()) {
        m_captureWait.setSingleShot(true);
        connect(&m_captureWait, &QTimer::timeout, this, [this] {
            m_capturesAwaited = 0;
            showFailureNotice(5, kCaptureFailureShownMs);
        });
    }
    // One timer serves all outstanding captures and starts over with each request. With two
    // requests and one reply, one is still awaited and the timer runs on; if it fires, the count
    // returns to 0 and one notice appears.
    ++m_capturesAwaited;
    m_captureWait.start(timeoutMs);
}

void SingleScreen::captureReplied(bool written)
{
    // A reply that comes after the timeout finds the count at 0 and does not take it below. A
    // failed one still shows its notice.
    if (m_capturesAwaited > 0 && --m_capturesAwaited == 0)
        m_captureWait.stop();
    if (!written)
        showFailureNotice(4, kCaptureFailureShownMs);
}

void SingleScreen::showRecordingFailure()
{
    showFailureNotice(6, kRecordingFailureShownMs);
}

void SingleScreen::showFailureNotice(int kind, int shownMs)
{
    showNoticeText(kind, true);
    // The notice is hidden only if it is still the current kind; another one shown meanwhile
    // stays. With "this" as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(shownMs, this, [this, kind] {
        if (m_noticeKind == kind)
            showNoticeText(kind, false);
    });
}

void SingleScreen::captureShotFlash()
{
    if (m_captureFlash)
        m_captureFlash->hide();
}

void SingleScreen::clearFlashText()
{
    if (m_captureFlash)
        m_captureFlash->setText(QString());
}

QLabel *SingleScreen::indexLabel()
{
    if (!m_indexLabel) {
        m_indexLabel = new QLabel(this);
        m_indexLabel->setGeometry(5, 5, 40, 40);
        m_indexLabel->setText(QString::number(m_index));
        m_indexLabel->hide();
    }
    return m_indexLabel;
}

IrRegularButton *SingleScreen::captureFlash()
{
    if (!m_captureFlash) {
        m_captureFlash = new IrRegularButton(this);
        m_captureFlash->setImageNames(QStringLiteral(":/singleScreen/captureflash"),
                                      QStringLiteral(":/singleScreen/captureflash"),
                                      QStringLiteral(":/singleScreen/captureflash"));
        m_captureFlash->setFixedSize(55, 47);
        m_captureFlash->setAttribute(Qt::WA_NativeWindow);
        m_captureFlash->hide();
    }
    return m_captureFlash;
}

QLabel *SingleScreen::noticeLabel()
{
    if (!m_noticeLabel) {
        m_noticeLabel = new QLabel(this);
        m_noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
        styleNoticeLabel(m_noticeLabel);
        m_noticeLabel->setAlignment(Qt::AlignCenter);
        m_noticeLabel->setWordWrap(true);
        m_noticeLabel->setMargin(kNoticeMargin);
        // Over the surface, which the library draws into: only a window of its
        // own shows above that picture.
        m_noticeLabel->setAttribute(Qt::WA_NativeWindow);
        m_noticeLabel->hide();
    }
    return m_noticeLabel;
}

void SingleScreen::select()
{
    m_selected = true;
    updateFrameStyle();
}

void SingleScreen::unselect()
{
    m_selected = false;
    updateFrameStyle();
}

void SingleScreen::updateFrameStyle()
{
    // Only schedules a repaint; paintEvent() picks the border from m_selected.
    update();
}

// Updates are switched off only in a playing window but switched on in any, so one that stopped
// playing in between does not stay frozen.
void SingleScreen::setVideoUpdatesEnabled(bool on)
{
    if (on)
        m_surface->setUpdatesEnabled(true);
    else if (isPlaying())
        m_surface->setUpdatesEnabled(false);
}

void SingleScreen::centreOverlays()
{
    placeNotice();
    if (m_captureFlash)
        m_captureFlash->move((width() - m_captureFlash->width()) / 2, (height() - m_captureFlash->height()) / 2);
}

void SingleScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Fits the surface again to the remembered aspect. While that is still (0, 0), each resize
    // asks the library for the picture's size once more.
    setImageScal(m_aspectWidth, m_aspectHeight);
    centreOverlays();
}

void SingleScreen::changeEvent(QEvent *event)
{
    // A notice emptied by an arriving video stays empty: without this test a language change would
    // bring the old text back.
    if (event->type() == QEvent::LanguageChange && m_noticeLabel && !m_noticeLabel->text().isEmpty()
        && !noticeTextOf(m_noticeKind).isEmpty()) {
        m_noticeLabel->setText(noticeTextOf(m_noticeKind));
        placeNotice();
    }
    QWidget::changeEvent(event);
}

void SingleScreen::paintEvent(QPaintEvent *)
{
    // The window is opaque to Qt (nothing clears it before this), so every
    // pixel the surface leaves uncovered is painted here: the ring around it,
    // the strips beside an aspect-fitted picture, or all of it while the
    // surface is hidden. Otherwise those pixels keep whatever was shown there
    // before: an old frame, another page, a picture that has stopped.
    QPainter painter(this);
    painter.fillRect(rect(), kFrameBackground);
    // A one-pixel border; the selected window's sits one pixel further in.
    painter.setPen(m_selected ? kSelectedBorder : kPlainBorder);
    // drawRect() with a one-pixel pen reaches one pixel past the rectangle's size, hence the extra
    // -1. In a 100 pixel window the plain border runs from 0 to 99, the selected one from 1 to 98.
    const int inset = m_selected ? 1 : 0;
    painter.drawRect(rect().adjusted(inset, inset, -1 - inset, -1 - inset));
}

void SingleScreen::keyPressEvent(QKeyEvent *)
{
    // Key presses stop at the window.
}

// ---- Capture

void SingleScreen::screenShortSlot(int index)
{
    if (index != m_index || !isPlaying())
        return;
    // Outside playback mode a window in instant playback captures nothing.
    if (m_playbackMode != 1 && m_playback)
        return;
    WindowCapture::takeOrTell(this, m_playbackMode == 1);
}

// ---- Watchdogs

void SingleScreen::fluxTimeSlot()
{
    if (++m_fluxTicks < kFluxTicksBeforeCheck)
        return;
    // The timer stops before the check, so each setLiveState(true) leads to one check and not to a
    // lasting watch.
    m_fluxTimer.stop();
    m_fluxTicks = 0;
    if (!isPlaying())
        return;
    // A rate that is still 0 after the call counts as no bytes received.
    int type = 0, rate = 0;
    const int handle = videoHwnd();
    CCommon::Instance()->getStreamInfo(handle, m_play.deviceId, m_play.waynum, &type, &rate);
    if (rate == 0) {
        qCInfo(lcVideoGrid) << "window" << m_index << "receives no bytes; its stream is closed";
        int window = handle;
        int stream = m_play.stream;
        int waynum = m_play.waynum;
        // The close is noted in m_state before the stop is sent, the same order as in
        // closeStream().
        m_state.requestClose();
        CCommon::Instance()->stopRealPlay(&window, &stream, &waynum, m_play.deviceId);
    }
}

void SingleScreen::startPlaybackWatch()
{
    m_playbackTimer.start();
}

void SingleScreen::stopPlaybackWatch()
{
    m_playbackTimer.stop();
    // Forgets the readings of this playback, so that the next one is not judged by them.
    m_playbackWatch.reset();
}

void SingleScreen::playbackTimeSlot()
{
    const int64_t position = CCommon::Instance()->getDownloadProgress(videoHwnd());
    // Gets one position a second. When the watch reports true, the timer stops before the signal
    // goes out, so no further tick can repeat it.
    if (m_playbackWatch.reading(position)) {
        m_playbackTimer.stop();
        emit closePlaybackSignal(m_index);
    }
}

// ---- Hover zones

void SingleScreen::resetBarStates(int state)
{
    // In both states 1 means the pointer is in the zone and 2 that it is outside. With 0 the next
    // mouse move decides afresh and may act either way.
    m_barState = state;
    m_fluxState = state;
}

void SingleScreen::sendShowSignalCtrlBarSlot()
{
    // Ticks count from the last time the pointer left the tool-bar zone. If it returns after three
    // ticks, the bar waits two more; after five or more it shows at the next tick. The state then
    // falls back to 0, so the bar is asked for again only after another move in the zone.
    ++m_hoverTicks;
    if (m_barState == 1 && m_hoverTicks >= kHoverTicksBeforeBar) {
        m_barState = 0;
        emit showSingleCtrlBar(m_index);
    }
}

void SingleScreen::enterEvent(QEvent *event)
{
    // Puts the magnifier back under the pointer, centred on it.
    if (m_magnifying && m_magnifier)
        m_magnifier->move(QCursor::pos() - QPoint(m_magnifier->width() / 2, m_magnifier->height() / 2));
    // The hover timer runs only while the pointer is inside; the ticks it
    // missed still count towards the tool bar's delay.
    if (!m_hoverTimer.isActive()) {
        // 320 ms outside add 3 ticks. More than five would change nothing, and the cap also keeps
        // a long absence within an int. Before the first leave the clock is not valid and nothing
        // is added.
        if (m_hoverStopped.isValid())
            m_hoverTicks += int(qMin<qint64>(m_hoverStopped.elapsed() / kHoverTickMs, kHoverTicksBeforeBar));
        m_hoverTimer.start();
    }
    emit mouseEnterSignal(m_index);
    QWidget::enterEvent(event);
}

void SingleScreen::leaveEvent(QEvent *event)
{
    m_hoverTimer.stop();
    m_hoverStopped.start();
    QWidget::leaveEvent(event);
}

void SingleScreen::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const int h = height();
    const int w = width();
    const int x = event->pos().x();
    const int y = event->pos().y();
    const bool playing = isPlaying();

    // The zone is the bottom 22 rows: in a window 300 high, y from 278 to 299. Entering it only
    // arms the state; the hover timer sends the signal.
    if (playing && y >= h - kToolBarZoneHeight && y < h) {
        if (m_barState == 0 || m_barState == 2)
            m_barState = 1;
    } else if (m_barState == 0 || m_barState == 1) {
        // Hiding is signalled once for each time the pointer leaves the zone, as state 2 passes
        // this branch by. The delay starts again from zero.
        m_barState = 2;
        m_hoverTicks = 0;
        emit hideSingleCtrlBar();
    }

    // The corner for the close and maximize buttons: in a window 400 wide, x from 345 to 397 and y
    // from 3 to 25. No state is kept here, so each move sends one of the two signals.
    if (playing && x >= w - 55 && x < w - 2 && y > 2 && y <= 25)
        emit showCloseAndMaxButtonSignal(m_index);
    else
        emit hideCloseAndMaxButtonSignal();

    // The top sixth of the window, y up to 50 when it is 300 high. The signal carries 0 on
    // entering and 1 on leaving, and is sent only on a change.
    if (playing && y <= h / 6) {
        if (m_fluxState == 0 || m_fluxState == 2) {
            m_fluxState = 1;
            emit showFluxMessage(0);
        }
    } else if (m_fluxState == 0 || m_fluxState == 1) {
        m_fluxState = 2;
        emit showFluxMessage(1);
    }
}

// ---- Mouse

void SingleScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_selected = true;
        m_mouseDown = true;
        emit wasSelected(m_index);
        // Channel 0 tells the receivers that nothing plays here.
        emit isPlayingMsg(isPlaying() ? m_play.channelId : 0);
        // The channel is padded to six digits, 42 becoming "000042". Only a live picture sends its
        // channel; playback sends "000000".
        emit presetPointMsg(QStringLiteral("%1").arg(m_live ? m_play.channelId : 0, 6, 10, QLatin1Char('0')),
                            event->pos().x(), event->pos().y());
    }
    QWidget::mousePressEvent(event);
}

void SingleScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_mouseDown = false;
    QWidget::mouseReleaseEvent(event);
}

void SingleScreen::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit singleScreenDoubleClicked(m_index);
    QWidget::mouseDoubleClickEvent(event);
}

bool SingleScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application only in zoom selection mode: a press
    // elsewhere in this window's top-level ends the zoom. Judged by where the
    // press is, so a press that this window passes on to its parents counts
    // as its own.
    if (m_magnifying && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // The cast is valid because of the isWidgetType() test: a filter on the application also
        // sees events for objects that are not widgets.
        auto *target = static_cast<QWidget *>(watched);
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPos();
        // The magnifier is a window of its own, so its frame is compared in screen coordinates.
        const bool inZoomWindow = m_magnifier && m_magnifier->isVisible()
                                  && m_magnifier->frameGeometry().contains(global);
        const bool inThisWindow = rect().contains(mapFromGlobal(global));
        // Presses in other top-level windows, such as a dialog, do not end the zoom.
        if (!inZoomWindow && !inThisWindow && target->window() == window()) {
            closeMagnifier();
            closeMagnifyWidgetSlot();
            // The press is used up here, so it does not also act on the widget under the pointer.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Drops from the device tree

void SingleScreen::dragEnterEvent(QDragEnterEvent *event)
{
    // Playback windows leave the drag unaccepted and are not selected by it.
    if (m_playbackMode == 1)
        return;
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(QStringLiteral("Drag-text")) || data->hasFormat(QStringLiteral("Drag-wndIndex"))) {
        event->acceptProposedAction();
        emit wasSelected(m_index);
    } else {
        event->ignore();
    }
}

void SingleScreen::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(QStringLiteral("grouptree/nodekey")) || data->hasFormat(QStringLiteral("Drag-text")))
        event->accept();
    else
        event->ignore();
}

void SingleScreen::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_playbackMode == 1)
        return;
    // Takes back the selection that entering with the drag asked for.
    m_selected = false;
    updateFrameStyle();
    QWidget::dragLeaveEvent(event);
}

void SingleScreen::dropEvent(QDropEvent *event)
{
    if (m_playbackMode == 1)
        return;
    if (!event->mimeData()->hasFormat(QLatin1String(TreeDrop::kFormat))) {
        event->ignore();
        return;
    }
    event->accept();
    const TreeDrop::Item item = TreeDrop::read(event->mimeData());
    // A channel is not played while an earlier live open is still awaited; a dropped group is
    // passed on regardless.
    if (item.kind == TreeDrop::Item::Channel && m_state.openState() != GridWindowState::LiveOpenRequested) {
        PLAYDATA play;
        int profile = 0;
        GlobalDataCenter::instance()->getPlayProfile(profile);
        // Profile 1 selects stream 1; any other value gives stream 0.
        play.stream = profile == 1 ? 1 : 0;
        play.hwnd = videoHwnd();
        CHANNEL channel;
        if (CCommon::Instance()->getChannel(&channel, item.channelId)) {
            play.channelId = channel.channelId;
            play.waynum = channel.waynum;
        }
        play.deviceId = QString::number(item.deviceId);
        play.wndIndex = m_index;
        // The window is announced as selected before the play request goes out, so receivers learn
        // of the two in that order.
        emit wasSelected(m_index);
        emit playdataSignal(play);
    } else if (item.kind == TreeDrop::Item::Group) {
        emit playGroupVideo(m_index, item.groupId);
    }
}

// ---- Streams

void SingleScreen::openStream(const PLAYDATA &play)
{
    // The library call takes addresses and play is const, so copies go in. A result other than -1
    // is recorded in m_state as a posted open.
    int window = videoHwnd();
    int stream = play.stream;
    int waynum = play.waynum;
    // The tour's opens are awaited like the grid's: no other play meanwhile.
    m_state.openPosted(CCommon::Instance()->startRealPlay(&window, &stream, &waynum, play.deviceId) != -1);
}

void SingleScreen::closeStream(const PLAYDATA &play)
{
    int window = videoHwnd();
    int stream = play.stream;
    int waynum = play.waynum;
    // Noted before the stop is sent, so m_state already knows of the close when the library acts
    // on it.
    m_state.requestClose();
    CCommon::Instance()->stopRealPlay(&window, &stream, &waynum, play.deviceId);
}

// Puts the new play at the front of the list, or returns false and changes nothing if samePlay()
// finds it there. Every access to m_streams in these methods holds m_streamMutex.
bool SingleScreen::addStream(const PLAYDATA &play)
{
    QMutexLocker lock(&m_streamMutex);
    for (const PLAYDATA &existing : qAsConst(m_streams)) {
        if (samePlay(existing, play))
            return false;
    }
    m_streams.prepend(play);
    return true;
}

void SingleScreen::addStreams(const QList<PLAYDATA> &plays)
{
    // Read before locking, since only the list needs the mutex.
    const int handle = videoHwnd();
    QMutexLocker lock(&m_streamMutex);
    // Each entry is copied so that it can take this window's handle; the caller's list stays as it
    // was. Entries go to the end in their given order, without the duplicate test of addStream().
    for (PLAYDATA play : plays) {
        play.hwnd = handle;
        m_streams.append(play);
    }
}

void SingleScreen::getStreams(QList<PLAYDATA> &out)
{
    QMutexLocker lock(&m_streamMutex);
    // Adds to whatever the caller's list already holds; it is not cleared first.
    out.append(m_streams);
}

bool SingleScreen::hasStreams()
{
    QMutexLocker lock(&m_streamMutex);
    return !m_streams.isEmpty();
}

void SingleScreen::clearStreams()
{
    QMutexLocker lock(&m_streamMutex);
    m_streams.clear();
}

void SingleScreen::setStreamType(int stream)
{
    QMutexLocker lock(&m_streamMutex);
    // Changes the listed entries in place. m_play, the record of what is playing, keeps its own
    // stream.
    for (PLAYDATA &play : m_streams)
        play.stream = stream;
}
