#pragma once
// The lock of the client while the operator is away: an application-modal lock
// picture that a short click, or any key, opens into a user name and password
// panel; it closes, unlocking the client, only for the logged-in user's password.
// The panel folds back when the pointer leaves it, not when the refusal's box
// opens over it: the keyboard stays in the fields.

#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class lockscreen : public QWidget
{
    Q_OBJECT
public:
    explicit lockscreen(QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // A press released within this time is a click that opens the panel; a longer one drags.
    static bool isClick(qint64 pressedMs) { return pressedMs >= 0 && pressedMs <= 200; }
    static QSize expandedSize() { return QSize(310, 180); }
    // Places the lock picture in the middle of the area (a screen's free area):
    // a frameless window that no window manager places would open in its corner.
    void centreOn(const QRect &area);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initWidgets();
    void translateLanguage();
    void expand();
    void collapse();
    // The keyboard to the user name box while it is empty, else to the password box.
    void offerNextField();
    // Refuses the try: the box, then the keyboard in the emptied password box.
    void refuse();
    QList<QWidget *> panelWidgets() const;

    QPixmap m_shadow;
    QPixmap m_lock;
    bool m_expanded = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QElapsedTimer m_pressTimer;
    // The refusal's box is open over the panel.
    bool m_refusing = false;
    // Where the keyboard was when the panel folded: the field (null: none), its
    // cursor and its selection, given back as they were when the panel opens.
    QLineEdit *m_foldedField = nullptr;
    int m_foldedCursor = 0;
    int m_foldedSelectionStart = -1;
    int m_foldedSelectionLength = 0;

    QLabel *m_messageLabel = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_unlockButton = nullptr;
};
