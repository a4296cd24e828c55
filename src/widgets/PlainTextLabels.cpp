#include "widgets/PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

QString withLiteralAmpersands(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

void PlainTextLabels::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new PlainTextLabels(qApp));
}

bool PlainTextLabels::eventFilter(QObject *watched, QEvent *event)
{
    // A label is polished before it first shows, and Qt's tool tip label each
    // time a tip opens: the guessing format is still the default then.
    if (event->type() == QEvent::Polish) {
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
    return QObject::eventFilter(watched, event);
}
