#pragma once
// The rows device management writes for a site: per encoder one DEVICE, one
// group named after it and its channels ("<name>-<n>") bound to that group;
// a decoder is a DEVICE row alone. The first recorder of type NVR is named
// "NVR", the name the client's door pulse looks for.

#include "records/SharedRecords.h"

#include <QList>
#include <QString>

struct SimSite;

struct SiteRows
{
    QList<DEVICE> devices;
    QList<GROUP> groups;
    QList<CHANNEL> channels;
};

SiteRows siteRows(const SimSite &site);

// Writes the rows into "Source.db" of the working folder in one go; false
// with a message when the store refused any of them (nothing is kept then).
bool writeSiteRows(const SiteRows &rows, QString *error);
