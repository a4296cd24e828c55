/*
 * Gives the order cell its dark grey, centred text.
 */
#include "event/LogItemLabel.h"

LogItemLabel::LogItemLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setStyleSheet(QStringLiteral("QLabel{ color:#343434; }"));
    setAlignment(Qt::AlignCenter);
}
