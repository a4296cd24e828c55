#include "Benchmark.h"

#include "records/SharedRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace bench::records {

// What an alarm record's assignment does, written out by hand: its bytes in
// one memcpy, then both owned arrays allocated afresh and copied, the old ones
// freed.
struct BareRecordCopy
{
    unsigned char bytes[sizeof(EventDBInfo)];
    EventExtraItem *items = nullptr;
    unsigned char *data = nullptr;

    void assign(const EventDBInfo &source)
    {
        memcpy(bytes, static_cast<const void *>(&source), sizeof(EventDBInfo));
        delete[] items;
        items = new EventExtraItem[source.itemcount];
        std::copy(source.items, source.items + source.itemcount, items);
        delete[] data;
        data = new unsigned char[source.datalen];
        memcpy(data, source.data, source.datalen);
    }

    ~BareRecordCopy()
    {
        delete[] items;
        delete[] data;
    }
};

// Deep copies of alarm records. The event centre moves records into its store
// queue without copying; what still copies them is the event table, whose grade
// cell keeps its own copy of every row it shows (two copies per row on a page or
// a refreshed row), and the intake's append of a borrowed record. The figure
// tells whether a copy stays as cheap as the same bytes and allocations by
// hand. The two sides alternate, five rounds each.
static int eventRecordCopy(QTextStream &out)
{
    const int rounds = bench::sized(200000, 2000);
    EventDBInfo source;
    source.itemcount = 4;
    source.items = new EventExtraItem[4];
    source.datalen = 4096;
    source.data = new unsigned char[4096]();
    for (int i = 0; i < source.datalen; ++i)
        source.data[i] = static_cast<unsigned char>(i * 7);
    copyFixedText(source.picture, "/data/alarm/picture.jpg");

    std::vector<EventDBInfo> copies(64);
    std::vector<BareRecordCopy> bare(copies.size());
    const bench::Pair copy = bench::alternate(
        bench::kRounds,
        [&] {
            return bench::timeMs([&] {
                for (int i = 0; i < rounds; ++i)
                    copies[i % copies.size()] = source;
            });
        },
        [&] {
            return bench::timeMs([&] {
                for (int i = 0; i < rounds; ++i)
                    bare[i % bare.size()].assign(source);
            });
        });
    const double copyMs = copy.measured;
    const double baselineMs = copy.bare;

    // Both sides must have made the same copies.
    for (size_t i = 0; i < copies.size(); ++i) {
        if (memcmp(copies[i].data, bare[i].data, size_t(source.datalen)) != 0
            || strcmp(copies[i].picture, source.picture) != 0) {
            return bench::fail(out, QStringLiteral("copy %1 differs from its bare twin").arg(i));
        }
    }
    bench::print(out, "copies", rounds);
    bench::print(out, "copy_ms", copyMs);
    bench::print(out, "baseline_ms", baselineMs);
    bench::print(out, "ratio", copy.ratio());
    return 0;
}
TALVEX_BENCHMARK("records", "deep copy of alarm records, as the event table's rows keep them, against the same copies by memcpy and new", eventRecordCopy);

} // namespace bench::records
