#pragma once
// The PTZ tab of a live page's tool column: the direction pad, the iris, focus
// and zoom rows, the speed slider, 3D positioning and the mouse-simulation switch,
// the presets of the selected channel and, behind the tab header, the tour page.
// Every device action is one request posted through the bridge; none waits.
//
// The channel comes in through presetPointMsgSlot (channel id text, press x, y),
// from its grid page or from the video-wall operation page.

#include "db/PresetPointDatabase.h"

#include <QFont>
#include <QHash>
#include <QWidget>

class IrRegularButton;
class PTZTabWidget;
class PointPatroWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Slider;
class StepSliderWidget;

class PtzOperateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PtzOperateWidget(QWidget *parent = nullptr);

    static constexpr int InitialSpeed = 5;
    static constexpr int LensSpeed = 5;

    void setRealtimeMonitorType(int page);
    int realtimeMonitorType() const { return m_page; }
    int currentDeviceId() const { return m_deviceId; }
    int currentWaynum() const { return m_waynum; }

    // For the live page's layout and the tests.
    IrRegularButton *padButton(int index) const { return m_padButtons[index]; }
    Slider *lensRow(int index) const { return m_lensRows[index]; }
    StepSliderWidget *speedSlider() const { return m_speed; }
    QToolButton *position3DButton() const { return m_position3D; }
    QToolButton *mouseButton() const { return m_mouse; }
    PTZTabWidget *tabHeader() const { return m_tabs; }
    PointPatroWidget *tourPage() const { return m_tourPage; }
    QComboBox *presetBox() const { return m_presetBox; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *gotoButton() const { return m_gotoButton; }
    QPushButton *setButton() const { return m_setButton; }
    QWidget *presetPage() const { return m_presetPage; }

signals:
    void presetPointMsg(const QString &channelKey, int x, int y);
    void showPTZ(bool show);

public slots:
    // The channel to steer: its id as decimal text and the press position in its
    // window. A text that names no channel leaves the panel without one.
    void presetPointMsgSlot(const QString &channelKey, int x, int y);
    void deleteDeviceSlot(int deviceId);

    void lefttopSlot(int on);
    void topSlot(int on);
    void righttopSlot(int on);
    void leftSlot(int on);
    void sitSlot(int on);
    void rightSlot(int on);
    void leftdownSlot(int on);
    void downSlot(int on);
    void rightdownSlot(int on);
    void aperturePlusSlot(int on);
    void apertureSubSlot(int on);
    void focusPlusSlot(int on);
    void focusSubSlot(int on);
    void zoomPlusSlot(int on);
    void zoomSubSlot(int on);
    void valueChangedSlot(int value);
    void position3DSlot();
    void mouse_buttonClicked();
    void addPresetPointSlot();
    void posto_buttonClickedSlot();
    void delPresetPointSlot();
    void showPresetPointPage();
    void showSpotPatroPage();
    void showAdditionalFunctionPage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildPad(QWidget *pad);
    bool channelPlays() const;
    // The item whose text is exactly this name; -1 when none.
    int presetIndexNamed(const QString &name) const;
    // What a press started: the release stops it on the same channel at the same
    // speed, whether the channel still plays or the panel has moved on.
    struct Motion
    {
        int deviceId = 0;
        int waynum = 0;
        int speed = 0;
    };
    // Press (0) starts only when the channel plays; release (1) stops exactly
    // what its press started. False when the edge sends nothing.
    bool admitEdge(int key, int on, int speed, Motion *motion);
    void moveHead(int direction, int on);
    void moveLens(int command, int group, int on);
    void setChannelControlsEnabled(bool enabled);
    void writePresetLog(const QString &presetName);

    int m_page = 0;
    int m_deviceId = 0;
    int m_waynum = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    QFont m_font;
    PresetPointDatabase m_presetDatabase;
    QHash<int, Motion> m_held; // pad and lens motions started and not yet stopped

    QVBoxLayout *m_layout = nullptr;
    IrRegularButton *m_padButtons[9] = {};
    Slider *m_lensRows[3] = {};
    QLabel *m_speedLabel = nullptr;
    StepSliderWidget *m_speed = nullptr;
    QToolButton *m_position3D = nullptr;
    QToolButton *m_mouse = nullptr;
    PTZTabWidget *m_tabs = nullptr;
    QWidget *m_presetPage = nullptr;
    QComboBox *m_presetBox = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_gotoButton = nullptr;
    QPushButton *m_setButton = nullptr;
    PointPatroWidget *m_tourPage = nullptr;
};
