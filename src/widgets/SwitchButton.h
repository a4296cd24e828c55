#pragma once
// An on/off switch drawn from two pictures; a double click switches it once.
// Placed in a view, the view keeps the keyboard on the highlighted row (see RowFocus).

#include <QWidget>

class QHBoxLayout;
class QPushButton;

class SwitchButton : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchButton(QWidget *parent = nullptr);

    // Sets the state and its picture without a signal.
    void setSwitchStatus(bool on);
    bool isOn() const { return m_on; }
    QPushButton *pictureButton() const { return m_button; }

signals:
    void clicked();
    void signalturnOn();
    void signalturnOff();

public slots:
    void clickedSlot();

private:
    void showPicture();

    QPushButton *m_button = nullptr;
    QHBoxLayout *m_layout = nullptr;
    bool m_on = false;
};
