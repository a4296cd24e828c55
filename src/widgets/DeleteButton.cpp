/*
 * Puts a small picture button and a short caption side by side in a table cell and turns a click
 * into one of two signals. The mode and the bound value are set beforehand and read only at the
 * click, so the latest settings count, even when they change after the widget was placed.
 */
#include "widgets/DeleteButton.h"

#include "widgets/RowFocus.h"
#include "widgets/SinglePressButton.h"

#include <QHBoxLayout>
#include <QLabel>

DeleteButton::DeleteButton(QWidget *parent) : QWidget(parent)
{
    RowFocus::keepWherePlaced(this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    setFont(font);
    m_button = new SinglePressButton(this);
    m_button->setFixedSize(16, 16);
    m_button->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:none;background-image:url(:/pointPatro/add_hover);}"
        "QPushButton:hover,pressed{background:transparent;border:none;background-image:url(:/pointPatro/add);}"));
    m_caption = new QLabel(this);
    m_caption->setFont(font);
    m_caption->setFixedSize(20, 16);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_button);
    m_layout->addWidget(m_caption);
    connect(m_button, &QPushButton::clicked, this, &DeleteButton::del_buttonClicked);
}

void DeleteButton::setDeleteMode(bool on)
{
    m_deleteMode = on;
}

void DeleteButton::setImage(const QString &image)
{
    // Replaces the whole style, so both states change together. The one argument fills both
    // places: ":/x/del" shows ":/x/del" normally and ":/x/del_hover" under the mouse.
    m_button->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border:none;background-image:url(%1);}"
                       "QPushButton:hover,pressed{background:transparent;border:none;background-image:url(%1_hover);}")
            .arg(image));
}

void DeleteButton::setLabelText(const QString &text)
{
    m_caption->setText(text);
    // A hidden caption gives up its 20 pixels in the layout.
    if (text.isEmpty())
        m_caption->hide();
}

void DeleteButton::setBindData(int value)
{
    m_value = value;
}

void DeleteButton::del_buttonClicked()
{
    // The bound value travels only with the delete signal; addClicked carries nothing.
    if (m_deleteMode)
        emit delBindData(m_value);
    else
        emit addClicked();
}
