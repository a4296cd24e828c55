/*
 * Wraps a check box in a cell-sized widget that centres it and reports user clicks together with
 * the row number given at construction. The inner box paints itself in two steps on a selected
 * row, asking CellSelection for the state and colour. Callers can also hang their own values on
 * the widget by key.
 */
#include "widgets/CheckBox.h"

#include "widgets/CellSelection.h"
#include "widgets/RowFocus.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// The box with the row number; on a selected row the number takes the row's
// selection text colour, which the style sheets' check-box colour would hide.
class RowNumberBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!CellSelection::isSelected(this)) {
            QCheckBox::paintEvent(event);
            return;
        }
        // The style draws the box with an empty text, then the number is drawn by hand in the
        // row's colour. The text goes back into the option before the contents rectangle is asked
        // for, so that the rectangle is measured with it.
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString number = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_CheckBox, option);
        option.text = number;
        const QRect text = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        painter.setPen(CellSelection::textColour(this));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, number);
    }
};

} // namespace

CheckBox::CheckBox(const QString &text, QWidget *parent) : QWidget(parent)
{
    RowFocus::keepWherePlaced(this);
    // A text that is not a number gives index 0. The index is fixed here: after "7", a later
    // setText changes the label but stateChanged still reports 7.
    m_index = text.toInt();
    setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_box = new RowNumberBox(text, this);
    m_box->setFixedSize(48, 16);
    m_box->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator:unchecked{background-color:transparent;image:url(:/common/checkbox);}"
        "QCheckBox::indicator:indeterminate{ image:url(:/common/checkbox_indeterm);}"
        "QCheckBox::indicator:checked{background-color:transparent;image:url(:/common/checkbox_checked);}"));
    m_layout = new QHBoxLayout(this);
    m_layout->addStretch();
    m_layout->addWidget(m_box);
    m_layout->addStretch();
    m_layout->setContentsMargins(5, 5, 5, 5);
    // clicked follows a user's press but not setCheckState, so setting many rows from code does
    // not set off stateChanged for each.
    connect(m_box, &QCheckBox::clicked, this, &CheckBox::stateChangedSlot);
}

Qt::CheckState CheckBox::checkState() const
{
    return m_box->checkState();
}

void CheckBox::setCheckState(Qt::CheckState state)
{
    m_box->setCheckState(state);
}

void CheckBox::setText(const QString &text)
{
    m_box->setText(text);
}

void CheckBox::setData(int key, const QVariant &value)
{
    m_data[key] = value;
}

QVariant CheckBox::getData(int key)
{
    // Asking for an unknown key returns an invalid QVariant and also stores one under that key.
    return m_data[key];
}

void CheckBox::stateChangedSlot(bool checked)
{
    emit stateChanged(m_index, checked);
}
