#include "visitor/Popwindow.h"

#include "visitor/EscapeKey.h"
#include "visitor/VisitorRecords.h"
#include "widgets/TextByteLimit.h"
#include "widgets/TextFullNote.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kShownCharacters = 16;
} // namespace

Popwindow::Popwindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::centreOnFirstShow(this);
    auto *caption = new QLabel(tr("Organization name:"));
    m_edit = new QLineEdit;
    TextByteLimit::limitBytes(m_edit, ginfo::kNameBytes);
    // Room for a name of a few words, in either language, seen whole while typed.
    const QFontMetrics metrics = m_edit->fontMetrics();
    m_edit->setMinimumWidth(std::max(metrics.horizontalAdvance(QString(kShownCharacters, QChar(0x738B))),
                                     metrics.horizontalAdvance(QString(2 * kShownCharacters, QLatin1Char('n'))))
                            + 2 * metrics.averageCharWidth());
    m_ok = new QPushButton(tr("OK"));
    m_cancel = new QPushButton(tr("Cancel"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 12);
    grid->addWidget(caption, 0, 0, 1, 2);
    grid->addWidget(m_edit, 1, 0, 1, 2);
    // Under the box, room for the note of a full box, clear of OK and Cancel.
    const int noteWidth = m_edit->minimumWidth();
    grid->setRowMinimumHeight(2, TextFullNote::heightFor(TextByteLimit::fullNote(ginfo::kNameBytes), noteWidth)
                                     + 2 * TextFullNote::kGap);
    grid->addWidget(m_ok, 3, 0);
    grid->addWidget(m_cancel, 3, 1);
    // The window takes the size its words need, never less.
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    connect(m_ok, &QPushButton::clicked, this, &Popwindow::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_edit, &QLineEdit::returnPressed, this, &Popwindow::accept);
    EscapeKey::givesUp(this, [this] { close(); });
}

void Popwindow::accept()
{
    if (m_edit->text().isEmpty()) {
        YMessageBox::showMessage(this, tr("Information"), tr("Name is empty!"), YMessageBox::Ok);
        return;
    }
    emit signalName(m_edit->text());
    close();
}

void Popwindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened from a context menu, the window would leave the keyboard where it
    // was: the name typed next belongs in the box.
    activateWindow();
    m_edit->setFocus(Qt::PopupFocusReason);
}

void Popwindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(7, 130, 237));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
