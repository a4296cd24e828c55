#pragma once
// The "Resource Management" work area: a tab bar over three pages, device
// management (0), group management (1) and the video-wall configuration (2).
// The video-wall page belongs to its own subsystem, which registers how it is
// made (setTvWallPageMaker); its tab stays disabled until then.

#include "widgets/AreaWindowFrame.h"

#include <QList>

#include <functional>

class DeviceManage;
class QStackedWidget;
class QVBoxLayout;
class ResourceManageCtrlBar;

class ResourceManege : public AreaWindowFrame
{
    Q_OBJECT
public:
    using PageMaker = std::function<QWidget *(QWidget *parent)>;

    // The video-wall subsystem's page; windows already built get it at once.
    // A null maker leaves existing pages alone.
    static void setTvWallPageMaker(PageMaker maker);

    explicit ResourceManege(QWidget *parent = nullptr);
    ~ResourceManege() override;

    void setHasManageSelectAll(bool flag);

    DeviceManage *deviceManage() const { return m_deviceManage; }
    QWidget *groupPage() const { return m_groupPage; }
    QWidget *tvWallPage() const { return m_tvWallPage; }
    ResourceManageCtrlBar *tabBar() const { return m_tabBar; }
    QStackedWidget *pages() const { return m_pages; }
    PushButton *titleButton(int which) const;  // 0 close, 1 max, 2 return

signals:
    void maxResourManage();
    void deviceTableChanged();
    void groupNumChanged();

public slots:
    void showDeviceManage();
    void showGroupManage();
    void showTelevisionWall();
    void maxClicked() { minAndMaxClicked(); }
    void groupNumChangedSlot();

protected:
    void changeEvent(QEvent *event) override;

private:
    void installPage(int index, QWidget *page);
    void retranslateUi();

    static QList<ResourceManege *> &windows();

    ResourceManageCtrlBar *m_tabBar = nullptr;
    QStackedWidget *m_pages = nullptr;
    DeviceManage *m_deviceManage = nullptr;
    QWidget *m_groupPage = nullptr;
    QWidget *m_tvWallPage = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
