#pragma once
// Keeps the logic library's face library in step with the person library:
// the full refill at start (901, 902, then one 903 per stored person) and one
// 903 for every person stored later. Each 903 carries a feature block of its
// own that comes back with the reply; the reply handler frees it.
//
// Ten thousand persons take the better part of a second to read and post, so
// the 903s go out in steps of a few milliseconds on the event loop: the GUI
// keeps turning while the library fills.

#include "visitor/VisitorRecords.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class CCommon;
class SqlVistorDatabase;

class FaceLibrarySync : public QObject
{
    Q_OBJECT
public:
    // A step ends when it has run this long.
    static constexpr int kStepMs = 6;
    // Rows read per store query within a step.
    static constexpr int kRowsPerRead = 32;

    // Handles the bridge's 903 replies for as long as it lives.
    explicit FaceLibrarySync(QObject *parent = nullptr);

    // 901 "config.txt" and 902 now, then one 903 per person stored at this
    // moment, in row order: the first step runs now, the others on later turns
    // of the event loop. A refill still running is dropped and starts over.
    // The store must outlive the refill.
    void syncAll(SqlVistorDatabase *store);
    bool isSyncing() const { return m_store != nullptr; }
    // Bounds a step by rows as well as by time (0: by time only).
    void setStepRows(int rows) { m_stepRows = rows; }

    // One 903 with the first n values of the person's feature, n as the library
    // reports it now (none when the field cannot hold them).
    static int postFeature(int personId, const uint8_t *characterCode);

    // Frees the feature block a 903 reply hands back, unless its poster still
    // awaits that reply (FaceFeatureAdd).
    void onDeviceNotice(void *notice);

signals:
    // The refill has posted every person it set out with.
    void synced(int persons);

private:
    void step();

    SqlVistorDatabase *m_store = nullptr;
    // Persons after this row and up to the last row stored when the refill began;
    // persons stored later are posted by whoever stores them.
    int m_afterRow = 0;
    int m_lastRow = 0;
    int m_posted = 0;
    int m_stepRows = 0;
    QTimer m_nextStep;
};
