/*
 * Prepares resources, fonts and style sheet; initWidgetResources has to run before loadStyleSheet,
 * which reads an embedded file.
 */
#include "widgets/WidgetSetup.h"

#include <QFile>
#include <QFont>

void initWidgetResources()
{
    Q_INIT_RESOURCE(pictures);
    Q_INIT_RESOURCE(skins);
}

void installFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QString installedFamily = QStringLiteral("WenQuanYi Micro Hei");
    // Substitutions are looked up by the requested name, so the Chinese and the English spelling
    // each need an entry.
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), installedFamily);
    QFont::insertSubstitution(QStringLiteral("Microsoft YaHei"), installedFamily);
}

QString loadStyleSheet()
{
    QFile file(QStringLiteral(":/qss/vantor"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
