#include "widgets/YMessageBox.h"

#include "widgets/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <qdrawutil.h>
#include <QtMath>

namespace {
const int TitleHeight = 30;
// Left, top, right and bottom widths of the shadow picture's border.
const QMargins ShadowMargins(5, 3, 5, 7);
// The text's top-left corner, and the room the box needs beside and below its text.
const QPoint TextOrigin(30, 45);
const QSize RoomBesideText(60, 95);
} // namespace

YMessageBox::YMessageBox(QWidget *parent) : QDialog(parent)
{
    m_result = Ok;
    m_shadow.load(QStringLiteral(":/background/shadow"));

    setMinimumSize(270, 140);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::ApplicationModal);

    m_layout = new QVBoxLayout(this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    const QColor color = Theme::instance()->getColor();
    m_titleLabel->setStyleSheet(
        QStringLiteral("background-color:rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue()));
    m_titleLabel->setFixedHeight(TitleHeight);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_titleLabel);
    m_layout->addStretch();
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    m_buttonRow->setContentsMargins(12, 12, 12, 6);
    m_layout->addLayout(m_buttonRow);
    m_layout->setContentsMargins(5, 3, 4, 7);

    // The text keeps its line breaks and wraps at words where a line would make
    // the box wider than its screen; a word wider than that (a name of digits
    // and underscores) breaks anywhere. A text taller than the screen scrolls
    // in the body while the buttons stay below it.
    m_body = new QTextEdit(this);
    m_body->setObjectName(QStringLiteral("messageText"));
    m_body->setReadOnly(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_body->document()->setDocumentMargin(0);
    // The buttons keep the focus and Enter; the mouse wheel and the scroll bar move the text.
    m_body->setFocusPolicy(Qt::NoFocus);
    m_body->setStyleSheet(QStringLiteral("QTextEdit{ background:transparent; color:#000000; }"));
    m_body->viewport()->setAutoFillBackground(false);
}

int YMessageBox::answerWhenDismissed(int buttons)
{
    return (buttons & No) ? No : Ok;
}

int YMessageBox::showMessage(QWidget *parent, const QString &title, const QString &text, int buttons)
{
    // No button has the code 0: the buttons keep the dialog's own Enter handling.
    return showMessage(parent, title, text, buttons, 0);
}

int YMessageBox::showMessage(QWidget *parent, const QString &title, const QString &text, int buttons,
                             int defaultButton)
{
    Q_UNUSED(parent) // a box of its own, above every window of the client
    YMessageBox box;
    box.setTitle(title);
    box.setText(text);
    box.addButtons(buttons);
    box.setDefaultButton(defaultButton);
    box.exec();
    return box.result();
}

void YMessageBox::setDefaultButton(int code)
{
    QPushButton *chosen = m_buttons.value(code);
    if (!chosen)
        return;
    // The chosen one opens with the keyboard; Return and Enter then press the
    // framed button, wherever Tab took it, as Space does.
    for (QPushButton *button : qAsConst(m_buttons)) {
        button->setAutoDefault(true);
        button->setDefault(button == chosen);
    }
    chosen->setFocus();
}

void YMessageBox::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void YMessageBox::setText(const QString &text)
{
    ensurePolished(); // the font comes from the style sheet
    m_body->setFont(font());
    m_body->setPlainText(text);
    m_text = text;
    const QScreen *shownOn = screen();
    const QSize room = shownOn ? shownOn->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int widest = qMax(room.width() - RoomBesideText.width(), 1);
    const int tallest = qMax(room.height() - RoomBesideText.height(), 1);
    // Measured as it is shown, on a document of its own: the body's follows the body's width.
    QTextDocument measured;
    measured.setDefaultFont(font());
    measured.setDocumentMargin(0);
    measured.setDefaultTextOption(m_body->document()->defaultTextOption());
    measured.setPlainText(text);
    const auto extentAt = [&measured](int width) {
        measured.setTextWidth(width);
        // Laid out lazily: the last block's place makes the whole text laid out.
        const qreal height = measured.documentLayout()->blockBoundingRect(measured.lastBlock()).bottom();
        qreal widestLine = 0;
        for (QTextBlock block = measured.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *lines = block.layout();
            for (int i = 0; i < lines->lineCount(); ++i)
                widestLine = qMax(widestLine, lines->lineAt(i).naturalTextWidth());
        }
        return QSize(qCeil(widestLine), qCeil(height));
    };
    QSize extent = extentAt(widest);
    if (extent.height() > tallest) {
        // The scroll bar takes its width from the text's.
        const int bar = m_body->verticalScrollBar()->sizeHint().width();
        extent = extentAt(qMax(widest - bar, 1));
        extent.rwidth() += bar;
        extent.setHeight(tallest);
    }
    resize(extent + RoomBesideText);
    layoutBody();
    update();
}

void YMessageBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutBody();
}

void YMessageBox::layoutBody()
{
    m_body->setGeometry(QRect(TextOrigin, size() - RoomBesideText));
}

void YMessageBox::addButtons(int buttons)
{
    m_result = answerWhenDismissed(buttons);
    const struct
    {
        int code;
        const char *caption;
    } kinds[] = {{Ok, QT_TR_NOOP("Ok")}, {Yes, QT_TR_NOOP("Yes")}, {No, QT_TR_NOOP("No")}};
    for (const auto &kind : kinds) {
        if (!(buttons & kind.code))
            continue;
        auto *button = new QPushButton(tr(kind.caption), this);
        button->setFixedSize(70, 25);
        m_buttonRow->addWidget(button);
        m_buttons.insert(kind.code, button);
        const int code = kind.code;
        connect(button, &QPushButton::clicked, this, [this, code] {
            m_result = code;
            close();
        });
    }
}

void YMessageBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() < TitleHeight) {
        m_dragging = true;
        m_pressX = event->pos().x();
        m_pressY = event->pos().y();
    }
    QDialog::mousePressEvent(event);
}

void YMessageBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - QPoint(m_pressX, m_pressY));
    QDialog::mouseMoveEvent(event);
}

void YMessageBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void YMessageBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // The shadow picture as a frame: corners unscaled, edges stretched.
    if (!m_shadow.isNull())
        qDrawBorderPixmap(&painter, rect(), ShadowMargins, m_shadow);
    painter.setPen(QColor(255, 255, 255));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(QRect(QPoint(5, 3), QPoint(w - 6, h - 48)).adjusted(0, 0, -1, -1));
    painter.setPen(QColor(240, 240, 240));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawRect(QRect(QPoint(5, h - 52), QPoint(w - 6, h - 8)).adjusted(0, 0, -1, -1));
}
