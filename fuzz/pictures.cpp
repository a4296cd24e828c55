// Pictures the client shows from outside, other than maps, each through the
// reader that shows it: the first byte picks the reader, the rest is the file
// or the bytes. A custom skin and the pictures "Theme/tc.ini" names; an alarm
// picture a device wrote, or handed over as bytes; a visitor photo from a file
// (the capture panel, the capture list, the match result, the photo window) or
// from a capture's bytes; the version page's picture of the working folder.
// Whatever a reader shows fits the picture limit, and a picture the limit lets
// through takes no more than the limit decoded (16-bit channels take eight
// bytes a pixel).

#include "FuzzSupport.h"

#include "event/LayoutLabel.h"
#include "shell/VersionWidget.h"
#include "visitor/Picwindow.h"
#include "visitor/RegistrationPanels.h"
#include "widgets/PictureLimits.h"
#include "widgets/Theme.h"

#include <QDir>

#include <cstring>

namespace {

const char *const kPicture = "picture.jpg";
const char *const kVersionPicture = "ver_bg.png";

bool fits(const QString &path)
{
    return PictureLimits::check(path) == PictureLimits::Fits;
}

// What the limit lets through, decoded, takes no more than the limit.
void requireDecodedWithin(const PictureLimits::Picture &picture)
{
    FuzzSupport::require(picture.image.sizeInBytes() <= PictureLimits::maxDecodedBytes(),
                         "a picture the limit let through decoded past it");
}

bool fits(const QByteArray &bytes)
{
    return PictureLimits::readData(bytes, "JPEG").verdict == PictureLimits::Fits;
}

void skinAndTheme(const QString &path)
{
    Theme theme;
    theme.setSkinPath(path);
    FuzzSupport::require(theme.isDefaultSkin() || fits(path), "a skin past the picture limit was taken");
    FuzzSupport::require(theme.getLogo(true).isNull() || fits(path), "a theme picture past the limit was taken");
}

void alarmPictureFile(const QString &path)
{
    EventDBInfo event;
    const QByteArray utf8 = path.toUtf8();
    FuzzSupport::require(size_t(utf8.size()) < sizeof event.picture, "the data folder's path is too long");
    memcpy(event.picture, utf8.constData(), size_t(utf8.size()));
    LayoutLabel label;
    label.resize(200, 150);
    label.setEventInfo(event);
    label.grab();
    FuzzSupport::require(label.pixmap(Qt::ReturnByValue).isNull() || fits(path),
                         "an alarm picture past the limit was shown");
}

void alarmPictureBytes(const QByteArray &bytes)
{
    EventDBInfo event;
    // A file that is not there: only the bytes can give the card a picture.
    const QByteArray missing = FuzzSupport::path(QStringLiteral("missing.jpg")).toUtf8();
    memcpy(event.picture, missing.constData(), size_t(qMin(missing.size(), int(sizeof event.picture) - 1)));
    event.datalen = bytes.size();
    event.data = new unsigned char[size_t(qMax(1, bytes.size()))];
    memcpy(event.data, bytes.constData(), size_t(bytes.size()));
    LayoutLabel label;
    label.resize(200, 150);
    label.setEventInfo(event);
    label.grab();
    FuzzSupport::require(label.pixmap(Qt::ReturnByValue).isNull() || fits(bytes),
                         "alarm picture bytes past the limit were shown");
}

void visitorPhotoFile(const QString &path)
{
    VisitorCaptureWidget capture;
    capture.showPictureFile(path);
    FuzzSupport::require(capture.picture().isNull() || fits(path), "a capture past the limit was shown");
    VisitorRegisterListWidget list;
    list.addPictureFile(QStringLiteral("12:00:00"), path);
    MatchResultWidget match;
    match.setPicture(path);
    Picwindow window;
    window.setPicture(path);
    FuzzSupport::require(window.picture().isNull() || fits(path), "a person photo past the limit was shown");
}

void visitorPhotoBytes(const QByteArray &bytes)
{
    const auto *raw = reinterpret_cast<const unsigned char *>(bytes.constData());
    VisitorCaptureWidget capture;
    capture.showPictureData(raw, bytes.size());
    FuzzSupport::require(capture.picture().isNull() || fits(bytes), "capture bytes past the limit were shown");
    VisitorRegisterListWidget list;
    list.addPictureData(QStringLiteral("12:00:00"), raw, bytes.size());
}

// The page reads "./ver_bg.png" of the working folder, the data folder here.
void versionPage()
{
    VersionWidget page;
    page.resize(320, 240);
    page.grab();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv, FuzzSupport::Application::Widgets);
    // The theme file names the picture of each input as its logo (every picture it
    // names is read alike; one is enough, and keeps a run within its memory).
    QDir().mkpath(QStringLiteral("Theme"));
    const QByteArray theme = QByteArray("[img]\nlogo=") + kPicture + "\n";
    FuzzSupport::writeFile(QStringLiteral("Theme/tc.ini"), reinterpret_cast<const uint8_t *>(theme.constData()),
                           size_t(theme.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int reader = data[0] % 6;
    const QString name = QLatin1String(reader == 5 ? kVersionPicture : kPicture);
    FuzzSupport::writeFile(name, data + 1, size - 1);
    const QString path = FuzzSupport::path(name);
    // Every reader below reads through the limit.
    requireDecodedWithin(PictureLimits::readFile(path));
    switch (reader) {
    case 0:
        skinAndTheme(path);
        break;
    case 1:
        alarmPictureFile(path);
        break;
    case 2:
        alarmPictureBytes(bytes);
        break;
    case 3:
        visitorPhotoFile(path);
        break;
    case 5:
        versionPage();
        break;
    default:
        visitorPhotoBytes(bytes);
        break;
    }
    return 0;
}
