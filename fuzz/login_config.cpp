// "loginconfig.txt" as found on disk: read as the login dialog reads it, then
// rewritten as a logout does; the logout must turn automatic login off and keep
// a kept user as it was.

#include "FuzzSupport.h"

#include "shell/LoginConfigFile.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QStringLiteral("loginconfig.txt");
    FuzzSupport::writeFile(name, data, size);
    const LoginConfigFile file(FuzzSupport::path(name));
    const LoginConfigFile::Flags before = file.read();
    FuzzSupport::require(before.keepPassword || (!before.autoLogin && before.userName.isEmpty()),
                         "a user name or automatic login without a kept password");

    FuzzSupport::require(file.clearAutoLogin(), "the logout could not rewrite the file");
    const LoginConfigFile::Flags after = file.read();
    FuzzSupport::require(!after.autoLogin, "automatic login still on after the logout");
    // A line without flags may gain "keep password" (its second character becomes
    // "0", as the logout rule says); a kept user must stay exactly as it was.
    if (before.keepPassword)
        FuzzSupport::require(after.keepPassword && after.userName == before.userName, "the logout changed the kept user");
    return 0;
}
