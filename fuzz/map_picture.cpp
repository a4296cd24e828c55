// A map picture the operator picks: any file, named as a picture or not. It is
// judged by its content and refused unless it decodes within the map sizes.

#include "FuzzSupport.h"

#include "emap/MapPicture.h"

#include <QPixmap>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv, FuzzSupport::Application::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The extension promises a picture; only the content may decide.
    const QString name = QStringLiteral("plan.jpg");
    FuzzSupport::writeFile(name, data, size);
    const QString file = FuzzSupport::path(name);
    const QPixmap picture = MapPicture::load(file);
    if (!picture.isNull()) {
        FuzzSupport::require(picture.width() > 0 && picture.height() > 0, "an empty map picture was accepted");
        FuzzSupport::require(picture.width() <= MapPicture::kMaxSide && picture.height() <= MapPicture::kMaxSide,
                             "a map picture beyond the side limit was accepted");
    }
    FuzzSupport::require(MapPicture::isUsable(file) == !picture.isNull(), "the check and the load disagree");
    return 0;
}
