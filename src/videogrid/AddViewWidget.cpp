/*
 * A small frameless dialog that asks for the name of a view. Save and Enter both run the optional
 * name check and, if it passes, emit the name and close; Cancel closes without emitting it. The
 * dialog paints its own frame and is dragged by its background, since it has no title bar. Closing
 * also deletes it, so the creator should take the name from the signal and not keep a plain
 * pointer.
 */
#include "videogrid/AddViewWidget.h"

#include "widgets/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {
// Dark blue-grey on white, as the client's other dialogs write.
const char kText[] = "#24384f";
} // namespace

AddViewWidget::AddViewWidget(QWidget *parent) : QWidget(parent)
{
    setFixedSize(240, 120);
    // Qt::Window makes it a top-level window even though it has a parent; otherwise it would be
    // drawn inside that parent.
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::centreOnFirstShow(this);

    // The dialog is painted white, whatever the page it opens from paints its
    // children with: each control names its own text and background colours.
    auto *label = new QLabel(tr("Add view:"), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(8, 35, 75, 20);
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;background:transparent;}").arg(kText));

    m_name = new QLineEdit(this);
    m_name->setFrame(false);
    m_name->setGeometry(93, 35, 130, 20);
    m_name->setStyleSheet(QStringLiteral("color:%1;background-color:#ffffff;selection-background-color:#1e9bf0;"
                                         "border-style:solid;border-width:1px;border-color:lightgray;"
                                         "border-radius:1px;")
                              .arg(kText));
    label->setBuddy(m_name);

    const QString buttonSheet =
        QStringLiteral("QPushButton{color:%1;background-color:#ffffff;"
                       "border-style:solid;border-width:1px;border-color:lightgray;}"
                       "QPushButton:hover{border-style:solid;border-width:1px;border-color:lightgreen;}"
                       "QPushButton:pressed{border-style:solid;border-width:1px;border-color:blue;}")
            .arg(kText);
    m_save = new QPushButton(tr("Save"), this);
    m_save->setGeometry(25, 75, 80, 23);
    m_save->setStyleSheet(buttonSheet);
    m_save->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setGeometry(130, 75, 80, 23);
    m_cancel->setStyleSheet(buttonSheet);

    connect(m_save, &QPushButton::clicked, this, &AddViewWidget::saveViewSlot);
    connect(m_cancel, &QPushButton::clicked, this, &AddViewWidget::cancelSlot);
    // A plain QWidget has no dialog handling that turns Enter into a click on the default button,
    // so the field's own signal does it.
    connect(m_name, &QLineEdit::returnPressed, this, &AddViewWidget::saveViewSlot);
}

void AddViewWidget::setViewName(const QString &name) { m_name->setText(name); }
QString AddViewWidget::viewName() const { return m_name->text(); }
// The number is ignored; the call only puts the cursor into the name field.
void AddViewWidget::setWndNum(int) { m_name->setFocus(Qt::OtherFocusReason); }

void AddViewWidget::setNameCheck(std::function<bool(const QString &)> check) { m_nameCheck = std::move(check); }

// A refused name keeps the dialog open with the text selected, so that typing replaces it. Without
// a check installed, whatever is in the field is accepted, an empty name included. The signal goes
// out before close(), while the dialog is still open.
void AddViewWidget::saveViewSlot()
{
    const QString name = m_name->text();
    if (m_nameCheck && !m_nameCheck(name)) {
        m_name->setFocus(Qt::OtherFocusReason);
        m_name->selectAll();
        return;
    }
    emit addNewPlanViewSignal(name);
    close();
}

void AddViewWidget::cancelSlot()
{
    // The deletion after close() is deferred, so viewName() can still be called for a moment; it
    // then returns an empty string instead of the abandoned name.
    m_name->clear();
    close();
}

void AddViewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Two pixels wide and centred on y = 1, this line fills rows 0 and 1.
    painter.setPen(QPen(QColor(5, 131, 236), 2));
    painter.drawLine(0, 1, width(), 1);
    painter.setPen(QPen(QColor(233, 233, 234), 1));
    painter.drawLine(5, 15, width() - 5, 15);
    painter.setPen(QPen(QColor(170, 173, 175), 1));
    painter.drawLine(0, 1, 0, height() - 1);
    // The bottom and right edges lie at height() - 1 and width() - 1, here 119 and 239, the last
    // visible pixels.
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
}

void AddViewWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_windowAtPress = pos();
    // Kept in screen coordinates, because positions relative to the window would shift as the
    // window moves.
    m_cursorAtPress = event->globalPos();
    m_moving = true;
}

void AddViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Moves by the whole distance since the press, so rounding or skipped events cannot add up.
    // With the window at (100, 100), a press at (150, 120) and the cursor now at (170, 110), it
    // goes to (120, 90).
    if (m_moving)
        move(m_windowAtPress + (event->globalPos() - m_cursorAtPress));
}

void AddViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() == Qt::LeftButton)
        m_moving = false;
}
