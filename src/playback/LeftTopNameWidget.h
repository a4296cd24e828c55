#pragma once
// The header cell above the window-name column.

#include <QWidget>

class QLabel;

class LeftTopNameWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LeftTopNameWidget(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_label = nullptr;
};
