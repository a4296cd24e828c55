#pragma once
// One tile of the view-plan page: name, miniature, enable box, modify and
// delete; or, with window count -1, the tile that starts a new view plan.

#include <QFont>
#include <QWidget>

#include <functional>

class PlanViewIconWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class PlanViewIcon : public QWidget
{
    Q_OBJECT
public:
    PlanViewIcon(QWidget *parent, int planviewId, const QString &name);

    int planViewId() const { return m_planviewId; }
    void setPlanViewId(int id) { m_planviewId = id; }
    bool isNewTile() const { return m_newTile == 1; }
    void setWndNum(int wndNum);
    int wndNum() const;
    void setEnabledState(bool enabled);
    void setName(const QString &name);
    QString name() const { return m_name; }
    QCheckBox *enableBox() const { return m_enable; }
    QPushButton *modifyButton() const { return m_modify; }
    QPushButton *deleteButton() const { return m_delete; }
    // Answers the delete question (Yes 0x4000); a message box by default.
    void setQuestion(std::function<int(const QString &title, const QString &text)> ask);

signals:
    void modifyPlanView(int planviewId);
    void delPlanView(int planviewId);
    void clicked();
    void planviewCheckStateSignal(int planviewId, int state);

public slots:
    void modifySlot() { emit modifyPlanView(m_planviewId); }
    void delSlot();
    void stateChangedSlot(int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_newTile = 0;
    int m_planviewId;
    QString m_name;
    QLabel *m_nameLabel;
    PlanViewIconWidget *m_miniature;
    QCheckBox *m_enable;
    QPushButton *m_modify;
    QPushButton *m_delete;
    QVBoxLayout *m_layout;
    QFont m_font;
    std::function<int(const QString &, const QString &)> m_ask;
};
