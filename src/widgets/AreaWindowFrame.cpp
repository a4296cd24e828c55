/*
 * Draws and runs the frame of a work-area window in its embedded, dragged-out and full-screen
 * states, or as a frameless dialog once a dialog strip is set. The mode setters, the maximise
 * button and each resize end in updateModeLayout(), which derives margins, visibility and button
 * places from the stored flags. Painting and mouse handling read the same flags, so a flag has to
 * be changed before the layout pass or repaint that depends on it. The dialog strip takes
 * precedence over the other modes wherever both are tested.
 */
#include "widgets/AreaWindowFrame.h"

#include "widgets/PushButton.h"
#include "widgets/Theme.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace {
const QColor kEdgeColour(0xdd, 0xe0, 0xe0);
const QColor kDialogStripColour(0x3b, 0x9f, 0xfc);
constexpr int kEdgeWidth = 5;
constexpr int kIconSize = 30;
} // namespace

AreaWindowFrame::AreaWindowFrame(QWidget *parent)
    : DropShadowWidget(parent), m_iconLabel(new QLabel(this)), m_titleLabel(new QLabel(this)),
      m_closeButton(new PushButton(this)), m_maxButton(new PushButton(this)), m_returnButton(new PushButton(this))
{
    setMinimumSize(352, 288);
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setGeometry(5, 5, kIconSize, kIconSize);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(50, 5, 110, 35);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_maxButton->setObjectName(QStringLiteral("maxButton"));
    m_returnButton->setObjectName(QStringLiteral("returnButton"));
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    m_closeButton->setImageName(QStringLiteral(":/sysButton/close"));
    m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    m_returnButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/returntowidget")
                                             : QStringLiteral(":/skin_sysButton/dragreturn"));
    // Hidden explicitly, since child widgets would otherwise appear together with the frame;
    // updateModeLayout() shows those the mode needs.
    for (QWidget *part : {static_cast<QWidget *>(m_iconLabel), static_cast<QWidget *>(m_titleLabel),
                          static_cast<QWidget *>(m_closeButton), static_cast<QWidget *>(m_maxButton),
                          static_cast<QWidget *>(m_returnButton)})
        part->hide();
    translateButtons();

    connect(m_closeButton, &QPushButton::clicked, this, &AreaWindowFrame::closeClicked);
    connect(m_maxButton, &QPushButton::clicked, this, &AreaWindowFrame::minAndMaxClicked);
    connect(m_returnButton, &QPushButton::clicked, this, &AreaWindowFrame::returnToParentSlot);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &AreaWindowFrame::onSlotChangedSkin);
}

// Keeps both sets of margins and applies the one for the present mode at once, so a page can call
// this before or after choosing the mode. Until it is called there is no layout and the margin
// steps are skipped.
void AreaWindowFrame::setPageLayout(QLayout *layout, const QMargins &embedded, const QMargins &dragout)
{
    m_pageLayout = layout;
    m_embeddedMargins = embedded;
    m_dragoutMargins = dragout;
    updateModeLayout();
}

// Turns the frame into a dialog for good: no method here clears the flag again. Changing the
// window flags hides a widget that is already visible, so call this before showing the dialog.
void AreaWindowFrame::setDialogStrip(const DialogStrip &strip)
{
    // Set before the layout pass below, which chooses the dialog branch by it; it also stops
    // translateButtons() from putting the tool tip back.
    m_hasDialogStrip = true;
    m_dialogStrip = strip;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_closeButton->setImageName(QStringLiteral(":/sysButton/exit"));
    m_closeButton->setFixedSize(kDialogStripHeight, kDialogStripHeight);
    // The dialog names its close button itself.
    m_closeButton->setToolTip(QString());
    m_closeButton->setAccessibleName(QString());
    m_dragout = true;
    updateModeLayout();
}

void AreaWindowFrame::placeDialogStrip()
{
    m_iconLabel->hide();
    m_titleLabel->hide();
    m_maxButton->hide();
    m_returnButton->hide();
    // Measured from the right edge: at width 400, an inset of 10 and a button 30 wide, the button
    // starts at x 360. It has to be placed anew after each resize.
    m_closeButton->move(width() - m_dialogStrip.closeInset - m_closeButton->width(), 0);
    m_closeButton->show();
    m_closeButton->raise();
}

void AreaWindowFrame::setTitleText(const QString &text)
{
    m_titleLabel->setText(text);
}

QString AreaWindowFrame::titleText() const
{
    return m_titleLabel->text();
}

void AreaWindowFrame::setTitleIcon(const QString &picture)
{
    m_iconLabel->setPixmap(
        QPixmap(picture).scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void AreaWindowFrame::setTitleWidth(int width)
{
    m_titleLabel->resize(width, m_titleLabel->height());
}

void AreaWindowFrame::setDragoutMode()
{
    m_dragout = true;
    updateModeLayout();
    update();
}

void AreaWindowFrame::setEmbeddedMode()
{
    m_dragout = false;
    updateModeLayout();
    update();
}

// The one place that turns the flags into a visible layout. It can be run again at any time,
// because it computes everything from the current size and flags.
void AreaWindowFrame::updateModeLayout()
{
    // Called on every pass and before the margins are set, so it runs on each resize too, not just
    // on a change of mode.
    modeLayoutChanged();
    if (m_hasDialogStrip) {
        if (m_pageLayout)
            m_pageLayout->setContentsMargins(m_dragoutMargins);
        placeDialogStrip();
        return;
    }
    m_iconLabel->setVisible(m_dragout);
    m_titleLabel->setVisible(m_dragout);
    if (m_pageLayout)
        m_pageLayout->setContentsMargins(m_dragout ? m_dragoutMargins : m_embeddedMargins);
    if (!m_dragout) {
        for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton})
            button->hide();
        return;
    }
    // Places the buttons from the right edge inwards. With width 800 and buttons 40 wide, close
    // lands at x 760, maximise at 720 and return at 680. Raising them keeps the page's widgets
    // from covering them.
    int right = width();
    for (PushButton *button : {m_closeButton, m_maxButton, m_returnButton}) {
        right -= button->width();
        button->move(right, 0);
        button->show();
        button->raise();
    }
}

// The maximise button's text depends on m_fullScreen, so this has to run after each change of that
// flag as well as after a change of language.
void AreaWindowFrame::translateButtons()
{
    if (m_hasDialogStrip)
        return;
    m_returnButton->setToolTip(tr("Return"));
    m_returnButton->setAccessibleName(tr("Return"));
    m_maxButton->setToolTip(m_fullScreen ? tr("Normal") : tr("Max"));
    m_maxButton->setAccessibleName(m_maxButton->toolTip());
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
}

void AreaWindowFrame::showMaxState()
{
    const bool defaultSkin = Theme::instance()->isDefaultSkin();
    if (m_fullScreen)
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/return")
                                              : QStringLiteral(":/skin_sysButton/normal"));
    else
        m_maxButton->setImageName(defaultSkin ? QStringLiteral(":/sysButton/max")
                                              : QStringLiteral(":/skin_sysButton/max"));
    translateButtons();
}

// Resets the flag and the button only; the window's own state is not touched here.
void AreaWindowFrame::resetMaxButton()
{
    m_fullScreen = false;
    // The plain picture whatever the skin: the strip is gone once the area returns or closes.
    m_maxButton->setImageName(QStringLiteral(":/sysButton/max"));
    translateButtons();
}

// Switches between full screen and normal, with video updates paused around the change when a
// callback is set.
void AreaWindowFrame::minAndMaxClicked()
{
    if (m_videoUpdates)
        m_videoUpdates(false);
    // Flipped before the window changes, because the resize that follows already reads the flag
    // through the layout and the mouse handling.
    m_fullScreen = !m_fullScreen;
    showMaxState();
    if (m_fullScreen)
        showFullScreen();
    else
        showNormal();
    m_maxButton->resetState();
    updateModeLayout();
    // Resumes video only after the delay, once the window has had time to settle. With the frame
    // as context, the call is dropped if the frame is destroyed first.
    if (m_videoUpdates)
        QTimer::singleShot(kRedrawDelayMs, this, [this] { m_videoUpdates(true); });
}

void AreaWindowFrame::closeClicked()
{
    // The button goes back to its normal state before closeRequested(), so that whatever runs
    // there finds the frame no longer marked as full screen.
    resetMaxButton();
    m_closeButton->resetState();
    closeRequested();
    // Without this flag the click ends with closeRequested() and the window stays open as far as
    // this method goes.
    if (m_closesItself)
        close();
}

// Only announces the wish to return; the frame does not embed itself, so the receiver of the
// signal has to do that.
void AreaWindowFrame::returnToParentSlot()
{
    resetMaxButton();
    m_returnButton->resetState();
    emit returnToWidget();
}

void AreaWindowFrame::onSlotChangedSkin(bool isDefault)
{
    m_returnButton->setImageName(isDefault ? QStringLiteral(":/sysButton/return")
                                           : QStringLiteral(":/skin_sysButton/dragreturn"));
    m_maxButton->setImageName(isDefault ? QStringLiteral(":/sysButton/max") : QStringLiteral(":/skin_sysButton/max"));
    if (m_dragout)
        updateModeLayout();
    // The strip's colour or picture is read from the theme while painting, so a repaint is enough
    // to pick up the new skin.
    update();
}

void AreaWindowFrame::paintDialogStrip(QPainter &painter)
{
    painter.fillRect(rect(), m_dialogStrip.panel);
    painter.fillRect(QRect(0, 0, width(), kDialogStripHeight), kDialogStripColour);
    painter.setPen(m_dialogStrip.outline);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Paints from back to front: the panel first, then the title strip over it, and the strip only
// while dragged out. A panel that is neither White nor GreyEdge gets no background here.
void AreaWindowFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_hasDialogStrip) {
        paintDialogStrip(painter);
        return;
    }
    if (m_panel == Panel::White) {
        painter.fillRect(rect(), Qt::white);
    } else if (m_panel == Panel::GreyEdge) {
        painter.fillRect(rect(), kEdgeColour);
        // Leaves a grey border of 5 pixels on each side: at 800 by 600 the white part is 790 by
        // 590.
        painter.fillRect(rect().adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth, -kEdgeWidth), Qt::white);
    }
    if (!m_dragout)
        return;
    Theme *theme = Theme::instance();
    if (theme->isDefaultSkin()) {
        // A strip colour set by the window wins over the theme's, but only under the default skin.
        painter.fillRect(QRect(0, 0, width(), TitleStripHeight),
                         m_stripColour.isValid() ? m_stripColour : theme->getColor());
        // The strip covers the grey edge at the top, so the edge is drawn again just below it.
        if (m_panel == Panel::GreyEdge)
            painter.fillRect(QRect(0, TitleStripHeight, width(), kEdgeWidth), kEdgeColour);
    } else {
        const QPixmap skin = theme->getSkinPixmap(false);
        // The skin picture is stretched over the whole frame, not just the strip, and replaces the
        // panel where it is opaque.
        if (!skin.isNull())
            painter.drawPixmap(rect(), skin);
    }
}

void AreaWindowFrame::resizeEvent(QResizeEvent *event)
{
    DropShadowWidget::resizeEvent(event);
    updateModeLayout();
}

// Walks from the widget under the press up to the frame and fails at the first button or video
// surface, so a label inside a button counts as the button. A null hit, meaning the press was on
// the frame itself, counts as empty.
bool AreaWindowFrame::isEmptyArea(const QWidget *hit) const
{
    // A press that reaches the frame was let go by every widget under it:
    // background, captions, bars and containers. Only image buttons and video
    // surfaces (native windows of their own, not made native as an ancestor
    // of one) let presses go on purpose and still act on them.
    for (const QWidget *widget = hit; widget && widget != this; widget = widget->parentWidget()) {
        const bool videoSurface =
            widget->testAttribute(Qt::WA_NativeWindow) && widget->testAttribute(Qt::WA_DontCreateNativeAncestors);
        if (qobject_cast<const QAbstractButton *>(widget) || videoSurface)
            return false;
    }
    return true;
}

void AreaWindowFrame::mousePressEvent(QMouseEvent *event)
{
    if (!m_hasDialogStrip) {
        DropShadowWidget::mousePressEvent(event);
        return;
    }
    // A frameless dialog is moved by the window system from its empty areas;
    // where the window system cannot (no window manager), it follows the drag itself.
    if (m_dialogStrip.movable && event->button() == Qt::LeftButton && isEmptyArea(childAt(event->pos()))) {
        // There is no window handle before the native window exists, and startSystemMove() returns
        // false where it is not supported; both cases fall back to the base class's drag.
        if (!windowHandle() || !windowHandle()->startSystemMove())
            DropShadowWidget::mousePressEvent(event);
        // Accepted in both cases, so the press does not travel on to a parent.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void AreaWindowFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_hasDialogStrip) {
        // Dragging is under way only if the press fell back to the base class; during a system
        // move the moves are handled as for a plain widget.
        if (isDragging())
            DropShadowWidget::mouseMoveEvent(event);
        else
            QWidget::mouseMoveEvent(event);
        return;
    }
    // Embedded or full screen, the window stays put.
    if (m_dragout && !m_fullScreen)
        DropShadowWidget::mouseMoveEvent(event);
}

// A dialog bypasses the base class's close handling and gets that of a plain widget.
void AreaWindowFrame::closeEvent(QCloseEvent *event)
{
    if (m_hasDialogStrip)
        QWidget::closeEvent(event);
    else
        DropShadowWidget::closeEvent(event);
}

// Renews the button texts when the language changes at run time; the title is set by the window
// and is not translated here.
void AreaWindowFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateButtons();
    DropShadowWidget::changeEvent(event);
}
