/*
 * Builds the row of seven picture buttons and turns each press into a signal carrying the bar's
 * window index. A toggle button's slot flips its own flag and emits the new state, but leaves the
 * picture as it was. Pictures change through the set...On() methods, which store the given state
 * and pass it to showState(), so the owner settles what the button finally shows. The style sheets
 * come from one table indexed by the Button enum, and Sound keeps two separate flags, one for
 * presses and one for the picture.
 */
#include "videogrid/SingleCtrlBar.h"

#include "videogrid/VideoGridLogging.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ticks of 100 ms during which further Playback presses emit nothing.
constexpr int kDebounceTicks = 10;

// Picture names without the resource prefix, which sheet() adds. The hover name may be null except
// in Sound's row, where sheet() uses it unchecked.
struct Pictures
{
    const char *normal;
    const char *hover; // null: no hover picture
};

struct ButtonPictures
{
    Pictures off;
    Pictures on; // normal null: the button does not toggle its pictures
};

// Rows are found by enumerator value, so their order must stay that of SingleCtrlBar::Button. The
// array size catches a surplus row, but not two rows swapped.
const ButtonPictures kPictures[SingleCtrlBar::ButtonCount] = {
    {{"cloud", "cloud_select"}, {"cloud_on", "cloud_on_select"}},
    {{"record", "record_select"}, {"record_on", "record_on_select"}},
    {{"screenshort", "screenshort-select"}, {nullptr, nullptr}},
    {{"playback", "playback_select"}, {"playback_on", "playback_on_select"}},
    {{"search", nullptr}, {"search-select", nullptr}},
    {{"talkback", "talkback_select"}, {"talkback_on", "talkback_on_select"}},
    {{"volume_off1", "volume_off_hover1"}, {"voice_on", "voice_on_hover"}},
};

QString sheet(SingleCtrlBar::Button button, const Pictures &pictures)
{
    const QString normal = QLatin1String(pictures.normal);
    // Sound centres its picture without repeating it and restates the whole rule for hover. It has
    // no rule for the pressed state, unlike the other buttons.
    if (button == SingleCtrlBar::Sound) {
        const QString rule = QStringLiteral(
            "border-style:hidden;background-repeat:no-repeat;background-position:center;background:transparent;"
            "background-image:url(:/singleCtrlBar/%1);");
        // The names go into the inner rule first, then both finished rules go into the outer text,
        // so the two uses of %1 never meet.
        return QStringLiteral("QPushButton{%1}QPushButton:hover{%2}QToolTip{color:black}")
            .arg(rule.arg(normal), rule.arg(QLatin1String(pictures.hover)));
    }
    QString text = QStringLiteral("QPushButton{border-style:hidden;background:transparent;"
                                  "background-image:url(:/singleCtrlBar/%1);}")
                       .arg(normal);
    // Only the image is restated here; the border and transparent background carry over from the
    // plain rule. Without a hover name the button looks the same in every state.
    if (pictures.hover) {
        text += QStringLiteral("QPushButton:hover,QPushButton:pressed{background-image:url(:/singleCtrlBar/%1);}")
                    .arg(QLatin1String(pictures.hover));
    }
    return text + QStringLiteral("QToolTip{color:black;}");
}

} // namespace

SingleCtrlBar::SingleCtrlBar(QWidget *parent, int index)
    : QLabel(parent), m_row(new QHBoxLayout), m_outer(new QVBoxLayout(this)), m_index(index)
{
    setObjectName(QStringLiteral("singleCtrlBar"));
    setAutoFillBackground(false);
    setMouseTracking(true);
    // The stretch comes before the buttons and takes up the spare width, so the row sits at the
    // right edge, 10 pixels in by the outer margin.
    m_row->addStretch(1);
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QPushButton(this);
        button->setAttribute(Qt::WA_NativeWindow);
        button->setFixedSize(22, 22);
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(sheet(Button(i), kPictures[i].off));
        m_buttons[i] = button;
        m_row->addWidget(button);
    }
    m_row->setSpacing(5);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_outer->addLayout(m_row);
    m_outer->setContentsMargins(0, 0, 10, 0);
    retranslate();

    // Queued slots run once control is back in the event loop, after the click has been fully
    // handled. Record and Sound run inside the click itself.
    connect(m_buttons[Ptz], &QPushButton::clicked, this, &SingleCtrlBar::cloudTerrace, Qt::QueuedConnection);
    connect(m_buttons[Record], &QPushButton::clicked, this, &SingleCtrlBar::record);
    connect(m_buttons[Capture], &QPushButton::clicked, this, &SingleCtrlBar::screenShortSlot, Qt::QueuedConnection);
    connect(m_buttons[Playback], &QPushButton::clicked, this, &SingleCtrlBar::playBack, Qt::QueuedConnection);
    connect(m_buttons[RectZoom], &QPushButton::clicked, this, &SingleCtrlBar::videoLocalAmplify,
            Qt::QueuedConnection);
    connect(m_buttons[Talk], &QPushButton::clicked, this, &SingleCtrlBar::talkBack, Qt::QueuedConnection);
    connect(m_buttons[Sound], &QPushButton::clicked, this, &SingleCtrlBar::volumeCtrl, Qt::DirectConnection);
    m_debounce.setInterval(100);
    connect(&m_debounce, &QTimer::timeout, this, &SingleCtrlBar::timerSlot);
}

SingleCtrlBar::~SingleCtrlBar()
{
    m_debounce.stop();
}

// The constructor calls this after the buttons exist, and changeEvent() calls it again on a
// language change. The tips follow the order of the Button enum.
void SingleCtrlBar::retranslate()
{
    const QString tips[ButtonCount] = {tr("PTZ"),      tr("Record"), tr("Capture"), tr("Playback"),
                                       tr("RectZoom"), tr("Talk"),   tr("Sound")};
    for (int i = 0; i < ButtonCount; ++i) {
        m_buttons[i]->setToolTip(tips[i]);
        m_buttons[i]->setAccessibleName(tips[i]);
    }
}

void SingleCtrlBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

// Swaps the button's whole style sheet. A button without an "on" picture, which is Capture, keeps
// the sheet it got in the constructor.
void SingleCtrlBar::showState(Button which, bool on)
{
    const ButtonPictures &pictures = kPictures[which];
    if (!pictures.on.normal)
        return;
    m_buttons[which]->setStyleSheet(sheet(which, on ? pictures.on : pictures.off));
}

void SingleCtrlBar::setPtzOn(bool on)
{
    m_ptzOn = on;
    showState(Ptz, on);
}

void SingleCtrlBar::setRecordOn(bool on)
{
    m_recordOn = on;
    showState(Record, on);
}

void SingleCtrlBar::setPlaybackOn(bool on)
{
    m_playbackOn = on;
    showState(Playback, on);
}

void SingleCtrlBar::setRectZoomOn(bool on)
{
    m_rectZoomOn = on;
    showState(RectZoom, on);
}

void SingleCtrlBar::setTalkOn(bool on)
{
    m_talkOn = on;
    showState(Talk, on);
}

void SingleCtrlBar::setSoundOn(bool on)
{
    m_soundOn = on;
    showState(Sound, on);
}

// Puts flags and pictures back to off without emitting a signal. A running debounce is left to
// finish.
void SingleCtrlBar::resetButtons()
{
    setPtzOn(false);
    setRecordOn(false);
    setPlaybackOn(false);
    setRectZoomOn(false);
    setTalkOn(false);
    setSoundOn(false);
    // setSoundOn() does not touch the press flag, so it is cleared separately; the next Sound
    // press then emits true.
    m_soundToggled = false;
}

void SingleCtrlBar::setPlaybckToolkit(bool captureAndZoom)
{
    // Hidden buttons take no room in the layout, so the remaining ones close up at the right.
    for (Button hidden : {Ptz, Record, Playback, Talk})
        m_buttons[hidden]->hide();
    m_buttons[Capture]->setVisible(captureAndZoom);
    m_buttons[RectZoom]->setVisible(captureAndZoom);
    m_buttons[Sound]->show();
}

void SingleCtrlBar::cloudTerrace()
{
    m_ptzOn = !m_ptzOn;
    emit cloudTerraceSignal(m_ptzOn, m_index);
}

void SingleCtrlBar::record()
{
    m_recordOn = !m_recordOn;
    qCDebug(lcVideoGrid) << "-------------send record signal" << m_index;
    emit recordSignal(m_recordOn, m_index);
}

void SingleCtrlBar::screenShortSlot()
{
    emit screenShort(m_index);
}

void SingleCtrlBar::playBack()
{
    // Counted from the emitting press: presses while the timer runs (including
    // its first 100 ms, before the count moves) emit nothing.
    const bool emitting = !m_debounce.isActive();
    // The timer's state was read before this start; asking isActive() afterwards would silence the
    // emitting press as well.
    if (emitting) {
        m_debounceCount = 0;
        m_debounce.start();
    }
    m_playbackOn = !m_playbackOn;
    if (emitting)
        emit playbackSignal(m_playbackOn, m_index);
}

void SingleCtrlBar::videoLocalAmplify()
{
    m_rectZoomOn = !m_rectZoomOn;
    emit magnifySignal(m_rectZoomOn, m_index);
}

void SingleCtrlBar::talkBack()
{
    m_talkOn = !m_talkOn;
    emit talkBackSignal(m_talkOn, m_index);
}

void SingleCtrlBar::volumeCtrl()
{
    m_soundToggled = !m_soundToggled;
    emit volumeCtrlSignal(m_soundToggled, m_index);
}

void SingleCtrlBar::timerSlot()
{
    // At 100 ms a tick, the tenth tick stops the timer one second after the emitting press.
    if (++m_debounceCount >= kDebounceTicks) {
        m_debounce.stop();
        m_debounceCount = 0;
    }
}

void SingleCtrlBar::hideThisSlot()
{
    qCDebug(lcVideoGrid) << "window tool bar hidden";
    hide();
}

void SingleCtrlBar::leaveEvent(QEvent *event)
{
    // With the press flag cleared, the next Sound press emits true even while m_soundOn is set,
    // unless setSoundToggled() is called in between.
    m_soundToggled = false;
    hide();
    QLabel::leaveEvent(event);
}
