#pragma once
// The operator's say when the face match does not admit a visitor: "Manual
// release" asks for the registration form whose "Ok" releases the door, "Refuse
// to pass" for the refusal dialog. Both are recorded as visits. The page decides
// whether a form opens and whom it is about, so the buttons only ask.

#include "visitor/VisitorRecords.h"

#include <QPoint>
#include <memory>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class AccessRegisterWidget : public QWidget
{
    Q_OBJECT
public:
    enum Reason { NoReason = 0, ArtificialCognition = 1, ForeignVisitor = 2 };

    explicit AccessRegisterWidget(QWidget *parent = nullptr);

    // The visit the form describes now (reason code 2 or 3).
    vistorinfo visit() const;
    // The visit of the last "Ok".
    const vistorinfo &lastPass() const { return m_lastPass; }
    // Hides and empties the form: the release was made or given up. Until
    // then an "Ok" leaves the form as it is, with what was typed.
    void finish();

    QComboBox *reasonBox() const { return m_passReason; }
    QComboBox *certificateBox() const { return m_certificateType; }
    QTextEdit *memoEdit() const { return m_memo; }
    QLineEdit *visitorEdit() const { return m_visitor; }
    QLineEdit *employeeEdit() const { return m_employee; }
    QLineEdit *numberEdit() const { return m_number; }
    QLineEdit *companyEdit() const { return m_company; }
    QTextEdit *visitReasonEdit() const { return m_visitReason; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *heldLine() const { return m_heldLine; }
    // The matches the door stays shut for, told under the buttons: she looks
    // at the form while she types. The form grows down for it, nothing moves.
    void setHeldNotice(const QString &text);
    // The memo pair, then the twelve visitor widgets.
    QList<QWidget *> reasonFields() const;

signals:
    void passSignal();
    // Hidden by finish(), Cancel or the window's close: the release is over.
    void closed();

public slots:
    void okSlot();
    void cancelSlot();
    void currentIndexChangedSlot(int index);

protected:
    // Closed by the window system (its close, Alt+F4): given up, as Cancel.
    void closeEvent(QCloseEvent *event) override;
    // Opens with the keyboard on the pass reason, never on a button kept from the last use.
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void reset();

    QComboBox *m_passReason = nullptr;
    QLabel *m_memoCaption = nullptr;
    QTextEdit *m_memo = nullptr;
    QList<QWidget *> m_visitorFields;
    QLineEdit *m_visitor = nullptr;
    QLineEdit *m_employee = nullptr;
    QComboBox *m_certificateType = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_company = nullptr;
    QTextEdit *m_visitReason = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_background = nullptr;
    QLabel *m_heldLine = nullptr;
    vistorinfo m_lastPass;
    // An "Ok" is being decided, question and all.
    bool m_deciding = false;
    bool m_dragging = false;
    QPoint m_windowStart;
    QPoint m_pressStart;
};

class RefuseAccessWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RefuseAccessWidget(QWidget *parent = nullptr);

    // The visit of the last "OK" (reason code 4).
    const vistorinfo &lastRefusal() const { return m_lastRefusal; }
    QTextEdit *reasonEdit() const { return m_reason; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *heldLine() const { return m_heldLine; }
    // As the release form's: under the buttons, the dialog grown down for it.
    void setHeldNotice(const QString &text);

signals:
    void refuseSignal();
    // Hidden by OK, Cancel or the window's close.
    void closed();

public slots:
    void okSlot();
    void cancelSlot();

protected:
    // Closed by the window system: given up, as Cancel.
    void closeEvent(QCloseEvent *event) override;
    // Opens with the keyboard in the reason box: a Space or Return kept for
    // the OK of the last refusal would refuse the next person without a reason.
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QTextEdit *m_reason = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_background = nullptr;
    QLabel *m_heldLine = nullptr;
    vistorinfo m_lastRefusal;
    // The word about an empty reason is up.
    bool m_deciding = false;
    bool m_dragging = false;
    QPoint m_windowStart;
    QPoint m_pressStart;
};

class AccessOperatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AccessOperatorWidget(QWidget *parent = nullptr);
    ~AccessOperatorWidget() override;

    AccessRegisterWidget *registerForm() const { return m_registerForm.get(); }
    RefuseAccessWidget *refuseDialog() const { return m_refuseDialog.get(); }
    QPushButton *releaseButton() const { return m_releaseButton; }
    QPushButton *refuseButton() const { return m_refuseButton; }

    // Shown by the page once it has taken what the panel shows.
    void openRegisterForm();
    void openRefuseDialog();
    // The desk's line of held matches, told in both forms as well.
    void setHeldNotice(const QString &text);

signals:
    // "Manual release" or "Refuse to pass" was pressed.
    void releaseAsked();
    void refusalAsked();
    void passSignal();
    void refuseSignal();
    void releaseFormClosed();
    void refusalClosed();

public slots:
    void accessManualSlot();
    void accessRejectSlot();

private:
    // Windows of their own, owned by the panel.
    std::unique_ptr<AccessRegisterWidget> m_registerForm;
    std::unique_ptr<RefuseAccessWidget> m_refuseDialog;
    QPushButton *m_releaseButton = nullptr;
    QPushButton *m_refuseButton = nullptr;
};
