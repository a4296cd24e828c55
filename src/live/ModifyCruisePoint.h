/*
 * Keeps the id of the step being edited from setPresetPointBind until a cancel or the next step. A
 * save leaves it set, so the owner can ask for it afterwards.
 */
#pragma once
// The small frameless dialog that changes a tour step's dwell time.

#include "db/PresetPointDatabase.h"

#include <QFont>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class ModifyCruisePoint : public QWidget
{
    Q_OBJECT

public:
    explicit ModifyCruisePoint(QWidget *parent = nullptr);

    void setPresetPointBind(int bindId, const QString &name, int time);
    int bindId() const { return m_curBindId; }
    int timeValue() const;

    QSpinBox *timeSpinBox() const { return m_timeSpinBox; }
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QPushButton *saveButton() const { return m_saveButton; }

signals:
    // Carries no values: the receiver takes the step from bindId() and the new time from
    // timeValue().
    void saveData();

public slots:
    void saveSlot();
    void cancelSlot();
    void spinValuedChangedSlot(const QString &text);

private:
    // 0 while no step is chosen; saveSlot then writes nothing.
    int m_curBindId = 0;
    QFont m_font;
    QSpinBox *m_timeSpinBox = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    PresetPointDatabase m_presetDatabase;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
