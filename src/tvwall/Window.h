#pragma once
// One window of a decoder output: the sources it shows, one line each.

#include <QWidget>

class Window : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // The text is its tool tip too.
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
