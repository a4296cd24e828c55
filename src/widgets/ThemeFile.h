#pragma once
// The contents of the theme file "Theme/tc.ini": titles, fonts, colours and the
// paths of the theme's pictures. Reading it is kept apart from the Theme object so
// that the rules for missing and odd values can be tested on their own.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

struct ThemeTitle
{
    QString text;
    QPoint position;
    QFont font;
    QColor color;
};

struct ThemeFile
{
    ThemeTitle mainTitle;
    ThemeTitle subTitle;
    QString version;
    QColor color;
    QString logo;
    QString skinLogo;
    QString progressMainZh;
    QString progressMainEn;
    QString progressBarLeft;
    QString progressBarRight;
    QString progressBarCenter;

    // Reads an INI theme file in UTF-8. Missing texts read empty, missing integers 0;
    // only font_bold 1 makes a bold font; a font size of 0 or less keeps the default
    // size; a colour whose keys are all missing is opaque black. A missing file gives
    // exactly those values.
    static ThemeFile read(const QString &path);
};
