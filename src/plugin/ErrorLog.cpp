/*
 * Opens, appends and closes on each call, so no handle stays open.
 */
#include "ErrorLog.h"

#include <cstdio>
#include <cstring>

void ErrorLog::append(const char *line)
{
    std::FILE *file = std::fopen(fileName, "ab");
    if (!file)
        return;
    std::fwrite(line, 1, std::strlen(line), file);
    std::fclose(file);
}
