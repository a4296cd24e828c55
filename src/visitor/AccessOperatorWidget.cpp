/*
 * Gives an operator two buttons, release and refuse, and the two forms that collect the reason. A
 * button press only emits a request; the owner answers it by calling openRegisterForm or
 * openRefuseDialog. A form's Ok stores the record in the form and emits a signal, which
 * AccessOperatorWidget passes on, and a closed signal follows when the form goes away. Both forms
 * clear their input on closing and guard Ok against a second click. They can also show a held
 * notice below their buttons, for which showHeldLine changes their height.
 */
#include "visitor/AccessOperatorWidget.h"

#include "visitor/EscapeKey.h"
#include "visitor/VisitorMatchRules.h"
#include "widgets/Label.h"
#include "widgets/TextByteLimit.h"
#include "widgets/TextFullNote.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace {

const char *const kButtonStyle =
    "QPushButton{border:1px solid #dce4eb;}QPushButton:hover{border:1px solid lightgreen;}"
    "QPushButton:pressed{border:1px solid blue;}";
const char *const kFieldStyle =
    "QLineEdit,QTextEdit,QComboBox{border:1px solid #dce4eb;border-radius:1px;}"
    "QComboBox::drop-down{border:none;background:transparent;}"
    "QComboBox::down-arrow{image:url(:/realCtrlBar/down_arrow1);}"
    "QComboBox::down-arrow:hover{image:url(:/realCtrlBar/down_arrow_hover1);}";

// The forms' own heights, without a held line.
constexpr int kReleaseFormHeight = 310;
constexpr int kRefusalHeight = 225;

QFont formFont()
{
    // The size is in pixels because the forms place their parts at fixed pixel positions.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    return font;
}

// The caller chooses the horizontal alignment; vertical centring is added here.
QLabel *caption(QWidget *parent, const QString &text, const QRect &where, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(where);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setFont(formFont());
    return label;
}

// Field can be any widget class that is constructed from its parent alone, such as QLineEdit or
// QComboBox.
template <class Field>
Field *field(QWidget *parent, const QRect &where)
{
    auto *widget = new Field(parent);
    widget->setGeometry(where);
    widget->setFont(formFont());
    return widget;
}

QTextEdit *textBox(QWidget *parent, const QRect &where)
{
    QTextEdit *box = field<QTextEdit>(parent, where);
    // Tab goes on to the next box; a reason needs no tab characters.
    box->setTabChangesFocus(true);
    return box;
}

// The picture is stretched to the parent's present size, so this has to run again after each
// change of that size.
void fitBackground(QLabel *background)
{
    const QSize size = background->parentWidget()->size();
    background->setGeometry(QRect(QPoint(0, 0), size));
    background->setPixmap(QPixmap(QStringLiteral(":/resourceManage/addpage"))
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Called before the other children are made: later siblings lie above earlier ones, so the picture
// stays behind them.
QLabel *addBackground(QWidget *window)
{
    auto *background = new QLabel(window);
    fitBackground(background);
    return background;
}

// Room under the held line to the form's lower edge.
constexpr int kHeldLineBottom = 15;

// The held line under a form's buttons, from `top` down, as wide as the form
// less its margins. Words only: it takes neither the keyboard nor the mouse,
// so a press on it still drags the form.
QLabel *addHeldLine(QWidget *form, int top, int margin)
{
    auto *line = new QLabel(form);
    line->setObjectName(QStringLiteral("m_held_label"));
    // Names come from the person library: never read as markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignCenter);
    line->setFocusPolicy(Qt::NoFocus);
    line->setTextInteractionFlags(Qt::NoTextInteraction);
    line->setFont(formFont());
    line->setStyleSheet(QStringLiteral("color:#b03a2e;"));
    // Whom the door stayed shut for is read while typing: a full box's note goes elsewhere.
    TextFullNote::keepClear(line);
    // The width is fixed here for good; the height stays 0 until showHeldLine measures a text.
    line->setGeometry(margin, top, form->width() - 2 * margin, 0);
    line->hide();
    return line;
}

// The form as tall as the line needs below its buttons, or of its own height
// without one; it grows down, so the boxes and buttons stay where they were.
void showHeldLine(QWidget *form, QLabel *background, QLabel *line, int ownHeight, const QString &text)
{
    line->setText(text);
    int height = ownHeight;
    if (!text.isEmpty()) {
        // Polishing applies the style sheet and font first, so that the height is measured with
        // the look the line will have.
        line->ensurePolished();
        line->resize(line->width(), line->heightForWidth(line->width()));
        // In the release form the line starts at 293, so a text 40 pixels high needs 293 + 40 + 15
        // = 348 and the form grows from 310 to 348. bottom() is the last pixel inside the line,
        // hence the + 1.
        height = std::max(ownHeight, line->geometry().bottom() + 1 + kHeldLineBottom);
    }
    line->setVisible(!text.isEmpty());
    // An unchanged height needs no new background, which spares the scaling of the picture.
    if (form->height() == height)
        return;
    // The form is resized before the background, because fitBackground reads the form's size.
    form->setFixedSize(form->width(), height);
    fitBackground(background);
}

// A button of the forms: Return or Enter presses it while it has the keyboard,
// as Space does. Outside a QDialog a push button takes neither by itself.
QPushButton *formButton(const QString &text, QWidget *form, const QRect &where)
{
    auto *button = new QPushButton(text, form);
    button->setGeometry(where);
    button->setAutoDefault(true);
    return button;
}

void addTitle(QWidget *window, const QString &text)
{
    auto *title = new Label(text, window);
    title->setObjectName(QStringLiteral("m_title_label"));
    title->move(20, 20);
}

} // namespace

// ---- AccessRegisterWidget

AccessRegisterWidget::AccessRegisterWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    WindowPlacement::centreOnFirstShow(this);
    setFixedSize(482, kReleaseFormHeight);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("accessregisterwidget"));
    setStyleSheet(QStringLiteral("QWidget#accessregisterwidget{background-color:white;}") + QString::fromLatin1(kFieldStyle)
                  + QString::fromLatin1(kButtonStyle));
    m_background = addBackground(this);
    addTitle(this, tr("Manual pass register"));

    caption(this, tr("Pass Reason:"), QRect(30, 55, 80, 20), Qt::AlignRight);
    m_passReason = field<QComboBox>(this, QRect(120, 55, 120, 22));
    // visit(), okSlot() and currentIndexChangedSlot() go by the index, so the order of these
    // entries has to agree with the values they compare it with.
    m_passReason->addItems({tr("Select"), tr("Artificial cognition"), tr("Foreign visitor")});
    // The memo and the visitor fields occupy the same part of the form; currentIndexChangedSlot
    // shows one set at a time.
    m_memoCaption = caption(this, tr("Memo:"), QRect(30, 90, 80, 20), Qt::AlignLeft);
    m_memo = textBox(this, QRect(30, 120, 422, 120));

    // Captions and boxes both go into m_visitorFields, so a new visitor field has to be added
    // there to be shown and hidden with the rest.
    m_visitorFields << caption(this, tr("Visitor:"), QRect(30, 90, 80, 20), Qt::AlignRight);
    m_visitor = field<QLineEdit>(this, QRect(120, 90, 100, 22));
    m_visitorFields << m_visitor << caption(this, tr("Employee:"), QRect(230, 90, 80, 20), Qt::AlignRight);
    m_employee = field<QLineEdit>(this, QRect(320, 90, 130, 22));
    m_visitorFields << m_employee << caption(this, tr("Certificate:"), QRect(30, 125, 80, 20), Qt::AlignRight);
    m_certificateType = field<QComboBox>(this, QRect(120, 125, 100, 22));
    // The position is stored plus one as the visit's type: ID Card 1, Passport 2, License 3.
    // Reordering the entries would change what is recorded.
    m_certificateType->addItems({tr("ID Card"), tr("Passport"), tr("License")});
    m_visitorFields << m_certificateType << caption(this, tr("Number:"), QRect(230, 125, 80, 20), Qt::AlignRight);
    m_number = field<QLineEdit>(this, QRect(320, 125, 130, 22));
    m_visitorFields << m_number << caption(this, tr("Company:"), QRect(30, 155, 80, 20), Qt::AlignRight);
    m_company = field<QLineEdit>(this, QRect(120, 155, 330, 22));
    m_visitorFields << m_company << caption(this, tr("Visit reason:"), QRect(30, 190, 80, 20), Qt::AlignRight);
    m_visitReason = textBox(this, QRect(120, 190, 330, 50));
    m_visitorFields << m_visitReason;
    // The memo has the limit of visitReason because visit() writes it into that field, as it does
    // the visit reason of the other set.
    TextByteLimit::limitBytes(m_memo, VisitorText::bytesOf(&vistorinfo::visitReason));
    TextByteLimit::limitBytes(m_visitor, VisitorText::bytesOf(&vistorinfo::name));
    TextByteLimit::limitBytes(m_employee, VisitorText::bytesOf(&vistorinfo::tovistorName));
    TextByteLimit::limitBytes(m_number, VisitorText::bytesOf(&vistorinfo::certificate));
    TextByteLimit::limitBytes(m_company, VisitorText::bytesOf(&vistorinfo::company));
    TextByteLimit::limitBytes(m_visitReason, VisitorText::bytesOf(&vistorinfo::visitReason));

    m_cancel = formButton(tr("Cancel"), this, QRect(166, 260, 65, 23));
    m_ok = formButton(tr("Ok"), this, QRect(251, 260, 65, 23));
    // The button's bottom() is 260 + 23 - 1 = 282, so the line starts at 293.
    m_heldLine = addHeldLine(this, m_ok->geometry().bottom() + 11, 30);

    // Called by hand because the signal is not connected yet and the first entry is already
    // current. It hides both sets until a reason is chosen.
    currentIndexChangedSlot(NoReason);
    connect(m_passReason, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AccessRegisterWidget::currentIndexChangedSlot);
    connect(m_ok, &QPushButton::clicked, this, &AccessRegisterWidget::okSlot);
    connect(m_cancel, &QPushButton::clicked, this, &AccessRegisterWidget::cancelSlot);
    // Escape is Cancel: the window has no close button of its own.
    EscapeKey::givesUp(this, [this] { cancelSlot(); });
}

// An empty text hides the line and brings the form back to its own height.
void AccessRegisterWidget::setHeldNotice(const QString &text)
{
    showHeldLine(this, m_background, m_heldLine, kReleaseFormHeight, text);
}

// Returns the fields of both reasons, whichever of them are showing.
QList<QWidget *> AccessRegisterWidget::reasonFields() const
{
    return QList<QWidget *>{m_memoCaption, m_memo} + m_visitorFields;
}

void AccessRegisterWidget::currentIndexChangedSlot(int index)
{
    m_memoCaption->setVisible(index == ArtificialCognition);
    m_memo->setVisible(index == ArtificialCognition);
    for (QWidget *widget : qAsConst(m_visitorFields))
        widget->setVisible(index == ForeignVisitor);
}

// Builds the record from the fields of the chosen reason, stamped with the time of the call. Any
// index but ArtificialCognition is taken as a foreign visitor, so NoReason must be ruled out
// before, as okSlot does.
vistorinfo AccessRegisterWidget::visit() const
{
    vistorinfo visit;
    VisitorText::write(visit.visitTime, VisitorMatch::visitTimeText(QDateTime::currentDateTime()));
    if (m_passReason->currentIndex() == ArtificialCognition) {
        visit.passReason = VisitorMatch::ManualRelease;
        VisitorText::write(visit.visitReason, m_memo->toPlainText());
    } else {
        visit.passReason = VisitorMatch::OutsideVisitor;
        VisitorText::write(visit.name, m_visitor->text());
        VisitorText::write(visit.tovistorName, m_employee->text());
        visit.type = m_certificateType->currentIndex() + 1;
        VisitorText::write(visit.certificate, m_number->text());
        VisitorText::write(visit.company, m_company->text());
        VisitorText::write(visit.visitReason, m_visitReason->toPlainText());
    }
    return visit;
}

// Ok leaves the form open: it emits passSignal and does not hide anything. finish() is what hides
// and clears it, so a receiver can still let the operator correct the input.
void AccessRegisterWidget::okSlot()
{
    // The second click of a double-click still reaches the button: of a form
    // the first one closed, or of one whose release is still asking (its box
    // runs an event loop). Either way it decides nothing.
    if (!isVisible() || m_deciding)
        return;
    m_deciding = true;
    // The message box runs an event loop and a receiver of passSignal may do anything, so the form
    // can be deleted meanwhile. The pointer is then null and m_deciding must not be written.
    const QPointer<AccessRegisterWidget> alive(this);
    if (m_passReason->currentIndex() == NoReason) {
        // A release is recorded with its reason; without one there is nothing to record.
        YMessageBox::showMessage(this, tr("Information"), tr("Please select a pass reason!"), YMessageBox::Ok);
    } else {
        // The record is stored before the signal, so a receiver that reads it gets this pass and
        // not the one before.
        m_lastPass = visit();
        emit passSignal();
    }
    if (alive)
        m_deciding = false;
}

// closed comes last, so its receivers find the form already hidden and empty. hide() sends no
// close event, and closeEvent therefore does not emit closed a second time.
void AccessRegisterWidget::finish()
{
    hide();
    reset();
    emit closed();
}

void AccessRegisterWidget::cancelSlot()
{
    finish();
}

// Reached when the window itself is closed, for instance by the window system, and not through
// Cancel or finish().
void AccessRegisterWidget::closeEvent(QCloseEvent *event)
{
    // Nothing typed for one visitor waits in the form for the next.
    reset();
    QWidget::closeEvent(event);
    emit closed();
}

void AccessRegisterWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    activateWindow();
    m_passReason->setFocus(Qt::ActiveWindowFocusReason);
}

// Going back to NoReason also hides both sets of fields through currentIndexChangedSlot. The held
// line is left alone; setHeldNotice alone changes it.
void AccessRegisterWidget::reset()
{
    m_passReason->setCurrentIndex(NoReason);
    m_certificateType->setCurrentIndex(0);
    m_visitor->clear();
    m_employee->clear();
    m_number->clear();
    m_company->clear();
    m_visitReason->clear();
    m_memo->clear();
}

// The window has no title bar, so it is dragged by its own surface. The start positions of window
// and pointer are kept and each move is worked out from them.
void AccessRegisterWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_windowStart = pos();
        m_pressStart = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void AccessRegisterWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(m_windowStart + event->globalPos() - m_pressStart);
    QWidget::mouseMoveEvent(event);
}

void AccessRegisterWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

// ---- RefuseAccessWidget

RefuseAccessWidget::RefuseAccessWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    WindowPlacement::centreOnFirstShow(this);
    setFixedSize(300, kRefusalHeight);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("accessregisterwidget"));
    setStyleSheet(QStringLiteral("QWidget#accessregisterwidget{background-color:white;}"
                                 "QTextEdit{border:1px solid lightgray;border-radius:1px;}"
                                 "QPushButton{border:1px solid lightgray;}QPushButton:hover{border:1px solid "
                                 "lightgreen;}QPushButton:pressed{border:1px solid blue;}"));
    m_background = addBackground(this);
    addTitle(this, tr("Refuse Pass"));
    QLabel *reasonCaption = caption(this, tr("Refuse Reason:"), QRect(20, 50, 100, 22), Qt::AlignLeft);
    reasonCaption->setObjectName(QStringLiteral("m_refuseReason_label"));
    m_reason = textBox(this, QRect(20, 80, 260, 80));
    // The refusal's reason goes into visitReason too, so it has that field's byte limit.
    TextByteLimit::limitBytes(m_reason, VisitorText::bytesOf(&vistorinfo::visitReason));
    m_cancel = formButton(tr("Cancel"), this, QRect(75, 180, 65, 23));
    m_ok = formButton(tr("OK"), this, QRect(160, 180, 65, 23));
    // The line starts at 213 here, so a text 17 pixels high makes the dialog 245 high instead of
    // 225.
    m_heldLine = addHeldLine(this, m_ok->geometry().bottom() + 11, 20);
    connect(m_ok, &QPushButton::clicked, this, &RefuseAccessWidget::okSlot);
    connect(m_cancel, &QPushButton::clicked, this, &RefuseAccessWidget::cancelSlot);
    EscapeKey::givesUp(this, [this] { cancelSlot(); });
}

void RefuseAccessWidget::setHeldNotice(const QString &text)
{
    showHeldLine(this, m_background, m_heldLine, kRefusalHeight, text);
}

// Asks for a reason if there is none; otherwise stores the refusal, emits refuseSignal and closes
// the dialog. Unlike the release form, it closes itself without waiting for a receiver to do so.
void RefuseAccessWidget::okSlot()
{
    // As the form's: a click that reaches the closed dialog refuses nobody twice.
    if (!isVisible() || m_deciding)
        return;
    // Blanks alone count as no reason, but a reason that is given is stored untrimmed.
    if (m_reason->toPlainText().trimmed().isEmpty()) {
        // A refusal is kept to say why someone was turned away.
        m_deciding = true;
        const QPointer<RefuseAccessWidget> alive(this);
        YMessageBox::showMessage(this, tr("Information"), tr("Please enter the refuse reason!"), YMessageBox::Ok);
        // The dialog may have been deleted while the box was open; its members must not be touched
        // then.
        if (!alive)
            return;
        m_deciding = false;
        // Back to the box, to type the reason.
        activateWindow();
        m_reason->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Starts from a fresh record, so nothing of an earlier refusal is carried over.
    m_lastRefusal = vistorinfo();
    m_lastRefusal.passReason = VisitorMatch::Refused;
    VisitorText::write(m_lastRefusal.visitReason, m_reason->toPlainText());
    VisitorText::write(m_lastRefusal.visitTime, VisitorMatch::visitTimeText(QDateTime::currentDateTime()));
    // The record is complete before the signal. Hiding and clearing follow, so receivers of
    // refuseSignal still find the dialog open and those of closed find it empty.
    emit refuseSignal();
    hide();
    m_reason->clear();
    emit closed();
}

// Ends like a refusal but without refuseSignal; m_lastRefusal keeps its earlier content.
void RefuseAccessWidget::cancelSlot()
{
    hide();
    m_reason->clear();
    emit closed();
}

// Emits closed for a close of the window itself; okSlot and cancelSlot hide the dialog and do not
// come through here.
void RefuseAccessWidget::closeEvent(QCloseEvent *event)
{
    m_reason->clear();
    QWidget::closeEvent(event);
    emit closed();
}

void RefuseAccessWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    activateWindow();
    // The reason box gets the keyboard at each showing, so typing can start at once.
    m_reason->setFocus(Qt::ActiveWindowFocusReason);
}

void RefuseAccessWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_windowStart = pos();
        m_pressStart = event->globalPos();
    }
    QWidget::mousePressEvent(event);
}

void RefuseAccessWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(m_windowStart + event->globalPos() - m_pressStart);
    QWidget::mouseMoveEvent(event);
}

void RefuseAccessWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

// ---- AccessOperatorWidget

AccessOperatorWidget::AccessOperatorWidget(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Both forms are made without a parent, so they are windows of their own, and the unique_ptr
    // members delete them. They live as long as this widget and are shown again for each visitor.
    m_registerForm = std::make_unique<AccessRegisterWidget>();
    // Modality has to be set while the form is hidden; on a visible window it would have no effect
    // until the next show.
    m_registerForm->setWindowModality(Qt::ApplicationModal);
    m_refuseDialog = std::make_unique<RefuseAccessWidget>();
    m_refuseDialog->setWindowModality(Qt::ApplicationModal);
    // The buttons have no parent here; adding them to the layout below makes this widget their
    // owner.
    m_releaseButton = new QPushButton(tr("Manual release"));
    m_refuseButton = new QPushButton(tr("Refuse to pass"));
    for (QPushButton *button : {m_releaseButton, m_refuseButton}) {
        button->setFixedSize(140, 30);
        button->setStyleSheet(QString::fromLatin1(kButtonStyle));
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_releaseButton);
    layout->addStretch(1);
    layout->addWidget(m_refuseButton);
    layout->addStretch(1);
    connect(m_releaseButton, &QPushButton::clicked, this, &AccessOperatorWidget::accessManualSlot);
    connect(m_refuseButton, &QPushButton::clicked, this, &AccessOperatorWidget::accessRejectSlot);
    // The forms' signals are passed straight on as this widget's own, so its owner need not know
    // the forms.
    connect(m_registerForm.get(), &AccessRegisterWidget::passSignal, this, &AccessOperatorWidget::passSignal);
    connect(m_registerForm.get(), &AccessRegisterWidget::closed, this, &AccessOperatorWidget::releaseFormClosed);
    connect(m_refuseDialog.get(), &RefuseAccessWidget::refuseSignal, this, &AccessOperatorWidget::refuseSignal);
    connect(m_refuseDialog.get(), &RefuseAccessWidget::closed, this, &AccessOperatorWidget::refusalClosed);
}

AccessOperatorWidget::~AccessOperatorWidget() = default;

// Opens nothing itself: the receiver of releaseAsked decides whether openRegisterForm follows.
void AccessOperatorWidget::accessManualSlot()
{
    emit releaseAsked();
}

void AccessOperatorWidget::accessRejectSlot()
{
    emit refusalAsked();
}

// show() returns at once although the form is modal. The outcome arrives later as passSignal or
// releaseFormClosed.
void AccessOperatorWidget::openRegisterForm()
{
    m_registerForm->show();
}

void AccessOperatorWidget::openRefuseDialog()
{
    m_refuseDialog->show();
}

// Both forms get the text, so it is there whichever of them is opened, and an empty text removes
// it from both.
void AccessOperatorWidget::setHeldNotice(const QString &text)
{
    m_registerForm->setHeldNotice(text);
    m_refuseDialog->setHeldNotice(text);
}
