/*
 * Turns an INI theme file into a plain ThemeFile value in one pass. ThemeFile::read opens the
 * settings and lets readTitle fill both titles from their own sections, while readInt and
 * readColor settle odd numbers on the way. No step reports an error: a value that can't be used
 * becomes a fallback, so the caller gets a filled structure in any case.
 */
#include "widgets/ThemeFile.h"

#include <QSettings>

namespace {

int readInt(const QSettings &settings, const QString &key)
{
    // toInt gives 0 for text that is not a whole number, so " 12 " reads 12 but "12px" reads 0.
    return settings.value(key, QString()).toString().trimmed().toInt();
}

QColor readColor(const QSettings &settings, const QString &red, const QString &green, const QString &blue)
{
    // Clamped because QColor takes 0 to 255 only: 300 becomes 255 and -5 becomes 0.
    return QColor(qBound(0, readInt(settings, red), 255), qBound(0, readInt(settings, green), 255),
                  qBound(0, readInt(settings, blue), 255));
}

ThemeTitle readTitle(const QSettings &settings, const QString &section, const QFont &defaultFont)
{
    ThemeTitle title;
    title.text = settings.value(section + QStringLiteral("/string"), QString()).toString();
    title.position = QPoint(readInt(settings, section + QStringLiteral("/x")),
                            readInt(settings, section + QStringLiteral("/y")));
    title.font = defaultFont;
    const QString family = settings.value(section + QStringLiteral("/font"), QString()).toString();
    if (!family.isEmpty())
        title.font.setFamily(family);
    // The weight is set in both cases, so a bold default font does not carry over into a title
    // without font_bold.
    title.font.setWeight(readInt(settings, section + QStringLiteral("/font_bold")) == 1 ? QFont::Bold : QFont::Normal);
    const int pixelSize = readInt(settings, section + QStringLiteral("/font_size"));
    if (pixelSize > 0)
        title.font.setPixelSize(pixelSize);
    title.color = readColor(settings, section + QStringLiteral("/font_rgb_r"), section + QStringLiteral("/font_rgb_g"),
                            section + QStringLiteral("/font_rgb_b"));
    return title;
}

} // namespace

ThemeFile ThemeFile::read(const QString &path)
{
    QSettings settings(path, QSettings::IniFormat);
    // The codec must be set before the first value is read, since it governs how the bytes are
    // decoded; non-ASCII titles would come out garbled without it.
    settings.setIniCodec("UTF-8");

    ThemeFile theme;
    const QFont defaultFont;
    theme.mainTitle = readTitle(settings, QStringLiteral("MAIN_TITLE"), defaultFont);
    theme.subTitle = readTitle(settings, QStringLiteral("SUB_TITLE"), defaultFont);
    theme.version = settings.value(QStringLiteral("string/version"), QString()).toString();
    theme.color = readColor(settings, QStringLiteral("color/RGB_R"), QStringLiteral("color/RGB_G"),
                            QStringLiteral("color/RGB_B"));
    theme.logo = settings.value(QStringLiteral("img/logo"), QString()).toString();
    theme.skinLogo = settings.value(QStringLiteral("img/skinlogo"), QString()).toString();
    theme.progressMainZh = settings.value(QStringLiteral("img/progress_main_zh_CN"), QString()).toString();
    theme.progressMainEn = settings.value(QStringLiteral("img/progress_main_en"), QString()).toString();
    theme.progressBarLeft = settings.value(QStringLiteral("img/progress_bar_left"), QString()).toString();
    theme.progressBarRight = settings.value(QStringLiteral("img/progress_bar_right"), QString()).toString();
    theme.progressBarCenter = settings.value(QStringLiteral("img/progress_bar_center"), QString()).toString();
    return theme;
}
