/*
 * A row widget that passes the value and the clicks of its inner QSpinBox on as signals carrying a
 * row number. The table sets that number through setRow, and until then row 0 is reported. A value
 * the program sets travels the same way as one typed, since QSpinBox emits valueChanged for both,
 * but only when the value really changes.
 */
#include "widgets/SpinBox.h"

#include "widgets/RowFocus.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

SpinBox::SpinBox(QWidget *parent) : QWidget(parent)
{
    RowFocus::keepWherePlaced(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    m_caption = new QLabel(tr("Time(S)"), this);
    m_caption->setFixedSize(55, 16);
    m_caption->setFont(font);
    m_spinBox = new QSpinBox(this);
    m_spinBox->setFixedSize(60, 16);
    m_spinBox->setFont(font);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch();
    m_layout->addWidget(m_caption);
    m_layout->addWidget(m_spinBox);
    m_layout->addStretch();
    m_spinBox->installEventFilter(this);
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SpinBox::valueChangedSlot);
}

void SpinBox::setMinimum(int minimum)
{
    m_spinBox->setMinimum(minimum);
}

void SpinBox::setValue(int value)
{
    m_spinBox->setValue(value);
}

void SpinBox::setRow(int row)
{
    m_row = row;
}

void SpinBox::valueChangedSlot(int value)
{
    emit valueChanged(m_row, value);
}

bool SpinBox::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the arrows selects the row instead of stepping the value.
    if (watched == m_spinBox && event->type() == QEvent::MouseButtonPress) {
        // Returning true below keeps the press from QSpinBox, so its value stays; other events
        // pass through.
        emit selectCurIndex(m_row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
