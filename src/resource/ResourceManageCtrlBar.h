/*
 * Declares a bar whose Tab values index its buttons and must also match the page order of the
 * window using it. The public slots do what a click does: calling one moves the mark and emits the
 * signal.
 */
#pragma once
// The tab bar of the resource management window.

#include <QWidget>

class QPushButton;

class ResourceManageCtrlBar : public QWidget
{
    Q_OBJECT
public:
    enum Tab { DeviceTab = 0, GroupTab = 1, TvWallTab = 2 };

    explicit ResourceManageCtrlBar(QWidget *parent = nullptr);

    QPushButton *button(Tab tab) const { return m_buttons[tab]; }
    Tab chosen() const { return m_chosen; }

signals:
    void deviceManageClicked();
    void groupManageClicked();
    void televisionWallClicked();

public slots:
    void deviceManageSlot();
    void groupManageSlot();
    void televisionWallSlot();

protected:
    void changeEvent(QEvent *event) override;

private:
    void choose(Tab tab);
    void retranslateUi();

    QPushButton *m_buttons[3] = {};
    Tab m_chosen = DeviceTab;
};
