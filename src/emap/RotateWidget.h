#pragma once
// The small popup that turns a camera icon: a slider of 0..359 degrees that turns
// the icon live, Save and Cancel. Application-modal; it deletes itself when closed.

#include <QWidget>

class QPushButton;
class QSlider;

class RotateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RotateWidget(QWidget *parent = nullptr);

    QSlider *slider() const { return m_slider; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void signalValueChanged(int angle);
    void signalSave(int angle);
    void signalNotSave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QSlider *m_slider;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
