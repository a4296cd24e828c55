#pragma once
// A menu that reports a left press together with its object name and title;
// a press on an entry that opens another YMenu reports that menu instead.

#include <QMenu>

class YMenu : public QMenu
{
    Q_OBJECT
public:
    explicit YMenu(QWidget *parent = nullptr);
    YMenu(const QString &title, QWidget *parent = nullptr);

signals:
    void signalPressed(QString name, QString title);
    void signalClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
