#pragma once
// One device page (encoders or decoders): the online search on top, the bar
// that folds it away, and the devices of this kind already added below.

#include <QWidget>

class HasManageDeviceWidget;
class OnlineDeviceWidget;
class SwitchCtrlBar;

class Encoder : public QWidget
{
    Q_OBJECT
public:
    explicit Encoder(QWidget *parent = nullptr);

    // 1 encoders, 2 decoders.
    void setDeviceType(int type);
    void refreshDeviceTable();

    OnlineDeviceWidget *onlineDevices() const { return m_online; }
    SwitchCtrlBar *switchBar() const { return m_switchBar; }
    HasManageDeviceWidget *managedDevices() const { return m_managed; }

signals:
    void deviceTableChanged();

public slots:
    // true folds the online search away, false shows it.
    void switchCtrlSlot(bool folded);

private:
    OnlineDeviceWidget *m_online = nullptr;
    SwitchCtrlBar *m_switchBar = nullptr;
    HasManageDeviceWidget *m_managed = nullptr;
};
