#pragma once
// A one-line label that shows as much of its text as its width holds: a text
// that does not fit ends with "…" and is whole in the tool tip. It asks for
// the room of its whole text but takes less, so a layout can give a caption
// beside it the room the caption needs.

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showFitting();

    QString m_fullText;
};
