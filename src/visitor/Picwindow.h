/*
 * Declares a window that keeps the loaded picture and repaints from it, so the file is read once
 * for each setPicture() call.
 */
#pragma once
// A small window that shows one person's photo.

#include <QPixmap>
#include <QWidget>

class QPushButton;

class Picwindow : public QWidget
{
    Q_OBJECT
public:
    explicit Picwindow(QWidget *parent = nullptr);

    void setPicture(const QString &path);
    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_close = nullptr;
    QPixmap m_picture;
};
