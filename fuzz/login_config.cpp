// "loginconfig.txt" as found on disk: read as the login dialog reads it, then
// rewritten as a logout does; the user and the kept password must survive that.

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
    FuzzSupport::require(after.keepPassword == before.keepPassword && after.userName == before.userName,
                         "the logout changed the kept user");
    return 0;
}
