/*
 * Runs the title bar: a row of area buttons on the left, the system buttons on the right, and a
 * menu for the areas that do not fit. The list m_openButtons holds the open areas in bar order,
 * with Home and Emap first. Opening, closing or choosing an area changes that list, and
 * refreshAreaButtons then rebuilds row and menu from it. What a button does is looked up in a
 * table indexed by area, whose member pointers name the signals to emit. The bar switches no pages
 * itself; it reports clicks, closes and drags through those signals.
 */
#include "shell/TitleWidget.h"

#include "core/CCommon.h"
#include "shell/ShellLogging.h"
#include "shell/SkinChooseWidget.h"
#include "shell/TitleBarLayout.h"
#include "shell/ToolButton.h"
#include "widgets/PushButton.h"
#include "widgets/Theme.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Signal = void (TitleWidget::*)();

// One row of the area table. The last three fields point to signals of TitleWidget; a null `close`
// marks an area that can be neither closed nor dragged out. `menuIcon` is used when the area sits
// in the overflow menu, which Home and Emap do not enter.
struct AreaInfo
{
    const char *text;
    const char *picture;
    const char *menuIcon;
    Signal turn;
    Signal close;
    Signal dragOut;
};

// In the order of TitleWidget::Area.
const AreaInfo kAreas[TitleWidget::AreaCount] = {
    {QT_TRANSLATE_NOOP("TitleWidget", "Home"), ":/toolWidget/home", "", &TitleWidget::turnHome, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TitleWidget", "Emap"), ":/toolWidget/emap", "", &TitleWidget::turnEmap, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TitleWidget", "Monitor1"), ":/toolWidget/yuan-monitor", ":/toolWidget/monitor",
     &TitleWidget::turnReal1, &TitleWidget::closeReal1, &TitleWidget::real1Dragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "Monitor2"), ":/toolWidget/yuan-monitor", ":/toolWidget/monitor",
     &TitleWidget::turnReal2, &TitleWidget::closeReal2, &TitleWidget::real2Dragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "Monitor3"), ":/toolWidget/yuan-monitor", ":/toolWidget/monitor",
     &TitleWidget::turnReal3, &TitleWidget::closeReal3, &TitleWidget::real3Dragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "Monitor4"), ":/toolWidget/yuan-monitor", ":/toolWidget/monitor",
     &TitleWidget::turnReal4, &TitleWidget::closeReal4, &TitleWidget::real4Dragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "EventCenter"), ":/toolWidget/yuan-center", ":/toolWidget/center",
     &TitleWidget::turnEventCenter, &TitleWidget::closeEventCenter, &TitleWidget::eventCenterDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "Playback"), ":/toolWidget/yuan-playback", ":/toolWidget/playback",
     &TitleWidget::turnPlayBack, &TitleWidget::closePlayBack, &TitleWidget::playBackDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "EventHandle"), ":/toolWidget/yuan-eventpro", ":/toolWidget/eventpro",
     &TitleWidget::turnEventPro, &TitleWidget::closeEventPro, &TitleWidget::eventProDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "PlanConfig"), ":/toolWidget/yuan-doc", ":/toolWidget/ressetup",
     &TitleWidget::turnConfigSet, &TitleWidget::closeConfigSet, &TitleWidget::configSetDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "ResConfig"), ":/toolWidget/yuan-source", ":/toolWidget/resource",
     &TitleWidget::turnResManage, &TitleWidget::closeResManage, &TitleWidget::resManageDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "Vistor"), ":/toolWidget/yuan_vistor", ":/toolWidget/vistor",
     &TitleWidget::turnVistorSys, &TitleWidget::closeVistorSys, &TitleWidget::visitorSysDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "Profile"), ":/toolWidget/yuan_profile", ":/toolWidget/profile",
     &TitleWidget::turnProfile, &TitleWidget::closeProfile, &TitleWidget::profileDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "UserConfig"), ":/toolWidget/yuan-user", ":/toolWidget/yuan_user_hover",
     &TitleWidget::turnUserManage, &TitleWidget::closeUserManage, &TitleWidget::userManageDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "BasicConfig"), ":/toolWidget/yuan-setup", ":/toolWidget/resource",
     &TitleWidget::turnBasicManage, &TitleWidget::closeBasicManage, &TitleWidget::basicManageDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "FileConfig"), ":/toolWidget/yuan-doc", ":/toolWidget/resource",
     &TitleWidget::turnFileManage, &TitleWidget::closeFileManage, &TitleWidget::fileManageDragout},
    {QT_TRANSLATE_NOOP("TitleWidget", "Version"), ":/toolWidget/yuan-setup", ":/toolWidget/resource",
     &TitleWidget::turnVersionManage, &TitleWidget::closeVersionManage, &TitleWidget::versionManageDragout},
};

} // namespace

// Lets other code connect to an area's signals without a table of its own. For Home and Emap the
// second and third are null, so test them before connecting. AreaCount itself is not a valid
// argument.
TitleWidget::AreaSignals TitleWidget::areaSignals(Area area)
{
    return {kAreas[area].turn, kAreas[area].close, kAreas[area].dragOut};
}

namespace {

struct SystemButtonInfo
{
    const char *name; // picture name under ":/sysButton/" and ":/skin_sysButton/"
    const char *toolTip;
};

// Indexed by the system button's number, so the order must follow the enum; a swapped row would
// give a button the wrong picture and tooltip.
const SystemButtonInfo kSystemButtons[TitleWidget::SystemButtonCount] = {
    {"skin", QT_TRANSLATE_NOOP("TitleWidget", "change skin")},
    {"user", QT_TRANSLATE_NOOP("TitleWidget", "change user")},
    {"lock", QT_TRANSLATE_NOOP("TitleWidget", "lock screen")},
    {"help", QT_TRANSLATE_NOOP("TitleWidget", "help")},
    {"min", QT_TRANSLATE_NOOP("TitleWidget", "minimize")},
    {"max", QT_TRANSLATE_NOOP("TitleWidget", "maximize")},
    {"close", QT_TRANSLATE_NOOP("TitleWidget", "close")},
};

// Used both for the layout of the row and in availableWidth, so the two stay in step when a value
// changes.
constexpr int kLeftMargin = 20;
constexpr int kLogoSpacing = 20;
// Kept free between the last area button and the system buttons.
constexpr int kRightReserve = 10;

// The context is fixed to the one named in the tables' QT_TRANSLATE_NOOP marks; another context
// would not find the texts.
QString translated(const char *text)
{
    return QCoreApplication::translate("TitleWidget", text);
}

// "min" gives ":/sysButton/min" with the default skin and ":/skin_sysButton/min" with another.
QString systemPicture(const char *name, bool defaultSkin)
{
    return QStringLiteral("%1%2").arg(defaultSkin ? QStringLiteral(":/sysButton/") : QStringLiteral(":/skin_sysButton/"),
                                      QLatin1String(name));
}

} // namespace

TitleWidget::TitleWidget(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    setFixedHeight(QPixmap(QStringLiteral(":/background/top_bg_content")).height());
    // The row is laid out to the bar's width, never the other way round: the
    // bar must not hold the main window wider than the buttons it shows.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    m_barFont = font();
    m_barFont.setFamily(QStringLiteral("微软雅黑"));
    m_barFont.setPixelSize(14);
    m_barFont.setWeight(QFont::Bold);
    m_menuFont = m_barFont;
    m_menuFont.setPixelSize(12);
    m_menuFont.setWeight(QFont::Normal);
    setFont(m_barFont);

    // Must be known before the system buttons are made, because their pictures and the logo depend
    // on it.
    m_defaultSkin = Theme::instance()->isDefaultSkin();
    createSystemButtons();
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("titleLogo"));
    m_logo->setPixmap(Theme::instance()->getLogoPixmap(m_defaultSkin));
    m_skinChooser = new SkinChooseWidget(this);
    m_skinChooser->hide();
    createNavigationButtons();

    m_addButton = new QPushButton(this);
    m_addButton->setFixedSize(35, 60);
    m_addButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;background-image:url(:/toolWidget/add);"
        "background-position:center;background-repeat:no-repeat;border-style:hidden;}"
        "QPushButton:hover{background-image:url(:/toolWidget/add_hover);}"
        "QPushButton:pressed{background-image:url(:/toolWidget/add_hover);}"
        "QPushButton::menu-indicator{image:None;background:transparent;}"
        "QPushButton::menu-indicator:pressed,QPushButton::menu-indicator:open{image:None;background:transparent;}"));
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->hide();
    // Filled by refreshAreaButtons and attached to the add button only while the bar overflows.
    m_menu = new QMenu(this);
    m_menu->setFont(m_menuFont);
    // Its 10 pixels and the 35 of the add button make up the 45 of TitleBarLayout::kOverflowWidth;
    // change them together.
    m_spacer = new QSpacerItem(10, 100, QSizePolicy::Minimum, QSizePolicy::Minimum);

    // The pinned areas take the first two places, which TitleBarLayout::kPinnedCount counts on.
    // Later inserts go behind them.
    m_openButtons = {m_buttons[Home], m_buttons[Emap]};

    m_leftRow = new QHBoxLayout;
    m_leftRow->setSpacing(0);
    m_leftRow->setContentsMargins(kLeftMargin, 10, 0, 0);
    m_leftRow->addWidget(m_logo, 0, Qt::AlignVCenter);
    m_leftRow->addSpacing(kLogoSpacing);
    m_leftRow->addWidget(m_buttons[Home]);
    m_leftRow->addWidget(m_buttons[Emap]);

    auto *systemRow = new QHBoxLayout;
    systemRow->setSpacing(0);
    systemRow->setContentsMargins(0, 2, 0, 0);
    systemRow->addStretch();
    for (PushButton *button : m_systemButtons)
        systemRow->addWidget(button, 0, Qt::AlignTop);

    auto *rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(0);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addLayout(systemRow);
    rightColumn->addStretch(1);

    auto *barLayout = new QHBoxLayout(this);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    // Keeps the layout from setting a minimum size on the bar, which would undo the size policy
    // chosen above.
    barLayout->setSizeConstraint(QLayout::SetNoConstraint);
    barLayout->addLayout(m_leftRow);
    barLayout->addStretch();
    barLayout->addLayout(rightColumn);

    // Also refreshes the area buttons, so row, menu, spacer and add button have to exist by now.
    translateLanguage();
    setHomeSelected();

    connect(m_systemButtons[SkinButton], &QPushButton::clicked, this, &TitleWidget::onSlotClickedChangeSkins);
    connect(m_systemButtons[UserButton], &QPushButton::clicked, this, &TitleWidget::logout);
    connect(m_systemButtons[LockButton], &QPushButton::clicked, this, &TitleWidget::lockScreen);
    connect(m_systemButtons[HelpButton], &QPushButton::clicked, this, &TitleWidget::help);
    connect(m_systemButtons[MinButton], &QPushButton::clicked, this, &TitleWidget::showMin);
    connect(m_systemButtons[MaxButton], &QPushButton::clicked, this, &TitleWidget::fullScreen);
    connect(m_systemButtons[CloseButton], &QPushButton::clicked, this, &TitleWidget::closeWidget);
    for (int i = 0; i < AreaCount; ++i) {
        // A copy for the lambdas, which run long after the loop has ended.
        const Area area = Area(i);
        ToolButton *button = m_buttons[i];
        connect(button, &QToolButton::clicked, this, [this, area] { areaClicked(area); });
        // Home and Emap have no close signal, so their close and drag signals stay unconnected; a
        // handler would call through a null pointer.
        if (kAreas[i].close) {
            connect(button, &ToolButton::closeButtonClicked, this, [this, area] { areaClosed(area); });
            connect(button, &ToolButton::dragOut, this, [this, area] { areaDraggedOut(area); });
        }
    }
    connect(m_addButton, &QPushButton::clicked, this, &TitleWidget::addClicked);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &TitleWidget::onSlotChangedSkin);
    // The settings pages report their cancel through the bridge (there is none before a login).
    if (CCommon::hasInstance()) {
        CCommon *bridge = CCommon::Instance();
        connect(bridge, &CCommon::signal_basicdeviceCancel, this, &TitleWidget::onBasicSettingsCancelled);
        connect(bridge, &CCommon::signal_fileconfigCancle, this, &TitleWidget::onFileSettingsCancelled);
    }

    refreshAreaButtons();
}

// While the spacer is in the row, the layout owns and deletes it; deleting it here too would free
// it twice.
TitleWidget::~TitleWidget()
{
    // The spacer is in the row only while the bar overflows.
    if (m_leftRow->indexOf(m_spacer) < 0)
        delete m_spacer;
}

void TitleWidget::createSystemButtons()
{
    for (int i = 0; i < SystemButtonCount; ++i) {
        auto *button = new PushButton(this);
        button->setCursor(Qt::PointingHandCursor);
        m_systemButtons[i] = button;
    }
    // Enter or Return while focused must not log out or lock.
    m_systemButtons[UserButton]->installEventFilter(this);
    m_systemButtons[LockButton]->installEventFilter(this);
    // Sets a picture on every system button, so it comes after the loop that creates them.
    applySkinPictures(m_defaultSkin);
}

// Makes the buttons of all areas at once. Opening or closing an area later only moves its button
// in or out of m_openButtons, so the pointers stay valid as keys for areaOf.
void TitleWidget::createNavigationButtons()
{
    for (int i = 0; i < AreaCount; ++i) {
        auto *button = new ToolButton(QLatin1String(kAreas[i].picture), this);
        button->setFont(m_barFont);
        button->setCursor(Qt::PointingHandCursor);
        if (kAreas[i].close) {
            button->showCloseButton();
            button->enableDragOut();
        }
        m_buttons[i] = button;
    }
    m_buttons[Home]->setFixedSize(110, 73);
    m_buttons[Emap]->setFixedWidth(110);
}

// Reads m_fullScreen, so a caller that changes that flag must do so first.
void TitleWidget::applySkinPictures(bool defaultSkin)
{
    for (int i = 0; i < SystemButtonCount; ++i) {
        QString picture = systemPicture(kSystemButtons[i].name, defaultSkin);
        // The close button has one picture for both kinds of skin.
        if (i == CloseButton)
            picture = QStringLiteral(":/sysButton/close");
        else if (i == MaxButton && m_fullScreen) // a skin change keeps showing what the next click does
            picture = defaultSkin ? QStringLiteral(":/sysButton/return") : QStringLiteral(":/skin_sysButton/normal");
        m_systemButtons[i]->setImageName(picture);
    }
}

// In bar order: the shown buttons first, then those in the overflow menu.
QList<TitleWidget::Area> TitleWidget::openAreas() const
{
    QList<Area> areas;
    for (const ToolButton *button : m_openButtons)
        areas.append(areaOf(button));
    return areas;
}

TitleWidget::Area TitleWidget::areaOf(const ToolButton *button) const
{
    for (int i = 0; i < AreaCount; ++i) {
        if (m_buttons[i] == button)
            return Area(i);
    }
    // Not a button of this bar. The value is past the end of the tables and must not be used as an
    // index.
    return AreaCount;
}

// The width left for area buttons. For a bar of 1400, system buttons of 210 together and a logo of
// 200, Home starts at 240 and 1400 - 210 - 240 - 10 = 940 remain, enough for eight buttons of 110.
// A narrow bar can give a negative number; the plan then still shows the pinned two.
int TitleWidget::availableWidth() const
{
    // Up to the change-skin button, the leftmost of the system buttons.
    int systemWidth = 0;
    for (int i = SkinButton; i < SystemButtonCount; ++i)
        systemWidth += m_systemButtons[i]->width();
    const int homeLeft = kLeftMargin + m_logo->pixmap(Qt::ReturnByValue).width() + kLogoSpacing;
    return width() - systemWidth - homeLeft - kRightReserve;
}

// Takes the row and the menu apart and builds them again from m_openButtons, so it may be called
// at any time after the constructor has made the parts. Each change to that list needs a call.
void TitleWidget::refreshAreaButtons()
{
    m_leftRow->removeWidget(m_addButton);
    m_addButton->hide();
    // removeItem gives the spacer back without deleting it, so it can be added again below. The
    // test avoids removing it when the last layout had no overflow.
    if (m_leftRow->indexOf(m_spacer) >= 0)
        m_leftRow->removeItem(m_spacer);
    // Goes over the buttons of all areas, not just the open ones, so that the button of an area
    // closed since the last call disappears.
    for (ToolButton *button : m_buttons) {
        m_leftRow->removeWidget(button);
        button->hide();
    }
    m_menu->clear();

    for (ToolButton *button : qAsConst(m_openButtons))
        button->setFixedSize(TitleBarLayout::kButtonWidth, TitleBarLayout::kButtonHeight);

    const TitleBarLayout::Plan plan = TitleBarLayout::plan(m_openButtons.size(), availableWidth());
    for (int i = 0; i < m_openButtons.size(); ++i) {
        ToolButton *button = m_openButtons[i];
        // The first buttons of the list go into the row; the rest stay hidden and become menu
        // entries with the same text.
        if (i < plan.shown) {
            button->setFont(m_barFont);
            m_leftRow->addWidget(button);
            button->show();
            continue;
        }
        button->setFont(m_menuFont);
        const Area area = areaOf(button);
        QAction *entry = m_menu->addAction(QIcon(QLatin1String(kAreas[area].menuIcon)), button->text());
        entry->setFont(m_menuFont);
        // The entry carries the area, not the position, because positions change with each
        // reordering.
        connect(entry, &QAction::triggered, this, [this, area] { menuChosen(area); });
    }
    if (plan.overflow) {
        m_leftRow->addItem(m_spacer);
        m_leftRow->addWidget(m_addButton, 0, Qt::AlignTop);
        // A push button with a menu opens it by itself when pressed.
        m_addButton->setMenu(m_menu);
        m_addButton->show();
    } else {
        // Detaches the empty menu, so the hidden button does not keep it.
        m_addButton->setMenu(nullptr);
    }
}

// Marks one area and clears the others, hidden buttons included, so a button that comes back later
// does not show an old mark.
void TitleWidget::selectAlone(Area area)
{
    for (int i = 0; i < AreaCount; ++i)
        m_buttons[i]->setSelected(i == area);
}

// Changes the mark without emitting turnHome.
void TitleWidget::setHomeSelected()
{
    selectAlone(Home);
}

void TitleWidget::areaClicked(Area area)
{
    selectAlone(area);
    // The table holds a pointer to the signal; calling it on this object emits it.
    emit(this->*kAreas[area].turn)();
}

// Puts the area at the first place after the pinned ones. If it is already open it moves there:
// Home, Emap, Playback, Monitor1 becomes Home, Emap, Monitor1, Playback. No signal is emitted.
void TitleWidget::openArea(Area area)
{
    // Relies on Home and Emap being the first two values of the enum.
    if (area <= Emap || area >= AreaCount)
        return;
    // Removing first keeps a button from being listed twice; for an area that is not open it does
    // nothing.
    m_openButtons.removeOne(m_buttons[area]);
    m_openButtons.insert(TitleBarLayout::kPinnedCount, m_buttons[area]);
    selectAlone(area);
    refreshAreaButtons();
}

// Takes the area out of the bar without a signal and leaves the selection to the caller.
void TitleWidget::removeArea(Area area)
{
    if (area <= Emap || area >= AreaCount)
        return;
    m_openButtons.removeOne(m_buttons[area]);
    refreshAreaButtons();
}

// Undoes areaClosed when the area is to stay open: the button returns to the place noted in
// m_closedAt and is selected.
void TitleWidget::keepArea(Area area)
{
    if (area <= Emap || area >= AreaCount)
        return;
    m_openButtons.removeOne(m_buttons[area]);
    // The place is used if it lies behind the pinned buttons and within the list; a value equal to
    // the size appends at the end. Otherwise, as with -1 for an area that was not open, the button
    // goes to place 2.
    const bool known = m_closedAt >= TitleBarLayout::kPinnedCount && m_closedAt <= m_openButtons.size();
    m_openButtons.insert(known ? m_closedAt : TitleBarLayout::kPinnedCount, m_buttons[area]);
    selectAlone(area);
    refreshAreaButtons();
}

void TitleWidget::areaClosed(Area area)
{
    // The button leaves the bar before the main window hears of the close.
    m_closedAt = m_openButtons.indexOf(m_buttons[area]);
    removeArea(area);
    emit(this->*kAreas[area].close)();
}

// The bar stays as it is here; taking the button out is left to whoever receives the signal.
void TitleWidget::areaDraggedOut(Area area)
{
    emit(this->*kAreas[area].dragOut)();
}

void TitleWidget::menuChosen(Area area)
{
    // An entry of the menu first gets a visible place, then acts like a clicked button. The row is
    // rebuilt at the end from the new order.
    moveIntoView(m_openButtons.indexOf(m_buttons[area]));
    areaClicked(area);
    refreshAreaButtons();
}

void TitleWidget::moveIntoView(int index)
{
    // The same calculation as in refreshAreaButtons, so "visible" means the same in both.
    const int visible = TitleBarLayout::plan(m_openButtons.size(), availableWidth()).shown;
    const QList<int> order = TitleBarLayout::moveIntoView(m_openButtons.size(), index, visible);
    QList<ToolButton *> reordered;
    // The result lists old positions in their new order. An index of -1 gives the old order back.
    for (int position : order)
        reordered.append(m_openButtons[position]);
    m_openButtons = reordered;
}

// A cancel on either settings page closes both. The two slots differ in which close signal comes
// first, and m_closedAt keeps the place of the second.
void TitleWidget::onBasicSettingsCancelled()
{
    areaClosed(BasicManage);
    areaClosed(FileManage);
}

void TitleWidget::onFileSettingsCancelled()
{
    areaClosed(FileManage);
    areaClosed(BasicManage);
}

// Switches between full screen and normal size. The flag follows the clicks on this button and is
// not read from the window.
void TitleWidget::fullScreen()
{
    if (!m_fullScreen) {
        emit showFullScreen();
        m_fullScreen = true;
        m_systemButtons[MaxButton]->setToolTip(translated(QT_TRANSLATE_NOOP("TitleWidget", "shownormal")));
    } else {
        emit showNormal();
        m_fullScreen = false;
        m_systemButtons[MaxButton]->setToolTip(translated(QT_TRANSLATE_NOOP("TitleWidget", "maximize")));
    }
    // The accessible name repeats the tooltip, so a screen reader also names what the next click
    // does.
    m_systemButtons[MaxButton]->setAccessibleName(m_systemButtons[MaxButton]->toolTip());
    // After the flag has changed, because the picture is chosen by it.
    applySkinPictures(m_defaultSkin);
    emit winFullStatusNow(m_fullScreen);
}

void TitleWidget::onSlotClickedChangeSkins()
{
    m_skinChooser->resize(640, 480);
    // Before the chooser is shown, its current row is set to the stored skin, so a choice left
    // unsaved earlier does not reappear.
    m_skinChooser->onSlotSelCurentSkinStatus();
    m_skinChooser->show();
    emit showSkinChooser();
}

void TitleWidget::onSlotChangedSkin(bool defaultSkin)
{
    m_defaultSkin = defaultSkin;
    m_logo->setPixmap(Theme::instance()->getLogoPixmap(defaultSkin));
    // The maximise button keeps the picture of the window's present state.
    applySkinPictures(defaultSkin);
    // paintEvent fills the bar for the default skin only, so a change of skin needs a repaint.
    update();
}

// Writes a debug line only; the menu opens through setMenu, not from here.
void TitleWidget::addClicked()
{
    qCDebug(lcShell) << Q_FUNC_INFO << rect();
}

void TitleWidget::translateLanguage()
{
    // Closed areas are translated too, so a button opened later already has the right language.
    for (int i = 0; i < AreaCount; ++i)
        m_buttons[i]->setText(translated(kAreas[i].text));
    for (int i = 0; i < SystemButtonCount; ++i) {
        // The tooltip names what the next click does, in full screen too.
        const QString tip = (i == MaxButton && m_fullScreen) ? translated(QT_TRANSLATE_NOOP("TitleWidget", "shownormal"))
                                                              : translated(kSystemButtons[i].toolTip);
        m_systemButtons[i]->setToolTip(tip);
        m_systemButtons[i]->setAccessibleName(tip);
    }
    m_addButton->setToolTip(tr("More"));
    m_addButton->setAccessibleName(tr("More"));
    // Menu entries carry the button texts.
    refreshAreaButtons();
}

bool TitleWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == m_systemButtons[UserButton] || watched == m_systemButtons[LockButton])) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Swallows the two keys for the change-user and lock buttons. Other keys, such as Space,
        // pass through and work as usual.
        if (key == Qt::Key_Enter || key == Qt::Key_Return)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Left empty on purpose of effect: the event stays accepted, so keys that reach the bar are not
// passed on to the parent widget.
void TitleWidget::keyPressEvent(QKeyEvent *)
{
}

void TitleWidget::paintEvent(QPaintEvent *)
{
    if (!Theme::instance()->isDefaultSkin())
        return; // the main window's skin shows through
    QPainter painter(this);
    const QColor colour = Theme::instance()->getColor();
    // Pen and brush share the colour, so the rectangle has no visible outline.
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawRect(rect());
}

// The width decides how many buttons fit, so the row and the menu are worked out again after each
// resize.
void TitleWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshAreaButtons();
}

void TitleWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts whatever is dragged in as a move, without looking at its data.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TitleWidget::changeEvent(QEvent *event)
{
    // The texts were set once in the constructor, so they must be set again when the application's
    // translator changes.
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}
