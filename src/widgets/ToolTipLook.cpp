#include "widgets/ToolTipLook.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QLabel>

namespace {
// Qt's name for the one label that shows every tip.
const char kTipLabelName[] = "qtooltip_label";
} // namespace

void ToolTipLook::install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new ToolTipLook(qApp));
}

QColor ToolTipLook::textColour()
{
    return QColor(0xff, 0xff, 0xff);
}

QColor ToolTipLook::backgroundColour()
{
    return QColor(0x16, 0x30, 0x4f);
}

QString ToolTipLook::styleSheet()
{
    return QStringLiteral("color:%1;background-color:%2;border:1px solid #24507f;padding:3px 6px;")
        .arg(textColour().name(), backgroundColour().name());
}

bool ToolTipLook::eventFilter(QObject *watched, QEvent *event)
{
    // Qt gives the tip a blank sheet of its own each time it shows it for
    // another widget (a style change) or anew (a show): put ours back, and size
    // the tip to the text again since border and padding may have changed.
    if ((event->type() == QEvent::Show || event->type() == QEvent::StyleChange)
        && watched->objectName() == QLatin1String(kTipLabelName)) {
        auto *tip = qobject_cast<QLabel *>(watched);
        const QString sheet = styleSheet();
        if (tip && tip->styleSheet() != sheet) {
            tip->setStyleSheet(sheet);
            tip->resize(tip->sizeHint());
        }
    }
    return QObject::eventFilter(watched, event);
}
