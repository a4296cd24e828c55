/*
 * Builds a legend item in its constructor, with a coloured circle above a caption.
 */
#include "plan/EnableRatingLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

EnableRatingLabel::EnableRatingLabel(const QString &color, const QString &caption, QWidget *parent)
    : QWidget(parent)
{
    auto *circle = new QLabel(this);
    circle->setFixedSize(16, 16);
    // A radius of 8, half the 16 pixel side, turns the square label into a circle. The colour is
    // pasted into the style sheet, so it must be written as one, such as #fc2b00.
    circle->setStyleSheet(QStringLiteral("background-color:%1;border-radius:8px;border-style:hidden;").arg(color));
    auto *text = new QLabel(caption, this);
    // At least 60 pixels wide, wider where the caption needs it (a cut caption reads as another word).
    text->setMinimumWidth(qMax(60, text->sizeHint().width()));
    text->setFixedHeight(25);
    text->setStyleSheet(QStringLiteral("background-color:transparent;"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 15, 0);
    // The stretches on both sides keep the circle centred when a long caption widens the item.
    row->addStretch();
    row->addWidget(circle);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(text);
}
