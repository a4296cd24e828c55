#pragma once
// A small fixed-size attention box with an icon, a bold title, a wrapped text, an
// optional "remember" check box and one or two buttons.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class MsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit MsgBox(QWidget *parent = nullptr);

    void setInfo(const QString &title, const QString &text, const QPixmap &icon, bool hideCheckBox, bool hideOk);
    // Shows a text with the attention icon and one "ok" button; every way out rejects, so 0.
    static int showAttention(const QString &title, const QString &text);

    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QCheckBox *checkBox() const { return m_checkBox; }
    QLabel *textLabel() const { return m_textLabel; }

signals:
    void msgChecked(bool ticked, bool ok);
    void okMessageHidden(bool ticked);

public slots:
    void okOperate();
    void cancelOperate();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_iconLabel = nullptr;
    QString m_okText;
    QString m_cancelText;
    QCheckBox *m_checkBox = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_dragging = false;
    int m_offsetX = 0;
    int m_offsetY = 0;
};
