#pragma once
// Keeps the logic library's face library in step with the person library:
// the full refill at start (901, 902, then one 903 per stored person) and one
// 903 for every person stored later. Each 903 carries a feature block of its
// own that comes back with the reply; the reply handler frees it.

#include "visitor/VisitorRecords.h"

#include <QObject>

class CCommon;
class SqlVistorDatabase;

class FaceLibrarySync : public QObject
{
    Q_OBJECT
public:
    // Handles the bridge's 903 replies for as long as it lives.
    explicit FaceLibrarySync(QObject *parent = nullptr);

    // 901 "config.txt", 902, then one 903 per stored person in row order.
    void syncAll(SqlVistorDatabase *store);
    // One 903 with the first n values of the person's feature, n as the library
    // reports it now (none when the field cannot hold them).
    static int postFeature(int personId, const uint8_t *characterCode);

    // Frees the feature block a 903 reply hands back.
    void onDeviceNotice(void *notice);
};
