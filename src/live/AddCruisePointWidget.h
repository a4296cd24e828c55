#pragma once
// The frameless dialog that adds a step to the shown tour path of the shown
// channel: one of the channel's presets, a dwell time and a speed. The first step
// of a path also creates the path's stored row, in the same transaction.

#include "db/PresetPointDatabase.h"
#include "records/SharedRecords.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class AddCruisePointWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AddCruisePointWidget(QWidget *parent = nullptr);

    static constexpr int DefaultTime = 5;
    static constexpr int DefaultSpeed = 30;

    void setChannel(int deviceId, int waynum, int channelId);
    void setPathName(const QString &pathName);
    void loadPresetPoints();
    void appendPresetPoints(const QList<PRESETPOINT> &presetPoints);
    void removePresetPoint(int presetPointId);

    QComboBox *presetBox() const { return m_presetBox; }
    QSpinBox *timeSpinBox() const { return m_timeSpinBox; }
    QSpinBox *speedSpinBox() const { return m_speedSpinBox; }
    QPushButton *saveButton() const { return m_saveButton; }

signals:
    void addPresetPointBind(PRESETPOINTBIND bind);

public slots:
    void saveSlot();
    void cancelSlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void resetFields();

    bool m_dragging = false;
    int m_deviceId = 0;
    int m_waynum = 0;
    int m_channelId = 0;
    QString m_pathName;
    QPoint m_dragWindowOrigin;
    QPoint m_dragMouseOrigin;
    QComboBox *m_presetBox = nullptr;
    QSpinBox *m_timeSpinBox = nullptr;
    QSpinBox *m_speedSpinBox = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    PresetPointDatabase m_presetDatabase;
};
