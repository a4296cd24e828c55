#pragma once
// The one modal message box of the client: a title strip in the theme colour, the
// message, and up to three buttons (Ok, Yes, No) whose code the call returns.

#include <QDialog>
#include <QMap>
#include <QPixmap>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

class YMessageBox : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Ok = 0x400, Yes = 0x4000, No = 0x10000 };

    // Builds, runs modally and destroys one box; returns the code of the pressed
    // button. A box closed without a button (Escape, the window's close) answers No
    // when it offers No, so a caller that acts unless the answer is No stays put;
    // otherwise it answers Ok.
    static int showMessage(QWidget *parent, const QString &title, const QString &text, int buttons);
    // The same with the button that opens with the keyboard, for a question
    // whose safe answer must be the one a hasty Enter gives. Return and Enter
    // press the framed button, as Space does, once Tab moved the keyboard.
    static int showMessage(QWidget *parent, const QString &title, const QString &text, int buttons,
                           int defaultButton);

    // The answer of a box with these buttons that is closed without a button.
    static int answerWhenDismissed(int buttons);

    explicit YMessageBox(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // Sizes the box to the text's extent in its font, line by line, plus room
    // for the frame, within the box's screen: a line wider than the screen
    // allows wraps at words, and a word wider than that anywhere; a text taller
    // than the screen allows scrolls between the title and the buttons.
    void setText(const QString &text);
    QString text() const { return m_text; }
    // Adds the buttons whose bits are set, in the order Ok, Yes, No.
    void addButtons(int buttons);
    // Gives the button of that code the keyboard and Enter until Tab moves them.
    void setDefaultButton(int code);
    int result() const { return m_result; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutBody();

    int m_result = Ok;
    QMap<int, QPushButton *> m_buttons;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QLabel *m_titleLabel = nullptr;
    QTextEdit *m_body = nullptr;
    QString m_text;
    QPixmap m_shadow;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressY = 0;
};
