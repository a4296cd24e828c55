#pragma once
// The grid's two right-click menus: the live menu and the view-plan editor's
// bind menu. Made on first use; each opening applies the look the rules give.

#include "videogrid/GridMenuRules.h"

#include <QObject>

#include <array>

class QAction;
class QFont;
class QMenu;
class QWidget;

class GridContextMenus : public QObject
{
    Q_OBJECT
public:
    explicit GridContextMenus(QWidget *grid);
    ~GridContextMenus() override;

    QMenu *liveMenu(const QFont &font);
    QMenu *bindMenu(const QFont &font);
    QAction *liveAction(GridMenuRules::LiveEntry entry) { return m_liveActions[entry]; }
    QAction *bindAction(GridMenuRules::BindEntry entry) { return m_bindActions[entry]; }

    const GridMenuRules::LiveMenuLook &liveLook() const { return m_liveLook; }
    void applyLiveLook(const GridMenuRules::LiveMenuLook &look);
    const GridMenuRules::BindMenuLook &bindLook() const { return m_bindLook; }
    void applyBindLook(const GridMenuRules::BindMenuLook &look);
    // The platform entry only, after PTZ mode was switched from the menu.
    void applyPlatformLook(bool ptzOn);

signals:
    void liveTriggered(GridMenuRules::LiveEntry entry);
    void bindTriggered(GridMenuRules::BindEntry entry);

private:
    QWidget *m_grid;
    QMenu *m_liveMenu = nullptr;
    QMenu *m_bindMenu = nullptr;
    std::array<QAction *, GridMenuRules::LiveEntryCount> m_liveActions{};
    std::array<QAction *, GridMenuRules::BindEntryCount> m_bindActions{};
    GridMenuRules::LiveMenuLook m_liveLook;
    GridMenuRules::BindMenuLook m_bindLook;
};
