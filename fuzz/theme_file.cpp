// "Theme/tc.ini" as a skin maker or a damaged disk leaves it.

#include "FuzzSupport.h"

#include "widgets/ThemeFile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv, FuzzSupport::Application::Gui);
    return 0;
}

// Goes through a real file because ThemeFile::read takes a path; whatever the bytes hold, both
// titles and the theme colour must come out usable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral("tc.ini");
    FuzzSupport::writeFile(name, data, size);
    const ThemeFile theme = ThemeFile::read(FuzzSupport::path(name));
    for (const ThemeTitle *title : {&theme.mainTitle, &theme.subTitle}) {
        FuzzSupport::require(title->color.isValid() && title->color.alpha() == 255, "a title colour out of range");
        // QFont reports -1 for the size unit not in use, so one positive value of the two is
        // enough.
        FuzzSupport::require(title->font.pixelSize() > 0 || title->font.pointSizeF() > 0, "a title font without size");
    }
    FuzzSupport::require(theme.color.isValid(), "a theme colour out of range");
    return 0;
}
