// The pumped notices kept for late receivers: released oldest first once more
// than ten seconds old, all at once or a few at a time while the caller allows.

#include "core/DEVICENOTICE.h"
#include "core/RecentNotices.h"

#include <QtTest>

#include <vector>

class TestRecentNotices : public QObject
{
    Q_OBJECT

private slots:
    void releasesOldestFirstWhileAllowed();
};

void TestRecentNotices::releasesOldestFirstWhileAllowed()
{
    constexpr int kOld = 500;
    constexpr int kYoung = 20;
    RecentNotices recent;
    // Each notice is held here as well, so its release shows in its count.
    std::vector<DEVICENOTICE *> notices;
    for (int i = 0; i < kOld + kYoung; ++i) {
        auto *notice = new DEVICENOTICE;
        notice->AddRef();
        notice->AddRef();
        notices.push_back(notice);
        recent.append(notice, i < kOld ? 1000 : 5000);
    }
    const int64_t now = 1000 + RecentNotices::kKeepMs + 1;

    // Allowed one look only: a first share goes, the rest waits.
    int looks = 0;
    const int first = recent.releaseExpired(now, [&looks] { return ++looks < 1; });
    QCOMPARE(looks, 1);
    QVERIFY2(first > 0 && first < kOld, qPrintable(QString::number(first)));
    QCOMPARE(recent.size(), kOld + kYoung - first);
    for (int i = 0; i < kOld + kYoung; ++i)
        QCOMPARE(notices[size_t(i)]->references(), i < first ? 1 : 2);

    // Allowed on: every old one goes, never a young one.
    QCOMPARE(recent.releaseExpired(now, [] { return true; }), kOld - first);
    QCOMPARE(recent.size(), kYoung);
    for (int i = 0; i < kOld + kYoung; ++i)
        QCOMPARE(notices[size_t(i)]->references(), i < kOld ? 1 : 2);
    QCOMPARE(recent.releaseExpired(now, [] { return true; }), 0);

    recent.clear();
    for (DEVICENOTICE *notice : notices)
        notice->Release();
}

QTEST_MAIN(TestRecentNotices)
#include "tst_recent_notices.moc"
