#include "Benchmark.h"

#include "core/SharedRecords.h"

#include <vector>

// Deep copies of alarm records, as the event centre's batch queue makes them,
// beside a plain memcpy of the same bytes.
static int eventRecordCopy(QTextStream &out)
{
    const int rounds = 200000;
    EventDBInfo source;
    source.itemcount = 4;
    source.items = new EventExtraItem[4];
    source.datalen = 4096;
    source.data = new unsigned char[4096]();
    copyFixedText(source.picture, "/data/alarm/picture.jpg");

    std::vector<EventDBInfo> copies(64);
    double copyMs = bench::timeMs([&] {
        for (int i = 0; i < rounds; ++i)
            copies[i % copies.size()] = source;
    });
    std::vector<unsigned char> raw(sizeof(EventDBInfo) + 4096 + 64);
    std::vector<unsigned char> target(raw.size());
    double baselineMs = bench::timeMs([&] {
        for (int i = 0; i < rounds; ++i) {
            raw[i % raw.size()] = static_cast<unsigned char>(i);
            memcpy(target.data(), raw.data(), raw.size());
        }
    });
    bench::print(out, "copies", rounds);
    bench::print(out, "copy_ms", copyMs);
    bench::print(out, "baseline_ms", baselineMs);
    bench::print(out, "ratio", baselineMs > 0 ? copyMs / baselineMs : 0);
    return 0;
}
TALVEX_BENCHMARK("records", "deep copy of alarm records against a bare memcpy", eventRecordCopy);
