/*
 * Holds the theme's logos, progress pictures and current skin for the whole process. The
 * constructor reads the theme file and its pictures, then applies the configured skin path. Later
 * changes go through setSkinPath, which falls back to the default skin when a picture cannot be
 * read and announces the outcome. Painting code asks for the skin scaled to the registered skin
 * window and maps its own global corners into that window.
 */
#include "widgets/Theme.h"

#include "db/ConfigFile.h"
#include "widgets/PictureLimits.h"
#include "widgets/WidgetsLogging.h"

#include <QWidget>

const char *const Theme::DefaultSkinPath = ":/skin/skin_1";

namespace {

// The theme's pictures and a custom skin are files anyone may put in the data
// folder; one past the picture limit is left out with a log line.
QPixmap readPicture(const QString &path, const char *what)
{
    const PictureLimits::Picture picture = PictureLimits::readFile(path);
    if (picture.verdict == PictureLimits::TooLarge)
        qCWarning(lcWidgets) << what << "refused, larger decoded than the picture limit:" << path << picture.declared;
    // A refused or unreadable picture is meant to arrive as a null pixmap, which callers test with
    // isNull.
    return QPixmap::fromImage(picture.image);
}

} // namespace

Theme::Theme()
{
    m_defaultSkin = true;
    loadTheme();
}

Theme *Theme::instance()
{
    static Theme *theme = new Theme; // lives as long as the process
    return theme;
}

void Theme::loadTheme()
{
    // A relative path, so it depends on the process's working directory.
    m_file = ThemeFile::read(QStringLiteral("./Theme/tc.ini"));
    auto load = [](const QString &path) { return readPicture(path, "theme picture"); };
    m_logo = load(m_file.logo);
    m_skinLogo = load(m_file.skinLogo);
    m_progressMainZh = load(m_file.progressMainZh);
    m_progressMainEn = load(m_file.progressMainEn);
    m_progressBarLeft = load(m_file.progressBarLeft);
    m_progressBarRight = load(m_file.progressBarRight);
    m_progressBarCenter = load(m_file.progressBarCenter);

    // During construction nobody can be connected yet, so the signal this emits goes unheard.
    setSkinPath(ConfigFile().readText(QStringLiteral("skin/skinPath"), QString::fromLatin1(DefaultSkinPath)));
}

void Theme::setSkinPath(const QString &path)
{
    if (path.compare(QLatin1String(DefaultSkinPath), Qt::CaseInsensitive) == 0) {
        m_defaultSkin = true;
    } else {
        const QPixmap picture = readPicture(path, "skin");
        if (!picture.isNull()) {
            m_skin = picture;
            m_defaultSkin = false;
        } else {
            m_defaultSkin = true; // the last skin picture stays for a later switch back
        }
    }
    // Emitted on every call, even when the flag stays the same, so that a change from one custom
    // skin to another is announced too.
    emit changedToDefaultSkin(m_defaultSkin);
}

void Theme::setSkinWindow(QWidget *window)
{
    m_skinWindow = window;
}

QPixmap Theme::getSkinPixmap(bool scaled)
{
    if (!scaled || m_skin.isNull() || !m_skinWindow)
        return m_skin;
    const QSize size = m_skinWindow->size();
    // The scaled copy is reused until the window size or the source picture changes; cacheKey
    // differs once m_skin holds another picture.
    if (size != m_scaledSize || m_skin.cacheKey() != m_scaledSourceKey || m_scaledSkin.isNull()) {
        m_scaledSkin = m_skin.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        m_scaledSize = size;
        m_scaledSourceKey = m_skin.cacheKey();
    }
    return m_scaledSkin;
}

QRect Theme::getSkinRect(QPoint globalTopLeft, QPoint globalBottomRight) const
{
    if (!m_skinWindow)
        return QRect(globalTopLeft, globalBottomRight);
    return QRect(m_skinWindow->mapFromGlobal(globalTopLeft), m_skinWindow->mapFromGlobal(globalBottomRight));
}

QPixmap Theme::getLogo(bool defaultSkin)
{
    if (defaultSkin)
        return m_logo;
    // Without a logo for custom skins the ordinary one takes its place, and is kept for later
    // calls.
    if (m_skinLogo.isNull())
        m_skinLogo = m_logo;
    return m_skinLogo;
}
