#pragma once
// A 16x16 picture button with a short caption that deletes (reporting its value) or adds.
// Placed in a view, the view keeps the keyboard on the highlighted row (see RowFocus);
// a double click presses it once.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class DeleteButton : public QWidget
{
    Q_OBJECT
public:
    explicit DeleteButton(QWidget *parent = nullptr);

    void setDeleteMode(bool on);
    void setImage(const QString &image);
    void setLabelText(const QString &text);
    void setBindData(int value);
    QPushButton *pictureButton() const { return m_button; }
    QLabel *caption() const { return m_caption; }

signals:
    void delBindData(int value);
    void addClicked();

public slots:
    void del_buttonClicked();

private:
    QPushButton *m_button = nullptr;
    QLabel *m_caption = nullptr;
    QHBoxLayout *m_layout = nullptr;
    bool m_deleteMode = true;
    int m_value = 0;
};
