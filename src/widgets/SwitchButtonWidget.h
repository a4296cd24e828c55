/*
 * Declares a widget that only reports which of its two buttons was clicked; the moving itself is
 * left to whoever connects to its signals.
 */
#pragma once
// Two arrow buttons that move items between two lists.

#include <QWidget>

class QPushButton;
class QVBoxLayout;

class SwitchButtonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchButtonWidget(QWidget *parent = nullptr);

    QPushButton *rightButton() const { return m_right; }
    QPushButton *leftButton() const { return m_left; }

signals:
    void rightButtonClicked();
    void leftButtonClicked();

public slots:
    void leftButtonClickedSlot();
    void rightButtonClickedSlot();

private:
    QPushButton *m_right = nullptr;
    QPushButton *m_left = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
