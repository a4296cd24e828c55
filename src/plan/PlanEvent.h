#pragma once
// The alarm-plan wizard page: name and description over the three steps. It
// creates or modifies the plan in the engine's edit buffer and stores it on finish.

#include <QWidget>

class PlanNavigationWidget;
class QLineEdit;

class PlanEvent : public QWidget
{
    Q_OBJECT
public:
    // Name and description fields hold at most this many UTF-8 bytes.
    static constexpr int kTextBytes = 255;

    explicit PlanEvent(QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *descriptionField() const { return m_description; }
    PlanNavigationWidget *navigator() const { return m_navigator; }

signals:
    void cancelNavigation();
    void finishNavigation();

public slots:
    void cancelNavigationSlot();
    void finishNavigationSlot();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_description = nullptr;
    PlanNavigationWidget *m_navigator = nullptr;
};
