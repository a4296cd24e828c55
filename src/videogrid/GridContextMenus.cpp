/*
 * Builds the live and bind menus on first request and keeps their looks apart from the menus
 * themselves. An applied look is stored first and reaches the actions only when the menu exists; a
 * menu made later starts from the stored one. A chosen entry leaves as liveTriggered or
 * bindTriggered, so the receiver needs no access to the actions.
 */
#include "videogrid/GridContextMenus.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

namespace {

const char kMenuSheet[] = "QMenu{background-color:white;border-style:hidden;}"
                          "QMenu::item:selected{background:rgba(100, 100, 100, 150);}"
                          "QMenu::icon:checked{border-style:hidden;background:#d5e0ea;}";

// An empty icon path leaves the action's present icon in place, so a look can't remove one.
void applyLook(QAction *action, const MenuEntryLook &look)
{
    action->setText(look.text);
    if (!look.icon.isEmpty())
        action->setIcon(QIcon(look.icon));
    action->setEnabled(look.enabled);
}

QMenu *makeMenu(QWidget *grid, const QFont &font)
{
    auto *menu = new QMenu(grid);
    menu->setStyleSheet(QLatin1String(kMenuSheet));
    menu->setFont(font);
    return menu;
}

}  // namespace

GridContextMenus::GridContextMenus(QWidget *grid)
    : QObject(grid),
      m_grid(grid),
      m_liveLook(GridMenuRules::initialLiveMenu()),
      m_bindLook(GridMenuRules::initialBindMenu())
{
}

GridContextMenus::~GridContextMenus() = default;

QMenu *GridContextMenus::liveMenu(const QFont &font)
{
    // The font counts only on the first call; later calls return the same menu unchanged.
    if (m_liveMenu)
        return m_liveMenu;
    m_liveMenu = makeMenu(m_grid, font);
    m_liveMenu->setFixedWidth(220);
    for (int i = 0; i < GridMenuRules::LiveEntryCount; ++i) {
        const auto entry = static_cast<GridMenuRules::LiveEntry>(i);
        if (entry == GridMenuRules::Capture || entry == GridMenuRules::FullScreen)
            m_liveMenu->addSeparator();
        m_liveActions[i] = m_liveMenu->addAction(QString());
        // The entry is captured by value, since the lambda runs long after the loop has ended.
        connect(m_liveActions[i], &QAction::triggered, this, [this, entry] { emit liveTriggered(entry); });
    }
    applyLiveLook(m_liveLook);
    return m_liveMenu;
}

QMenu *GridContextMenus::bindMenu(const QFont &font)
{
    if (m_bindMenu)
        return m_bindMenu;
    m_bindMenu = makeMenu(m_grid, font);
    // Shown in this order; the entries keep the order of BindEntry.
    const GridMenuRules::BindEntry order[] = {GridMenuRules::CloseVideo, GridMenuRules::CloseAllVideo,
                                              GridMenuRules::CancelBind, GridMenuRules::CancelAllBind,
                                              GridMenuRules::ChangeStream};
    for (GridMenuRules::BindEntry entry : order) {
        if (entry == GridMenuRules::CancelBind)
            m_bindMenu->addSeparator();
        // Filed under the entry, not the place shown, so bindAction() and applyBindLook() find
        // each action by its BindEntry number.
        m_bindActions[entry] = m_bindMenu->addAction(QString());
        connect(m_bindActions[entry], &QAction::triggered, this, [this, entry] { emit bindTriggered(entry); });
    }
    applyBindLook(m_bindLook);
    return m_bindMenu;
}

void GridContextMenus::applyLiveLook(const GridMenuRules::LiveMenuLook &look)
{
    m_liveLook = look;
    if (!m_liveMenu)
        return;
    for (int i = 0; i < GridMenuRules::LiveEntryCount; ++i)
        applyLook(m_liveActions[i], look[i]);
}

void GridContextMenus::applyBindLook(const GridMenuRules::BindMenuLook &look)
{
    m_bindLook = look;
    if (!m_bindMenu)
        return;
    for (int i = 0; i < GridMenuRules::BindEntryCount; ++i)
        applyLook(m_bindActions[i], look[i]);
}

// Works on a copy of the current look and keeps the entry's enabled state: a Platform entry that
// was disabled stays disabled, whatever platformEntry() returns.
void GridContextMenus::applyPlatformLook(bool ptzOn)
{
    GridMenuRules::LiveMenuLook look = m_liveLook;
    const bool enabled = look[GridMenuRules::Platform].enabled;
    look[GridMenuRules::Platform] = GridMenuRules::platformEntry(ptzOn);
    look[GridMenuRules::Platform].enabled = enabled;
    applyLiveLook(look);
}
