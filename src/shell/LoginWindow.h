#pragma once
// The login dialog: user name and password checked against the users of the
// logs store, "Keep Password" and "Auto Login" remembered in loginconfig.txt,
// and on the very first start the typed user becomes the first user.

#include <QDialog>
#include <QPalette>
#include <QPoint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LoginWindow(QWidget *parent = nullptr);

    // Reads loginconfig.txt and presets the dialog; with "Auto Login" and a user
    // that still exists it logs in at once. 1 when logged in, otherwise 0 (the
    // caller then runs the dialog).
    int initLogin();

    // The sub title of the theme file in the current language: the shipped title
    // has a translation; an installation's own title shows as written.
    static QString subTitleText();

    // Whether the password box holds the mask of a kept password.
    bool isPasswordMasked() const { return m_passwordMasked; }

signals:
    void loginSuccess();
    void closeWnd();
    void minimizedWnd();

public slots:
    void translateLanguage();
    void usernameTextChanged(const QString &text);
    void passwdTextChanged(const QString &text);
    void posChanged(int oldPosition, int newPosition);
    void closeWindow();
    void minWindow();
    // 1 when logged in (the dialog is then accepted and closed), otherwise 0.
    int loginRightNow();
    void closeLoginWnd();
    void stateChangedSlot(int state);
    void rememberChangedSlot(int state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildWidgets();
    void connectWidgets();
    void startDrag(const QPoint &globalPosition);
    void dragTo(const QPoint &globalPosition);
    void updateCursor(const QPoint &position);
    void showMaskedPassword(const QString &userName);
    void dropPasswordMask();
    void onUserEdited(const QString &text);
    void restoreLoginButton();
    void showMessage(const QString &title, const QString &text);

    QPushButton *m_closeButton = nullptr;
    QPushButton *m_minButton = nullptr;
    QLabel *m_userLabel = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_keepBox = nullptr;
    QCheckBox *m_autoBox = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPalette m_textPalette;

    bool m_dragging = false;
    QPoint m_pressPosition;
    QPoint m_windowPosition;

    // A login runs a short local event loop; keys and clicks during it start no second one.
    bool m_loggingIn = false;
    bool m_closedWhileLogging = false;
    // The password box shows a mask standing for the kept password of m_rememberedName.
    bool m_passwordMasked = false;
    QString m_rememberedName;
    // The login button reads "Auto Login" after an "11" file until a login attempt.
    bool m_autoLoginCaption = false;
};
