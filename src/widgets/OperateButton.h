#pragma once
// A caption with a 16x16 picture button; one of the three of OperatorGroupButton.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class OperateButton : public QWidget
{
    Q_OBJECT
public:
    // Reads "system/netprofile" for the caption size.
    OperateButton(const QString &text, QWidget *parent = nullptr);
    // With the setting already read by the table that fills its rows.
    OperateButton(const QString &text, int netProfile, QWidget *parent = nullptr);

    void setImage(const QString &image);
    QLabel *caption() const { return m_caption; }
    QPushButton *pictureButton() const { return m_button; }

signals:
    void clicked();

public slots:
    void button_clicked();

private:
    QLabel *m_caption = nullptr;
    QPushButton *m_button = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
