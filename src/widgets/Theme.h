#pragma once
// The process-wide look of the client: the theme file's titles, colour and pictures,
// and the skin picture that windows draw behind their content.

#include "widgets/ThemeFile.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>

class QWidget;

class Theme : public QObject
{
    Q_OBJECT
public:
    static const char *const DefaultSkinPath;

    // Reads "./Theme/tc.ini" and applies "skin/skinPath" of "./config.ini".
    // Windows use the shared instance(); tests may make their own.
    Theme();

    static Theme *instance();

    QColor getColor() const { return m_file.color; }
    bool isDefaultSkin() const { return m_defaultSkin; }

    // With scaled true: the skin scaled to the skin window's present size (aspect
    // ratio ignored). The scaled picture is kept until the window's size or the skin
    // changes, since every window asks for it on every paint.
    QPixmap getSkinPixmap(bool scaled);
    QRect getSkinRect(QPoint globalTopLeft, QPoint globalBottomRight) const;

    // The window whose size and coordinates the skin is fitted to (the main window).
    void setSkinWindow(QWidget *window);

    void setSkinPath(const QString &path);

    QPixmap getLogo(bool defaultSkin);
    QPixmap getLogoPixmap(bool defaultSkin) { return getLogo(defaultSkin); }

    QString getMainTitle() const { return m_file.mainTitle.text; }
    QString getSubTitle() const { return m_file.subTitle.text; }
    QPoint getMainTitlePos() const { return m_file.mainTitle.position; }
    QPoint getSubTitlePos() const { return m_file.subTitle.position; }
    QFont getMainTitleFont() const { return m_file.mainTitle.font; }
    QFont getSubTitleFont() const { return m_file.subTitle.font; }
    QColor getMainTitleColor() const { return m_file.mainTitle.color; }
    QColor getSubTitleColor() const { return m_file.subTitle.color; }
    QString getVersion() const { return m_file.version; }

    QPixmap getProgressMainEn() const { return m_progressMainEn; }
    QPixmap getProgressMainZh() const { return m_progressMainZh; }
    QPixmap getProgressBarLeft() const { return m_progressBarLeft; }
    QPixmap getProgressBarCenter() const { return m_progressBarCenter; }
    QPixmap getProgressBarRight() const { return m_progressBarRight; }

signals:
    void changedToDefaultSkin(bool isDefault);

private:
    void loadTheme();

    ThemeFile m_file;
    QPixmap m_logo;
    QPixmap m_skinLogo;
    QPixmap m_progressMainZh;
    QPixmap m_progressMainEn;
    QPixmap m_progressBarLeft;
    QPixmap m_progressBarRight;
    QPixmap m_progressBarCenter;
    QPixmap m_skin;
    bool m_defaultSkin = true;

    QPointer<QWidget> m_skinWindow;
    QPixmap m_scaledSkin;
    QSize m_scaledSize;
    qint64 m_scaledSourceKey = 0;
};
