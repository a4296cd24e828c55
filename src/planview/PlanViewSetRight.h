#pragma once
// The editor's channel picker: the group tree channels are dragged or
// double-clicked from, the memo, Save and Cancel. It stores nothing; Save
// says whether a new plan is added or the plan with the stored id modified.

#include "records/SharedRecords.h"

#include <QWidget>

class DeviceTree;
class Label;
class QLabel;
class QPushButton;
class QTextEdit;

class PlanViewSetRight : public QWidget
{
    Q_OBJECT
public:
    explicit PlanViewSetRight(QWidget *parent = nullptr);

    void setModifyMode(bool on) { m_modify = on; }
    bool isModifyMode() const { return m_modify; }
    void setPlanViewId(int planviewId) { m_planviewId = planviewId; }
    int planViewId() const { return m_planviewId; }
    QString memoText() const;
    void setMemoText(const QString &text);
    void clearMemo();
    DeviceTree *tree() const { return m_tree; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void addPlanviewSignal();
    void modifyPlanviewSignal(int planviewId);
    void cancel();
    void selectChannel(QString key);
    void play(PLAYDATA play);

public slots:
    void saveSlot();
    void cancelSlot() { emit cancel(); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    bool m_modify = false;
    int m_planviewId = 0;
    Label *m_caption;
    DeviceTree *m_tree;
    QLabel *m_memoCaption;
    QTextEdit *m_memo;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
