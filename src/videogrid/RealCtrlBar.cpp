/*
 * Builds the bar's controls, switches their visibility by mode and places them by hand on each
 * resize, with no layout object. Plain buttons emit their signal directly; a playback button first
 * goes through PlaybackBarRules::press, which gives the next state and the request to emit.
 * m_playbackMode, m_playbackKind and m_fullScreen steer both what is visible and where it stands.
 * Positions are chained from the full-screen button and the playback panel, so the order of moves
 * in resizeEvent matters. Apart from the aspect box, the page's setters change the look without
 * emitting anything.
 */
#include "videogrid/RealCtrlBar.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/WindowSplitWidget.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>

// Before C++17 this definition is needed as soon as the array is used by reference, as operator[]
// does; from C++17 on it is a permitted repeat of the in-class one.
constexpr std::array<int, 9> RealCtrlBar::kSplits;

namespace {

using PlaybackBarRules::Button;

// The pressed rule must come last: a pressed button is usually hovered too, and of two matching
// rules of equal weight the later one wins. The three-argument arg() fills all places in one pass,
// so a percent sign inside a path is not taken for a placeholder.
QString pictureSheet(const QString &normal, const QString &hover, const QString &pressed)
{
    return QStringLiteral("QPushButton{background:transparent;border:none;border-image:url(%1);}"
                          "QPushButton:hover{border-image:url(%2);}"
                          "QPushButton:pressed{border-image:url(%3);}")
        .arg(normal, hover, pressed);
}

// A base of ":/realCtrlBar/save" gives the pictures save, save_hover and save_press. Buttons whose
// pictures are named otherwise call pictureSheet directly.
QString threeStateSheet(const QString &base)
{
    return pictureSheet(base, base + QStringLiteral("_hover"), base + QStringLiteral("_press"));
}

QString comboSheet(int radius)
{
    return QStringLiteral("QComboBox{background:#323232;border:none;border-radius:%1px;color:#b5b5b6;padding-left:8px;}"
                          "QComboBox::drop-down{border:none;width:18px;}"
                          "QComboBox::down-arrow{image:url(:/realCtrlBar/down_arrow1);}"
                          "QComboBox::down-arrow:hover{image:url(:/realCtrlBar/down_arrow_hover1);}")
        .arg(radius);
}

// The radius of 15 is half the height of 30, which makes the ends round. A panel is only a
// background: the buttons on it are its siblings, children of the bar, so it has to lie below them
// in the stacking order.
QLabel *makePanel(QWidget *bar, int width)
{
    auto *panel = new QLabel(bar);
    panel->resize(width, 30);
    panel->setStyleSheet(QStringLiteral("QLabel{background:#323232;border-radius:15px;}"));
    return panel;
}

QPushButton *makeButton(QWidget *bar, QSize size, const QString &tip, const QString &sheet)
{
    auto *button = new QPushButton(bar);
    button->setFixedSize(size);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setStyleSheet(sheet);
    // Focus comes by Tab but not by mouse, so a click on the bar leaves the keyboard focus where
    // it was.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

}  // namespace

// The order inside matters. Controls exist before the look helpers touch them, and both combo
// boxes are filled and set before their signals are connected, so building the bar announces no
// area and no aspect. The live tools start out visible; the playback tools are made here too but
// stay hidden until setPlaybackMode.
RealCtrlBar::RealCtrlBar(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    // A hidden widget gets its resize event when it is about to be shown, so resizeEvent does not
    // run yet, while the controls it moves are still missing.
    resize(100, 43);
    setStyleSheet(QStringLiteral("QPushButton{ background:transparent; }"));

    QFont yahei(QStringLiteral("微软雅黑"));
    yahei.setPixelSize(12);

    m_workspaceLabel = new QLabel(tr("Workspace"), this);
    m_workspaceLabel->setGeometry(15, 5, 70, 30);
    m_workspaceLabel->setAlignment(Qt::AlignCenter);
    m_workspaceLabel->setStyleSheet(QStringLiteral("QLabel{color:#b5b5b6;background:transparent;}"));
    m_workspaceLabel->setFont(yahei);

    m_areaBox = new QComboBox(this);
    m_areaBox->setFixedSize(90, 22);
    m_areaBox->setFont(yahei);
    m_areaBox->setStyleSheet(comboSheet(11));
    m_areaBox->addItems({tr("Local"), tr("Video-wall")});

    m_splitPanel = makePanel(this, 264);
    for (size_t i = 0; i < kSplits.size(); ++i) {
        // For a split of 4 this gives spt4-normal and spt4-hover, the latter serving for pressed
        // as well, and the tip "4cut".
        const QString base = QStringLiteral(":/realCtrlBar/spt%1").arg(kSplits[i]);
        const QString hover = base + QStringLiteral("-hover");
        m_splitButtons[i] = makeButton(this, QSize(24, 19), tr("%1cut").arg(kSplits[i]),
                                       pictureSheet(base + QStringLiteral("-normal"), hover, hover));
        // A copy per button: the lambda has to keep its own number after the loop has moved on.
        const int split = kSplits[i];
        connect(m_splitButtons[i], &QPushButton::clicked, this, [this, split] { emit splitScreenSignal(split); });
    }

    m_aspectBox = new QComboBox(this);
    m_aspectBox->setFixedSize(105, 22);
    m_aspectBox->setFont(yahei);
    m_aspectBox->setStyleSheet(comboSheet(10));
    m_aspectBox->addItems({tr("Full window"), tr("Original size"), QStringLiteral(" 16:9"), QStringLiteral(" 4:3")});

    m_saveView = makeButton(this, QSize(17, 17), tr("Save Viewer"), threeStateSheet(QStringLiteral(":/realCtrlBar/save")));
    // Tip and pictures stay empty here because they depend on the state; the two look helpers
    // below set them, now and at each change.
    m_pollingButton = makeButton(this, QSize(17, 17), QString(), QString());
    m_fullScreenButton = makeButton(this, QSize(17, 17), QString(), QString());
    showPollingLook();
    showFullScreenButtonLook();

    m_playbackPanel = makePanel(this, 209);
    m_speedPanel = makePanel(this, 100);
    struct PlaybackControl
    {
        Button button;
        const char *tip;
        const char *picture;
        QSize size;
    };
    // The tips are only marked for translation in the table; tr() looks them up in the loop below,
    // when the button is made.
    const PlaybackControl controls[] = {
        {Button::Stop, QT_TR_NOOP("Stop"), "stop", {20, 16}},
        {Button::Play, QT_TR_NOOP("Play Video"), "play", {20, 16}},
        {Button::Pause, QT_TR_NOOP("Pause Play"), "pause", {20, 16}},
        {Button::FastForward, QT_TR_NOOP("Fast Forward"), "prev", {20, 16}},
        {Button::SynchroPlay, QT_TR_NOOP("synch play"), "synch-play", {20, 16}},
        {Button::SpeedUp, QT_TR_NOOP("Accelerate"), "speed-add", {16, 16}},
        {Button::SpeedDown, QT_TR_NOOP("Decelerate"), "speed-sub", {16, 16}},
        {Button::StopAll, QT_TR_NOOP("Stop All"), "stopall", {20, 16}},
    };
    for (const PlaybackControl &control : controls) {
        const QString base = QStringLiteral(":/playCtrlBar/") + QLatin1String(control.picture);
        const QString hover = base + QStringLiteral("_hover");
        QPushButton *button = makeButton(this, control.size, tr(control.tip), pictureSheet(base, hover, hover));
        // The slot is the enum value, not the row of the table, so rows may be reordered freely.
        // Each Button value must be distinct and below 8, the size of the array.
        m_playbackButtons[size_t(control.button)] = button;
        const Button which = control.button;
        connect(button, &QPushButton::clicked, this, [this, which] { pressPlaybackButton(which); });
    }
    m_rateLabel = new QLabel(QStringLiteral("0"), this);
    m_rateLabel->setFixedSize(32, 16);
    m_rateLabel->setAlignment(Qt::AlignCenter);
    m_rateLabel->setStyleSheet(QStringLiteral("QLabel{color:#b5b6b8;background:#323232;}"));
    m_playbackSplit = makeButton(this, QSize(20, 16), tr("Custom cut"),
                                 pictureSheet(QStringLiteral(":/playCtrlBar/splitwnd"),
                                              QStringLiteral(":/playCtrlBar/splitwnd_hover"),
                                              QStringLiteral(":/playCtrlBar/splitwnd_hover")));
    connect(m_playbackSplit, &QPushButton::clicked, this, &RealCtrlBar::toggleSplitPopup);

    // The popup hangs on the page rather than on the bar, so hiding the bar or changing its window
    // flags does not act on it as on a child. A bar without a parent keeps it itself.
    m_splitPopup = new WindowSplitWidget(parent ? parent : this);
    m_splitPopup->hide();
    // An explicit hide() keeps a child hidden when its parent is shown; without it the playback
    // tools would appear together with the live ones.
    for (QWidget *control : {static_cast<QWidget *>(m_playbackPanel), static_cast<QWidget *>(m_speedPanel),
                             static_cast<QWidget *>(m_rateLabel), static_cast<QWidget *>(m_playbackSplit)})
        control->hide();
    for (QPushButton *button : m_playbackButtons)
        button->hide();

    m_splitButtons[0]->installEventFilter(this);

    int aspect = 0;
    GlobalDataCenter::instance()->getAspect(aspect);
    // Done before the box is connected further down, so the stored aspect is shown without a
    // changeImgScal.
    m_aspectBox->setCurrentIndex(aspect);

    connect(m_saveView, &QPushButton::clicked, this, &RealCtrlBar::addNewViewSlot);
    connect(m_pollingButton, &QPushButton::clicked, this, &RealCtrlBar::pollingBt_Clicked);
    connect(m_fullScreenButton, &QPushButton::clicked, this, &RealCtrlBar::fullScreenBt_clicked);
    // Choosing entry 1 runs this twice. The text of entry 1 is emitted, slotSwitch sets the box to
    // 0, the nested call emits the text of entry 0 and stops in slotSwitch, and then
    // signalAreaSwitch(1) goes out.
    connect(m_areaBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        localMonitBx_clicked(m_areaBox->itemText(index));
        slotSwitch(index);
    });
    connect(m_splitPopup, &WindowSplitWidget::signalSplitWnd, this, &RealCtrlBar::onSlotSplitScreen);
    // A window of its own: it must not stay on screen once the client exits.
    connect(CCommon::Instance(), &CCommon::signalAppExit, m_splitPopup, &QWidget::close);
    connect(m_aspectBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &RealCtrlBar::imagScalSetSlot);
}

// The popup belongs to the page but must not outlive the bar that places it.
RealCtrlBar::~RealCtrlBar() { delete m_splitPopup; }

// Looks the number up in kSplits, whose order is that of the buttons: 25 is found at index 6. A
// number that is not offered gives null.
QPushButton *RealCtrlBar::splitButton(int split) const
{
    for (size_t i = 0; i < kSplits.size(); ++i)
        if (kSplits[i] == split)
            return m_splitButtons[i];
    return nullptr;
}

QPushButton *RealCtrlBar::playbackButton(Button button) const { return m_playbackButtons[size_t(button)]; }

// A choice in the popup leaves by the same signal as a split button, so the page handles both
// alike.
void RealCtrlBar::onSlotSplitScreen(int num)
{
    emit splitScreenSignal(num);
    m_splitPopup->hide();
}

// The operator's click: the state and the look change first, then the signal carries the new
// state.
void RealCtrlBar::pollingBt_Clicked()
{
    m_polling = !m_polling;
    showPollingLook();
    emit pollingClicked(m_polling);
}

// The page's way to set the button. It emits nothing, so a tour started or stopped elsewhere can
// be shown without asking for it again.
void RealCtrlBar::setPollingState(bool on)
{
    m_polling = on;
    showPollingLook();
}

// The tip names what the next click will do, not the present state: while polling runs it offers
// to stop it. The accessible name follows the tip.
void RealCtrlBar::showPollingLook()
{
    const QString tip = m_polling ? tr("Stop Polling") : tr("Open Polling");
    m_pollingButton->setToolTip(tip);
    m_pollingButton->setAccessibleName(tip);
    m_pollingButton->setStyleSheet(
        threeStateSheet(m_polling ? QStringLiteral(":/realCtrlBar/seqstop") : QStringLiteral(":/realCtrlBar/seq")));
}

void RealCtrlBar::showFullScreenButtonLook()
{
    const QString tip = m_fullScreen ? tr("Quit Fullscreen") : tr("Fullscreen");
    m_fullScreenButton->setToolTip(tip);
    m_fullScreenButton->setAccessibleName(tip);
    m_fullScreenButton->setStyleSheet(
        threeStateSheet(m_fullScreen ? QStringLiteral(":/realCtrlBar/min") : QStringLiteral(":/realCtrlBar/max")));
}

// Anything but the wall entry ends here, which also stops the nested call that setCurrentIndex(0)
// causes below.
void RealCtrlBar::slotSwitch(int index)
{
    if (index != 1)
        return;
    // The wall is a page of its own: the box goes back to the grid at once.
    m_areaBox->setCurrentIndex(0);
    emit signalAreaSwitch(1);
}

void RealCtrlBar::imagScalSetSlot(int index) { emit changeImgScal(PlaybackBarRules::aspectText(index)); }

// A new index makes the box emit, so changeImgScal goes out just as after a choice by the
// operator. Setting the index that is already shown stays silent.
void RealCtrlBar::setScalIndex(int index) { m_aspectBox->setCurrentIndex(index); }
void RealCtrlBar::setScalEnabled(bool on) { m_aspectBox->setEnabled(on); }
bool RealCtrlBar::isScalEnabled() const { return m_aspectBox->isEnabled(); }
int RealCtrlBar::scalIndex() const { return m_aspectBox->currentIndex(); }

// The number does not matter: any selection of a window closes an open split popup.
void RealCtrlBar::setSelectWnd(int) { m_splitPopup->hide(); }

void RealCtrlBar::onSlotRateChanged(int rate)
{
    m_rateLabel->setText(QString::number(PlaybackBarRules::rateLabelValue(rate)));
}

// The new state is stored before the request is emitted, so a handler that asks playState()
// already sees the result of the press. A request of None changes the state at most and sends
// nothing.
void RealCtrlBar::pressPlaybackButton(Button button)
{
    const PlaybackBarRules::Press result = PlaybackBarRules::press(m_state, button);
    m_state = result.state;
    if (result.resetRate)
        m_rateLabel->setText(QStringLiteral("0"));
    using PlaybackBarRules::Request;
    switch (result.request) {
    case Request::StopPlayback: emit stopPlayback(); break;
    case Request::StartPlayback: emit startPlayback(); break;
    case Request::PausePlayback: emit pausePlayback(); break;
    case Request::PlaybackNormal: emit playbackNormal(); break;
    case Request::PrevPlayback: emit prevPlayback(); break;
    case Request::SynchroPlayback: emit synchroPlayback(); break;
    case Request::SpeedAdd: emit speedAdd(); break;
    case Request::SpeedSub: emit speedSub(); break;
    case Request::StopAllPlayback: emit stopAllPlayback(); break;
    case Request::None: break;
    }
    // These three affect the Play and Pause pair, so its look is brought in line. The flags are
    // read after the emit: if a handler called setPlayState meanwhile, its values are kept.
    if (button == Button::Play || button == Button::Pause || button == Button::FastForward)
        setPlayState(m_state.playing, m_state.paused, m_state.stepping);
}

// Play and Pause stand on the same spot, and this shows exactly one of them: Pause while playing,
// Play otherwise. The known flag is left as it was.
void RealCtrlBar::setPlayState(bool playing, bool paused, bool stepping)
{
    m_state.playing = playing;
    m_state.paused = paused;
    m_state.stepping = stepping;
    // The flags above are stored even while the buttons are hidden; only the visibility is left
    // alone, or a late state report would bring a button back.
    if (m_playbackButtonsHidden != 0)
        return;
    playbackButton(Button::Play)->setVisible(!playing);
    playbackButton(Button::Pause)->setVisible(playing);
}

// 0 shows the playback tools and 1 hides them. Any other value is only remembered, and as it is
// not 0 it still keeps setPlayState from switching buttons.
void RealCtrlBar::setPlaybackButtonsHidden(int hide)
{
    m_playbackButtonsHidden = hide;
    if (hide != 0 && hide != 1)
        return;
    const bool visible = hide == 0;
    for (QWidget *control : {static_cast<QWidget *>(playbackButton(Button::Stop)),
                             static_cast<QWidget *>(playbackButton(Button::Play)),
                             static_cast<QWidget *>(playbackButton(Button::FastForward)),
                             static_cast<QWidget *>(m_playbackPanel),
                             static_cast<QWidget *>(playbackButton(Button::SpeedDown)),
                             static_cast<QWidget *>(playbackButton(Button::SpeedUp)),
                             static_cast<QWidget *>(m_rateLabel), static_cast<QWidget *>(m_speedPanel)})
        control->setVisible(visible);
}

// Takes away the live tools and leaves the split panel with its buttons.
void RealCtrlBar::setBindMode()
{
    m_playbackMode = false;
    for (QWidget *control : {static_cast<QWidget *>(m_workspaceLabel), static_cast<QWidget *>(m_areaBox),
                             static_cast<QWidget *>(m_aspectBox), static_cast<QWidget *>(m_saveView),
                             static_cast<QWidget *>(m_pollingButton), static_cast<QWidget *>(m_fullScreenButton)})
        control->hide();
}

// Swaps the live tools for the playback tools and starts from a fresh state, so nothing of an
// earlier playback decides the next press. setDeviceRecordKind and setLocalFileKind work only
// after this call.
void RealCtrlBar::setPlaybackMode()
{
    m_playbackMode = true;
    m_state = PlaybackBarRules::State();
    for (QWidget *control : {static_cast<QWidget *>(m_workspaceLabel), static_cast<QWidget *>(m_areaBox),
                             static_cast<QWidget *>(m_aspectBox), static_cast<QWidget *>(m_saveView),
                             static_cast<QWidget *>(m_pollingButton), static_cast<QWidget *>(m_splitPanel)})
        control->hide();
    for (QPushButton *button : m_splitButtons)
        button->hide();
    for (QPushButton *button : m_playbackButtons)
        button->show();
    // The loop above has shown all eight buttons; Pause lies on the spot of Play and has to give
    // way while nothing plays.
    playbackButton(Button::Pause)->hide();
    for (QWidget *control : {static_cast<QWidget *>(m_playbackPanel), static_cast<QWidget *>(m_speedPanel),
                             static_cast<QWidget *>(m_rateLabel), static_cast<QWidget *>(m_playbackSplit),
                             static_cast<QWidget *>(m_fullScreenButton)})
        control->show();
    // Panels go to the bottom of the stack, or they could cover the buttons and the rate label
    // placed over them.
    m_playbackPanel->lower();
    m_speedPanel->lower();
    showFullScreenButtonLook();
}

// Device recordings have four play buttons, local files three. The panel is laid out again at once
// because its width and centre depend on that count.
void RealCtrlBar::setDeviceRecordKind()
{
    if (!m_playbackMode)
        return;
    m_playbackKind = 0;
    playbackButton(Button::SynchroPlay)->show();
    layoutPlaybackPanel();
}

void RealCtrlBar::setLocalFileKind()
{
    if (!m_playbackMode)
        return;
    m_playbackKind = 1;
    playbackButton(Button::SynchroPlay)->hide();
    layoutPlaybackPanel();
}

void RealCtrlBar::removeVideoWallEntry()
{
    // Entry 1 is the wall. The count check makes a second call harmless, and the page may well
    // call this more than once.
    if (m_areaBox->count() > 1)
        m_areaBox->removeItem(1);
}

// Call this before the bar is moved, resized or given new window flags: the geometry saved here is
// what setNormalLook brings back.
void RealCtrlBar::setFullScreenLook()
{
    m_fullScreen = true;
    showFullScreenButtonLook();
    m_savedGeometry = geometry();
}

void RealCtrlBar::setNormalLook()
{
    // Cleared before the resize, so that the layout it triggers already places the controls for
    // the normal bar.
    m_fullScreen = false;
    showFullScreenButtonLook();
    resize(m_savedGeometry.size());
    move(m_savedGeometry.topLeft());
}

// Installed on the first split button alone. Returning true swallows Return and Enter there; other
// keys, Space among them, reach the button as usual.
bool RealCtrlBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_splitButtons[0] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab goes on to the next control: the keyboard never stays caught here.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Presses go on to the page (and the frameless window under it).
void RealCtrlBar::mousePressEvent(QMouseEvent *event) { event->ignore(); }

// A click on the bare bar closes the popup. The base class ignores the event, so the release still
// travels on to the page.
void RealCtrlBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_splitPopup->hide();
    QWidget::mouseReleaseEvent(event);
}

// Empty on purpose of effect: an event that is not ignored counts as accepted, so mouse moves end
// here and do not reach the page.
void RealCtrlBar::mouseMoveEvent(QMouseEvent *) {}

// A QWidget subclass has to draw PE_Widget itself, or a background or border from a style sheet
// would not appear.
void RealCtrlBar::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void RealCtrlBar::toggleSplitPopup()
{
    // Placed at each click, not just on resize: the popup takes global coordinates, and the
    // client's window may have been moved since.
    placeSplitPopup();
    m_splitPopup->setVisible(!m_splitPopup->isVisible());
    m_splitPopup->raise();
    m_splitPopup->activateWindow();
}

// Centres the popup over the split button with its lower edge at the button's top. With the button
// at x 735, 20 wide, and a popup 200 wide, the left edge is 754 - 10 - 100 = 644 in the bar's
// coordinates.
void RealCtrlBar::placeSplitPopup()
{
    const QRect button = m_playbackSplit->geometry();
    const QPoint above(button.right() - button.width() / 2 - m_splitPopup->width() / 2,
                       button.top() - m_splitPopup->height());
    m_splitPopup->move(mapToGlobal(above));
}

void RealCtrlBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Any other height is corrected to 40 and the layout is left to the resize event which that
    // brings; as the height then fits, this does not repeat.
    if (height() != 40) {
        resize(width(), 40);
        return;
    }
    const int w = width();
    m_workspaceLabel->move(15, 5);
    m_workspaceLabel->hide();

    // The anchor of the right side. At a width of 800 it stands at 770, polling at 735, save at
    // 700 and the 105-wide aspect box at 585.
    m_fullScreenButton->move(w - 30, 10);
    m_splitPanel->move(w / 2 - m_splitPanel->width() / 2, 5);
    const bool fullScreenPlayback = m_fullScreen && m_playbackMode;
    if (fullScreenPlayback) {
        // Room for the six splits offered here: 9 in front, five steps of 27 and a button of 24
        // make 168. At a width of 800 the panel starts at 592 and its buttons run from 601 to 736.
        m_splitPanel->resize(168, 30);
        m_splitPanel->move(m_fullScreenButton->x() - 168 - 10, 5);
        m_splitPanel->show();
        m_splitPanel->lower();
        int x = m_splitPanel->x() + 9;
        for (size_t i = 0; i < kSplits.size(); ++i) {
            const int split = kSplits[i];
            const bool offered = split != 6 && split != 8 && split != 64;
            m_splitButtons[i]->setVisible(offered);
            if (offered) {
                m_splitButtons[i]->move(x, m_splitPanel->y() + 5);
                x += 27;
            }
        }
        // The splits are on the bar itself now, so the button that opens the popup is not needed.
        m_playbackSplit->hide();
    } else {
        if (m_playbackMode) {
            // These six are the ones the full-screen branch shows; 6, 8 and 64 are already hidden
            // in playback mode.
            for (int split : {1, 4, 9, 16, 25, 36})
                splitButton(split)->hide();
            m_splitPanel->hide();
            m_playbackSplit->show();
            m_speedPanel->show();
        }
        for (size_t i = 0; i < kSplits.size(); ++i)
            m_splitButtons[i]->move(m_splitPanel->x() + 12 + 27 * int(i), m_splitPanel->y() + 5);
    }

    m_areaBox->move(100, 8);
    m_pollingButton->move(m_fullScreenButton->x() - 35, 10);
    m_saveView->move(m_pollingButton->x() - 35, 10);
    m_aspectBox->move(m_saveView->x() - 115, 10);

    // Has to run before the speed panel is placed, which starts 12 pixels after this panel's right
    // edge.
    layoutPlaybackPanel();

    QPushButton *speedDown = playbackButton(Button::SpeedDown);
    QPushButton *speedUp = playbackButton(Button::SpeedUp);
    // Comes to 2 * 15 + 31 + 51 = 112, which is two 16-pixel buttons, the 32-pixel label and four
    // gaps of 12.
    m_speedPanel->resize(2 * (speedDown->width() - 1) + (m_rateLabel->width() - 1) + 51, 30);
    m_speedPanel->move(m_playbackPanel->x() + m_playbackPanel->width() + 12, 5);
    speedDown->move(m_speedPanel->x() + 12, 12);
    m_rateLabel->move(speedDown->x() + speedDown->width() + 12, 12);
    speedUp->move(m_rateLabel->x() + m_rateLabel->width() + 12, 12);

    m_playbackSplit->move(m_fullScreenButton->x() - 35, 10);
    // Keeps an open popup above its button, which has just moved.
    placeSplitPopup();

    QPushButton *stopAll = playbackButton(Button::StopAll);
    // In full screen the splits take the right side, so this button goes to the left of their
    // panel.
    if (m_fullScreen)
        stopAll->move(m_splitPanel->x() - stopAll->width(), 10);
    else
        stopAll->move(m_playbackSplit->x() - 35, 10);
}

// Sizes and places the play panel, then chains its buttons from left to right with gaps of 35.
// Hidden buttons are moved too, so they are in place when shown.
void RealCtrlBar::layoutPlaybackPanel()
{
    QPushButton *stop = playbackButton(Button::Stop);
    // With 20-pixel buttons this gives 3 * 19 + 97 = 154 for local files and 4 * 19 + 133 = 209
    // for device recordings: the buttons, the gaps of 35 and a margin of 12 at both ends.
    const int panelWidth = m_playbackKind == 1 ? 3 * (stop->width() - 1) + 97 : 4 * (stop->width() - 1) + 133;
    m_playbackPanel->resize(panelWidth, 30);
    const int w = width();
    // Centred on a normal bar. In full screen the panel ends at the middle instead, leaving the
    // right half to the speed and split panels: at 800 it runs from 191 to 400.
    m_playbackPanel->move(m_fullScreen ? w / 2 - panelWidth : w / 2 - panelWidth / 2, 5);
    stop->move(m_playbackPanel->x() + 12, m_playbackPanel->y() + 7);
    const int playX = stop->x() + stop->width() + 35;
    playbackButton(Button::Pause)->move(playX, stop->y());
    QPushButton *play = playbackButton(Button::Play);
    play->move(playX, stop->y());
    QPushButton *fastForward = playbackButton(Button::FastForward);
    fastForward->move(play->x() + play->width() + 35, stop->y());
    playbackButton(Button::SynchroPlay)->move(fastForward->x() + fastForward->width() + 35, stop->y());
}
