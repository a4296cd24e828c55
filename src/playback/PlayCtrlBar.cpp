/*
 * Builds the row of playback buttons and turns clicks into signals. The constructor makes three
 * rounded panels, which no layout owns, so resizeEvent places them by hand. Six of the buttons
 * share one slot that tells them apart by sender(). The volume slider is a sibling of the bar when
 * there is a parent, so its place is worked out anew at each press of the sound button. A change
 * of its value, by mouse, wheel or code, runs through onSlotVolumeChanged, which picks the sound
 * picture and emits volumeChanged.
 */
#include "playback/PlayCtrlBar.h"

#include "playback/PlayerRules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

const char kSoundOn[] = ":/playCtrlBar/volume";
const char kSoundOff[] = ":/playCtrlBar/sound-close";

// Indexed by the Button enum, so the order here must follow it. The sound entry starts with the
// "off" picture because the slider starts at 0.
const char *const kImages[PlayCtrlBar::ButtonCount] = {
    ":/playCtrlBar/stop", ":/playCtrlBar/play", ":/playCtrlBar/pause", ":/playCtrlBar/prev",
    ":/playCtrlBar/speed-sub", ":/playCtrlBar/speed-add", kSoundOff, ":/playCtrlBar/saveas"};

// A button exactly as large as its picture, with the "_hover" picture under the mouse.
void setButtonImage(QPushButton *button, const QString &image)
{
    // arg() fills both %1 markers, so ":/playCtrlBar/play" also asks for
    // ":/playCtrlBar/play_hover".
    button->setStyleSheet(QStringLiteral("QPushButton{ border:none;background:transparent;image:url(%1); }"
                                         "QPushButton:hover{ image:url(%1_hover); }")
                              .arg(image));
    const QPixmap picture(image);
    // A picture that did not load has size 0 by 0; fixing the button to that would make it
    // disappear.
    if (!picture.isNull())
        button->setFixedSize(picture.size());
}

} // namespace

PlayCtrlBar::PlayCtrlBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(45);
    // Each button is made in its panel: a button with a picture moved into a
    // panel afterwards would be styled, pictures and all, once more.
    auto button = [this](Button which, QWidget *panel) {
        m_buttons[which] = new QPushButton(panel);
        m_buttons[which]->setCursor(Qt::PointingHandCursor);
        setButtonImage(m_buttons[which], QString::fromLatin1(kImages[which]));
        return m_buttons[which];
    };
    // Must name the picture the Sound button gets from kImages, because setSoundImage does nothing
    // when the name is unchanged.
    m_soundImage = QString::fromLatin1(kSoundOff);

    m_panels[0] = makePanel(120, 20);
    m_panels[0]->layout()->addWidget(button(Stop, m_panels[0]));
    m_playStack = new QStackedWidget(m_panels[0]);
    m_playStack->setFixedSize(20, 16);
    m_playStack->setStyleSheet(QStringLiteral("QWidget{ background:transparent; }"));
    // The order of these two calls fixes the page numbers, Play 0 and Pause 1, which
    // setPlayStatus, onSlotClickedButton and playPage rely on.
    m_playStack->addWidget(button(Play, m_playStack));
    m_playStack->addWidget(button(Pause, m_playStack));
    m_playStack->setCurrentIndex(0);
    m_panels[0]->layout()->addWidget(m_playStack);
    m_panels[0]->layout()->addWidget(button(Step, m_panels[0]));

    m_panels[1] = makePanel(90, 0);
    m_panels[1]->layout()->addWidget(button(SpeedSub, m_panels[1]));
    m_speedLabel = new QLabel(QStringLiteral("0"), m_panels[1]);
    m_speedLabel->setAlignment(Qt::AlignCenter);
    m_speedLabel->setStyleSheet(QStringLiteral("QLabel{ color:#ffffff; }"));
    m_panels[1]->layout()->addWidget(m_speedLabel);
    m_panels[1]->layout()->addWidget(button(SpeedAdd, m_panels[1]));

    m_panels[2] = makePanel(70, 5);
    m_panels[2]->layout()->addWidget(button(Sound, m_panels[2]));
    m_panels[2]->layout()->addWidget(button(SaveAs, m_panels[2]));

    // Above the bar, over the video area: a child of the bar's parent, in its
    // own native window so that it shows over the library's picture.
    m_slider = new QSlider(Qt::Vertical, parent ? parent : this);
    // Set before WA_NativeWindow, or making the slider native would make its ancestors native too.
    m_slider->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_slider->setAttribute(Qt::WA_NativeWindow);
    m_slider->setFixedSize(20, 80);
    m_slider->setRange(0, 100);
    m_slider->setValue(0);
    m_slider->setStyleSheet(QStringLiteral("QSlider{ background:#606060; }"));
    // Hidden explicitly, since a child that was never hidden appears together with its parent.
    m_slider->hide();

    for (Button which : {Stop, Play, Pause, Step, SpeedSub, SpeedAdd})
        connect(m_buttons[which], &QPushButton::clicked, this, &PlayCtrlBar::onSlotClickedButton);
    connect(m_buttons[Sound], &QPushButton::clicked, this, &PlayCtrlBar::onSlotShowVolumeSlider);
    connect(m_buttons[SaveAs], &QPushButton::clicked, this, &PlayCtrlBar::onSignalSaveAs);
    connect(m_slider, &QSlider::valueChanged, this, &PlayCtrlBar::onSlotVolumeChanged);
    retranslate();
}

// The label serves as a container: a child of the bar with its own row layout. Its radius of 15 is
// half the height of 30, which gives round ends.
QLabel *PlayCtrlBar::makePanel(int width, int spacing)
{
    auto *panel = new QLabel(this);
    panel->setFixedSize(width, 30);
    panel->setStyleSheet(
        QStringLiteral("QLabel{ background:transparent;background-color:#323232;border-radius:15px; }"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(spacing);
    return panel;
}

void PlayCtrlBar::retranslate()
{
    // In Button order. QT_TR_NOOP only marks the texts; tr() looks them up on each call, so a
    // language change needs no more than another pass.
    const char *const tips[ButtonCount] = {QT_TR_NOOP("stop"),     QT_TR_NOOP("play"),     QT_TR_NOOP("pause"),
                                           QT_TR_NOOP("stepnext"), QT_TR_NOOP("speedsub"), QT_TR_NOOP("speedadd"),
                                           QT_TR_NOOP("sound"),    QT_TR_NOOP("save")};
    for (int i = 0; i < ButtonCount; ++i) {
        m_buttons[i]->setToolTip(tr(tips[i]));
        m_buttons[i]->setAccessibleName(tr(tips[i]));
    }
}

void PlayCtrlBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QString PlayCtrlBar::speedLabelText() const
{
    return m_speedLabel->text();
}

int PlayCtrlBar::playPage() const
{
    return m_playStack->currentIndex();
}

void PlayCtrlBar::setPlayStatus(bool playing)
{
    if (playing) {
        m_playStack->setCurrentIndex(1);
        return;
    }
    m_speedLabel->setText(QStringLiteral("0"));
    setSoundImage(QString::fromLatin1(kSoundOff));
    // If the slider stood above 0, this emits volumeChanged(0) and the owner's handler runs inside
    // this call. Should that handler call setPlayStatus(false) again, the nested call ends,
    // because the slider is already at 0.
    m_slider->setValue(0);
    update();
    m_slider->hide();
    m_playStack->setCurrentIndex(0);
}

// Muting also pulls the slider to 0, which reports volumeChanged(0) if it was higher. Unmuting
// changes only the picture and leaves the slider where it is.
void PlayCtrlBar::setSoundMuteFlag(bool isMute)
{
    if (isMute) {
        setSoundImage(QString::fromLatin1(kSoundOff));
        m_slider->setValue(0);
    } else {
        setSoundImage(QString::fromLatin1(kSoundOn));
    }
    update();
}

void PlayCtrlBar::setSoundImage(const QString &image)
{
    // Saves restyling the button on each slider step: a drag from 40 to 60 keeps the same picture.
    if (image == m_soundImage)
        return;
    m_soundImage = image;
    setButtonImage(m_buttons[Sound], image);
}

void PlayCtrlBar::onSlotSpeedValue(int value)
{
    m_speedLabel->setText(PlayerRules::speedText(value));
}

void PlayCtrlBar::onSlotChangeVolume(int delta)
{
    // The wheel counts only while the slider shows. The slider itself holds the result within 0 to
    // 100.
    if (!m_slider->isVisible())
        return;
    m_slider->setValue(PlayerRules::volumeAfterWheel(m_slider->value(), delta));
}

void PlayCtrlBar::onSlotHideVolumeSlider()
{
    m_slider->hide();
    m_slider->lower();
}

void PlayCtrlBar::onSlotClickedButton()
{
    // The signal goes first: the page set here wins over what the owner set meanwhile.
    QObject *clicked = sender();
    if (clicked == m_buttons[Play]) {
        emit onSignalStart();
        m_playStack->setCurrentIndex(1);
    } else if (clicked == m_buttons[Pause]) {
        emit onSignalPause();
        m_playStack->setCurrentIndex(0);
    } else if (clicked == m_buttons[Stop]) {
        emit onSignalStop();
        // Runs after the owner's handler, so this 0 replaces a speed text set there.
        m_speedLabel->setText(QStringLiteral("0"));
        m_playStack->setCurrentIndex(0);
    } else if (clicked == m_buttons[Step]) {
        emit onSignalPrev();
        m_playStack->setCurrentIndex(0);
    } else if (clicked == m_buttons[SpeedSub]) {
        emit onSignalSpeedSub();
    } else if (clicked == m_buttons[SpeedAdd]) {
        emit onSignalSpeedAdd();
    }
}

void PlayCtrlBar::onSlotShowVolumeSlider()
{
    QWidget *nativeAncestor = nativeParentWidget();
    const int ancestorHeight = nativeAncestor ? nativeAncestor->height() : height();
    // move() takes coordinates of the slider's parent. If that is the bar itself, the panel's own
    // x is enough.
    const QPoint inParent = m_slider->parentWidget() == this ? QPoint(m_panels[2]->x(), 0)
                                                               : mapTo(m_slider->parentWidget(), m_panels[2]->pos());
    // The height is counted up from the bottom of the native ancestor: with 300, the slider's 80
    // and the bar's 45, y is 175.
    m_slider->move(inParent.x() + 10, ancestorHeight - m_slider->height() - height());
    m_slider->setVisible(!m_slider->isVisible());
    m_slider->raise();
}

void PlayCtrlBar::onSlotVolumeChanged(int value)
{
    if (value > 0) {
        setSoundImage(QString::fromLatin1(kSoundOn));
    } else {
        setSoundImage(QString::fromLatin1(kSoundOff));
        // The range begins at 0, so the slider is already there and no second valueChanged
        // follows.
        m_slider->setValue(0);
    }
    update();
    emit volumeChanged(value);
}

void PlayCtrlBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#434343")));
}

void PlayCtrlBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Centres the panels vertically, (45 - 30) / 2 = 7, before the x positions are set. For a bar
    // 600 wide the first panel lands at x 240, the second at 240 + 120 - 1 + 20 = 379 and the
    // third at 600 - 70 - 21 = 509.
    for (QLabel *panel : m_panels)
        panel->move(panel->x(), (height() - panel->height()) / 2);
    QLabel *first = m_panels[0];
    first->move((width() - first->width()) / 2, first->y());
    m_panels[1]->move(first->x() + first->width() - 1 + 20, m_panels[1]->y());
    m_panels[2]->move(width() - m_panels[2]->width() - 21, m_panels[2]->y());
}
