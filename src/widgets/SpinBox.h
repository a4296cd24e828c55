#pragma once
// A captioned spin box for a dwell time in a table row, reporting the row.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QSpinBox;

class SpinBox : public QWidget
{
    Q_OBJECT
public:
    explicit SpinBox(QWidget *parent = nullptr);

    void setMinimum(int minimum);
    void setValue(int value);
    void setRow(int row);
    QSpinBox *spinBox() const { return m_spinBox; }

signals:
    void valueChanged(int row, int value);
    void selectCurIndex(int row);

public slots:
    void valueChangedSlot(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_caption = nullptr;
    QSpinBox *m_spinBox = nullptr;
    QHBoxLayout *m_layout = nullptr;
    int m_row = 0;
};
