#include "playback/RecorderSearchSession.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <tuple>

namespace {

constexpr quint64 kNever = std::numeric_limits<quint64>::max();
// Beyond this many histories a channel forgets which strays owe an end, not
// how many do (any that may owe in one of those merged may owe): it allows
// more, never less.
constexpr size_t kMostHistories = 64;

} // namespace

void RecorderSearchSession::Posts::append(const Posts &later)
{
    for (int channel : later.releases) {
        if (!releases.contains(channel))
            releases.append(channel);
    }
    searches.append(later.searches);
    markers.append(later.markers);
    givenUp.append(later.givenUp);
    givenUpEndTaken.append(later.givenUpEndTaken);
}

RecorderSearchSession::RecorderSearchSession(qint64 giveUpMs) : m_giveUpMs(giveUpMs) {}

bool RecorderSearchSession::shown(const Query &query)
{
    return !query.marker && (query.interest == Interest::Wanted || query.interest == Interest::GivenUp);
}

bool RecorderSearchSession::holds(const SearchSpan &outer, const SearchSpan &inner)
{
    return outer.from <= inner.from && outer.to >= inner.to;
}

bool RecorderSearchSession::within(const SearchSpan &span, const RecordAttribute &record)
{
    // A recorder that cuts records to the span asked ends them at its last
    // second: one ending after that is cut in the window's own answer.
    return span.from <= record.startTime() && record.endTime() <= span.to;
}

bool RecorderSearchSession::listedAsOwn(const SearchSpan &window, const SearchSpan &carrier,
                                        const RecordAttribute &record)
{
    // At the carrier's edge it may have been cut: the same only where the
    // window's edge is that one too.
    const bool startAsOwn = record.startTime() > carrier.from || carrier.from == window.from;
    const bool endAsOwn = record.endTime() < carrier.to || carrier.to == window.to;
    return within(window, record) && startAsOwn && endAsOwn;
}

bool RecorderSearchSession::pastSpan(const SearchSpan &span, const RecordAttribute *records, int count)
{
    return std::any_of(records, records + count, [&span](const RecordAttribute &record) {
        return record.startTime() < span.from || record.endTime() > span.to;
    });
}

bool RecorderSearchSession::Step::asOwn(QueryId window, const SearchSpan &windowSpan,
                                        const RecordAttribute &record) const
{
    return has(edgesAsOwn, window) || listedAsOwn(windowSpan, span, record);
}

bool RecorderSearchSession::allMeet(const SearchSpan &span, const RecordAttribute *records, int count)
{
    return std::all_of(records, records + count, [&span](const RecordAttribute &record) { return span.meets(record); });
}

quint64 RecorderSearchSession::hashOf(const RecordAttribute &record)
{
    return (quint64(qHashBits(record.bytes, sizeof(record.bytes), 0x9e3779b9u)) << 32)
           | qHashBits(record.bytes, sizeof(record.bytes), 0x85ebca6bu);
}

quint64 RecorderSearchSession::hashIn(const RecordAttribute &record) const
{
    const std::less<const RecordAttribute *> before;
    if (m_batch && !before(&record, m_batch) && before(&record, m_batch + m_batchHashes.size()))
        return m_batchHashes[size_t(&record - m_batch)];
    return hashOf(record);
}

bool RecorderSearchSession::has(const std::vector<QueryId> &ids, QueryId id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

RecorderSearchSession::QueryId RecorderSearchSession::ask(int channel, const SearchSpan &span, qint64 nowMs,
                                                          Posts *posts, int kind)
{
    Posts due;
    giveUpOverdue(nowMs, &due);
    Query query;
    query.id = m_nextId++;
    query.channel = channel;
    query.span = span;
    query.kind = kind;
    // Goes out in the step below unless it must wait.
    m_held.push_back(query);
    finishStep(nowMs, &due);
    if (posts)
        posts->append(due);
    return query.id;
}

// Every way one history takes the piece, added to steps.
void RecorderSearchSession::stepsOf(const Channel &channel, const History &history, const RecordAttribute *records,
                                    int count, bool strict, std::vector<Step> &steps) const
{
    const bool end = count <= 0;
    // Whether the recorder may have passed every query from the cursor up to
    // this one without its end: one it may have dropped (a release it
    // honoured) may lack the rest of its answer; any other passed with its
    // whole answer. Once not, no later query can be the piece's.
    bool passable = true;
    for (size_t j = history.cursor; j < channel.queue.size(); ++j) {
        if (j > history.cursor)
            passable = passable && (channel.queue[j - 1].released || owesNone(channel, history, j - 1, strict));
        if (!passable)
            break;
        const Query &query = channel.queue[j];
        // The recorder passes a query without its end where it dropped it
        // (a release) or lost its end: an answer not begun then listed
        // nothing (owesNone() rules that out where a record was owed).
        if (!end && records && !allMeet(query.span, records, count))
            continue;
        // Its own end: its whole answer came.
        if (end && !owesNone(channel, history, j, strict))
            continue;
        Step step;
        // A record listed again by an answer the recorder may have dropped is
        // more likely of an answer after it (see answer()).
        // Only one the recorder may have dropped: an answer it goes on with
        // may list a record twice.
        step.repeats = !end && records && j == history.cursor && history.begun && query.released
                       && std::any_of(records, records + count, [&history, this](const RecordAttribute &record) {
                              return std::find(history.surelyListed.begin(), history.surelyListed.end(),
                                               hashIn(record))
                                     != history.surelyListed.end();
                          });
        step.next = history;
        step.owner = query.id;
        step.span = query.span;
        step.kind = query.kind;
        if (end) {
            pass(channel, step.next, history.cursor, j + 1, true);
            step.next.cursor = j + 1;
            step.next.begun = false;
            step.next.listed.clear();
            step.next.surelyListed.clear();
            step.next.listedAll = true;
        } else {
            if (j > history.cursor) {
                pass(channel, step.next, history.cursor, j, false);
                step.next.cursor = j;
                step.next.begun = false;
                step.next.listed.clear();
                step.next.surelyListed.clear();
            }
            if (!step.next.begun) {
                step.next.begun = true;
                step.next.begunAt = m_nextOrder;
                step.next.listedAll = true;
            }
            // The first records it listed, enough to tell a repeat or a record
            // owed; past that it is taken to have listed all it owed.
            for (int i = 0; records && i < count; ++i) {
                if (step.next.surelyListed.size() < kKnownKept)
                    step.next.surelyListed.push_back(hashIn(records[i]));
                if (step.next.listed.size() < kKnownKept)
                    step.next.listed.push_back(hashIn(records[i]));
                else
                    step.next.listedAll = false;
            }
        }
        steps.push_back(std::move(step));
    }
    for (size_t s = 0; s < channel.strays.size(); ++s) {
        if (!history.strays[s] || (!end && records && !allMeet(channel.strays[s].span, records, count)))
            continue;
        Step step;
        step.next = history;
        step.span = channel.strays[s].span;
        step.kind = channel.strays[s].kind;
        if (end) {
            // Where it is not known which strays owe, only how many do: one less.
            if (history.straysOwing == std::count(history.strays.begin(), history.strays.end(), true))
                step.next.strays[s] = false;
            if (--step.next.straysOwing == 0)
                std::fill(step.next.strays.begin(), step.next.strays.end(), false);
            // Its whole answer, begun after they went out, held every record
            // of the windows of its kind over its span.
            const Stray &stray = channel.strays[s];
            for (const Query &window : channel.queue) {
                if (shown(window) && window.kind == stray.kind && window.order < stray.begunAt
                    && holds(stray.span, window.span) && !has(step.next.filled, window.id))
                    step.next.filled.push_back(window.id);
            }
        }
        steps.push_back(std::move(step));
    }
}

bool RecorderSearchSession::owesNone(const Channel &channel, const History &history, size_t index,
                                     bool strict) const
{
    if (!strict)
        return true;
    const Query &query = channel.queue[index];
    const bool begun = index == history.cursor && history.begun;
    // Its whole answer holds the records of its kind known before it
    // went out: one passed without a piece listed nothing, so none met
    // its span. One begun listed those within its span as they were
    // listed before (one over its edge may come cut to it).
    for (const Known &known : channel.known) {
        if (known.kind != query.kind || known.learnedAt > query.order)
            continue;
        if (!begun && query.span.meets(known.covers))
            return false;
        // A recorder that may cut records cuts one ending past the span's last second.
        const bool listedAsItIs = known.asItIs && holds(query.span, known.covers)
                                  && (!history.mayCut || known.end <= query.span.to);
        if (begun && !query.marker && listedAsItIs && history.listedAll
            && std::find(history.listed.begin(), history.listed.end(), known.hash) == history.listed.end())
            return false;
    }
    return true;
}

void RecorderSearchSession::pass(const Channel &channel, History &history, size_t from, size_t to,
                                 bool ownEnd) const
{
    for (size_t k = from; k < to; ++k) {
        const Query &query = channel.queue[k];
        const bool begun = k == history.cursor && history.begun;
        // A query the recorder may have dropped (a release it honoured) may
        // lack the rest of its answer; any other passed with its whole answer.
        if (query.released && !(ownEnd && k + 1 == to)) {
            if (shown(query) && !complete(channel, history, k) && !has(history.lacking, query.id))
                history.lacking.push_back(query.id);
            continue;
        }

        // Its whole answer, begun after they went out, held every record of
        // the windows of its kind over its span.
        const quint64 begunAt = begun ? history.begunAt : kNever;
        std::vector<QueryId> holdsWhole{query.id};
        for (const Query &window : channel.queue) {
            if (shown(window) && window.id != query.id && window.kind == query.kind && window.order < begunAt
                && holds(query.span, window.span) && !has(history.filled, window.id)) {
                history.filled.push_back(window.id);
                holdsWhole.push_back(window.id);
            }
        }
        // And the records of their spans an answer ahead of it listed: one
        // over the edge of a window of its own span that it did not list was
        // that answer's cut version, not the window's (a recorder that lists
        // records whole lists it again): so where records may be cut.
        const auto aheadOfIt = [&](const Withheld &withheld) {
            if (withheld.carrier == 0 || withheld.carrier >= query.order || !has(holdsWhole, withheld.window))
                return false;
            const int window = indexOf(channel, withheld.window);
            return window >= 0 && channel.queue[size_t(window)].span.from == query.span.from
                   && channel.queue[size_t(window)].span.to == query.span.to;
        };
        // Only where it would list it otherwise if it cut records: not one
        // within its own span.
        if (!begun || !history.mayCut || !history.listedAll)
            continue;
        const auto cutThere = [&](const Withheld &withheld) {
            if (!withheld.edge
                || std::find(history.listed.begin(), history.listed.end(), withheld.record) != history.listed.end()
                || !aheadOfIt(withheld))
                return false;
            const auto record = channel.withheld.find(withheld.record);
            return record != channel.withheld.end() && !within(query.span, record->second);
        };
        // Only while the recorder may cut: kept aside, not forgotten.
        const auto cut = std::stable_partition(history.withheld.begin(), history.withheld.end(),
                                               [&](const Withheld &withheld) { return !cutThere(withheld); });
        if (cut == history.withheld.end())
            continue;
        std::vector<Withheld> copies;
        std::set_union(history.cutCopies.begin(), history.cutCopies.end(), cut, history.withheld.end(),
                       std::back_inserter(copies));
        history.cutCopies.swap(copies);
        history.withheld.erase(cut, history.withheld.end());
    }
}

void RecorderSearchSession::give(const Channel &channel, Step &step, const RecordAttribute *records, int count) const
{
    for (size_t k = 0; k < channel.queue.size(); ++k) {
        const Query &window = channel.queue[k];
        // Records of its types meeting its span are its own, whichever
        // answer carries them (the window keeps each once).
        if (!shown(window) || (window.id != step.owner && window.kind != step.kind))
            continue;
        // Given the batch where a record of it meets the window's span.
        // Another answer's version of a record over the window's edge, or
        // over its own span's, may be cut where the window's own is not:
        // not where the recorder lists records whole here, or the answer
        // asked the window's own span (share() tells record by record).
        const bool own = window.id == step.owner;
        const bool edgesAsOwn = own || !step.next.mayCut
                                || (window.span.from == step.span.from && window.span.to == step.span.to);
        const auto meetsWindow = [&window](const RecordAttribute &record) { return window.span.meets(record); };
        const bool meets = records ? std::any_of(records, records + count, meetsWindow) : window.span.meets(step.span);
        if (meets) {
            step.given.push_back(window.id);
            if (edgesAsOwn)
                step.edgesAsOwn.push_back(window.id);
        }
    }
}

bool RecorderSearchSession::lacks(const History &history, QueryId window)
{
    const auto isWindow = [window](const Withheld &withheld) { return withheld.window == window; };
    return has(history.lacking, window) || std::any_of(history.withheld.begin(), history.withheld.end(), isWindow)
           || std::any_of(history.unsure.begin(), history.unsure.end(), isWindow);
}

void RecorderSearchSession::noteShown(Channel &channel, QueryId window, const RecordAttribute *records, int count,
                                      bool edgesAsOwn) const
{
    const int index = indexOf(channel, window);
    if (index < 0 || !records)
        return;
    const SearchSpan &span = channel.queue[size_t(index)].span;
    std::set<quint64> &shownRecords = channel.shownRecords[window];
    for (int i = 0; i < count; ++i) {
        if (edgesAsOwn ? span.meets(records[i]) : within(span, records[i]))
            shownRecords.insert(hashIn(records[i]));
    }
}

void RecorderSearchSession::forgetShownLacks(Channel &channel) const
{
    const auto shownSince = [&channel](const Withheld &withheld) {
        const auto shown = channel.shownRecords.find(withheld.window);
        return shown != channel.shownRecords.end() && shown->second.count(withheld.record) > 0;
    };
    for (History &history : channel.histories) {
        history.withheld.erase(std::remove_if(history.withheld.begin(), history.withheld.end(), shownSince),
                               history.withheld.end());
        history.unsure.erase(std::remove_if(history.unsure.begin(), history.unsure.end(), shownSince),
                             history.unsure.end());
        history.cutCopies.erase(std::remove_if(history.cutCopies.begin(), history.cutCopies.end(), shownSince),
                                history.cutCopies.end());
    }
}

void RecorderSearchSession::showAgreed(Channel &channel, Answer *answer)
{
    // Each window's records every history gives it as its own answer lists
    // them. The first history's withheld are sorted by window, then record:
    // each window's run of them, each record once.
    const std::vector<Withheld> &candidates = channel.histories.front().withheld;
    std::vector<quint64> records;
    for (auto first = candidates.begin(); first != candidates.end();) {
        const QueryId window = first->window;
        records.clear();
        for (; first != candidates.end() && first->window == window; ++first) {
            const Withheld &candidate = *first;
            const auto gives = [&](const History &history) {
                const auto found = std::lower_bound(history.withheld.begin(), history.withheld.end(), candidate);
                return found != history.withheld.end() && *found == candidate && (!found->edge || channel.listsWhole);
            };
            if (std::all_of(channel.histories.begin(), channel.histories.end(), gives)
                && std::find(records.begin(), records.end(), candidate.record) == records.end())
                records.push_back(candidate.record);
        }
        if (records.empty())
            continue;
        std::shared_ptr<RecordAttribute> copy(new RecordAttribute[records.size()],
                                              std::default_delete<RecordAttribute[]>());
        for (size_t i = 0; i < records.size(); ++i)
            copy.get()[i] = channel.withheld.at(records[i]);
        const int count = int(records.size());
        answer->late.append({window, copy, count, true});
        noteShown(channel, window, copy.get(), count, true);
    }
    forgetShownLacks(channel);
    // Records no history withholds any more are gone. Mostly every copy is
    // still withheld somewhere: the search stops once each is found.
    std::vector<quint64> copies;
    copies.reserve(channel.withheld.size());
    for (const auto &record : channel.withheld)
        copies.push_back(record.first);
    std::vector<bool> held(copies.size(), false);
    size_t unfound = copies.size();
    for (auto history = channel.histories.begin(); unfound > 0 && history != channel.histories.end(); ++history) {
        for (const auto *part : {&history->withheld, &history->unsure, &history->cutCopies}) {
            for (const Withheld &withheld : *part) {
                const size_t at = size_t(std::lower_bound(copies.begin(), copies.end(), withheld.record) - copies.begin());
                if (at < copies.size() && copies[at] == withheld.record && !held[at]) {
                    held[at] = true;
                    --unfound;
                }
            }
        }
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        if (!held[i])
            channel.withheld.erase(copies[i]);
    }
}

bool RecorderSearchSession::complete(const Channel &channel, const History &history, size_t index)
{
    return index < history.cursor || has(history.filled, channel.queue[index].id);
}

bool RecorderSearchSession::identical(const History &one, const History &other)
{
    const auto sameWithheld = [](const std::vector<Withheld> &first, const std::vector<Withheld> &second) {
        return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                          [](const Withheld &a, const Withheld &b) {
                              return a == b && a.edge == b.edge && a.carrier == b.carrier;
                          });
    };
    return one.cursor == other.cursor && one.begun == other.begun && one.begunAt == other.begunAt
           && one.listedAll == other.listedAll && one.straysOwing == other.straysOwing && one.mayCut == other.mayCut
           && one.listed == other.listed && one.surelyListed == other.surelyListed && one.strays == other.strays
           && one.filled == other.filled && one.lacking == other.lacking && sameWithheld(one.withheld, other.withheld)
           && sameWithheld(one.unsure, other.unsure) && sameWithheld(one.cutCopies, other.cutCopies);
}

void RecorderSearchSession::absorb(History &into, const History &other)
{
    // Most histories a piece leads to are alike: one absorbs its copy unchanged.
    if (identical(into, other))
        return;
    // One history that allows what either allowed: what either listed
    // may have been listed (a record owed is missed by neither).
    // A repeat only of what both listed.
    into.surelyListed.erase(std::remove_if(into.surelyListed.begin(), into.surelyListed.end(),
                                           [&other](quint64 hash) {
                                               return std::find(other.surelyListed.begin(), other.surelyListed.end(),
                                                                hash)
                                                      == other.surelyListed.end();
                                           }),
                            into.surelyListed.end());
    for (quint64 hash : other.listed) {
        if (std::find(into.listed.begin(), into.listed.end(), hash) == into.listed.end())
            into.listed.push_back(hash);
    }
    into.listedAll = into.listedAll && other.listedAll;
    into.mayCut = into.mayCut || other.mayCut;
    into.begunAt = std::min(into.begunAt, other.begunAt);
    into.filled.erase(std::remove_if(into.filled.begin(), into.filled.end(),
                                     [&other](QueryId id) { return !has(other.filled, id); }),
                      into.filled.end());
    for (QueryId id : other.lacking) {
        if (!has(into.lacking, id))
            into.lacking.push_back(id);
    }
    // A record only one of them withholds is shown by neither: the
    // window lacks it unless shown since.
    std::vector<Withheld> both;
    std::vector<Withheld> unsure;
    auto mine = into.withheld.begin();
    auto theirs = other.withheld.begin();
    while (mine != into.withheld.end() || theirs != other.withheld.end()) {
        if (theirs == other.withheld.end() || (mine != into.withheld.end() && *mine < *theirs)) {
            unsure.push_back(*mine++);
        } else if (mine == into.withheld.end() || *theirs < *mine) {
            unsure.push_back(*theirs++);
        } else {
            both.push_back(*mine);
            both.back().edge = mine->edge || theirs->edge;
            both.back().carrier = std::max(mine->carrier, theirs->carrier);
            ++mine;
            ++theirs;
        }
    }
    std::vector<Withheld> merged;
    std::set_union(into.unsure.begin(), into.unsure.end(), other.unsure.begin(), other.unsure.end(),
                   std::back_inserter(merged));
    into.unsure.clear();
    std::set_union(merged.begin(), merged.end(), unsure.begin(), unsure.end(), std::back_inserter(into.unsure));
    into.withheld = std::move(both);
    std::vector<Withheld> copies;
    std::set_union(into.cutCopies.begin(), into.cutCopies.end(), other.cutCopies.begin(), other.cutCopies.end(),
                   std::back_inserter(copies));
    into.cutCopies.swap(copies);
}

void RecorderSearchSession::merge(Channel &channel, std::vector<History> histories)
{
    // Strays of one span and kind, begun alike, are alike: which of them
    // still owe an end does not matter, only how many do.
    for (size_t s = 0; s < channel.strays.size(); ++s) {
        std::vector<size_t> alike;
        for (size_t t = 0; t < channel.strays.size(); ++t) {
            const Stray &one = channel.strays[s];
            const Stray &other = channel.strays[t];
            if (one.span.from == other.span.from && one.span.to == other.span.to && one.kind == other.kind
                && one.begunAt == other.begunAt)
                alike.push_back(t);
        }
        if (alike.front() != s || alike.size() < 2)
            continue;
        for (History &history : histories) {
            const size_t owing = size_t(std::count_if(alike.begin(), alike.end(),
                                                      [&history](size_t t) { return history.strays[t]; }));
            for (size_t i = 0; i < alike.size(); ++i)
                history.strays[alike[i]] = i < owing;
        }
    }
    const auto key = [](const History &history) {
        return std::tie(history.cursor, history.begun, history.mayCut, history.straysOwing, history.strays);
    };
    const auto combined = [&key](std::vector<History> &from) {
        // In the order of their keys, the alike ones side by side (in the order they came).
        std::vector<size_t> order(from.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t one, size_t other) { return key(from[one]) < key(from[other]); });
        std::vector<History> into;
        into.reserve(from.size());
        for (size_t i : order) {
            if (!into.empty() && key(into.back()) == key(from[i]))
                absorb(into.back(), from[i]);
            else
                into.push_back(std::move(from[i]));
        }
        return into;
    };
    std::vector<History> merged = combined(histories);
    if (merged.size() > kMostHistories) {
        // Too many still: which strays owe an end is forgotten, not how many.
        for (History &history : merged) {
            for (const History &other : merged) {
                if (other.cursor != history.cursor || other.begun != history.begun || other.mayCut != history.mayCut
                    || other.straysOwing != history.straysOwing)
                    continue;
                for (size_t t = 0; t < history.strays.size(); ++t)
                    history.strays[t] = history.strays[t] || other.strays[t];
            }
        }
        merged = combined(merged);
    }
    channel.histories = std::move(merged);
    channel.listsWhole = std::none_of(channel.histories.begin(), channel.histories.end(),
                                      [](const History &history) { return history.mayCut; });
    // Strays no history owes any more are gone.
    for (size_t s = channel.strays.size(); s-- > 0;) {
        if (std::any_of(channel.histories.begin(), channel.histories.end(),
                        [s](const History &history) { return history.strays[s]; }))
            continue;
        channel.strays.erase(channel.strays.begin() + qptrdiff(s));
        for (History &history : channel.histories)
            history.strays.erase(history.strays.begin() + qptrdiff(s));
    }
}

RecorderSearchSession::Answer RecorderSearchSession::answer(int channel, const RecordAttribute *records, int count,
                                                            qint64 nowMs)
{
    Answer result;
    const bool end = count <= 0;
    Channel &of = m_channels[channel];
    m_batch = records;
    m_batchHashes.clear();
    for (int i = 0; records && i < count; ++i)
        m_batchHashes.push_back(hashOf(records[i]));
    of.lastPieceMs = nowMs;
    // The recorder is busy on the channel: none of its queries is given up
    // meanwhile. Another channel's answers restart nothing.
    for (size_t k = 0; k < of.queue.size(); ++k) {
        if (!over(of, k)) {
            of.queue[k].waitingSinceMs = nowMs;
            of.queue[k].timedOut = false;
        }
    }
    // The list of the last piece, its room kept: a new one of that size
    // each piece costs more than the steps themselves.
    std::vector<Step> &steps = m_steps;
    steps.clear();
    steps.reserve(of.histories.size() * (of.queue.size() + of.strays.size()));
    // Where no history allows the piece with every record it owes listed,
    // a record may have changed since (the recorder's own store): then
    // without that.
    for (bool strict : {true, false}) {
        for (const History &history : of.histories)
            stepsOf(of, history, records, count, strict, steps);
        if (!steps.empty())
            break;
    }
    for (Step &step : steps) {
        // A record past the span of the query it answers: here the recorder
        // does not cut records to the span asked.
        if (!end && records && pastSpan(step.span, records, count) && step.next.mayCut) {
            step.next.mayCut = false;
            // Then no record here was another answer's cut version: the
            // windows lack those taken for one again.
            std::vector<Withheld> withheld;
            std::set_union(step.next.withheld.begin(), step.next.withheld.end(), step.next.cutCopies.begin(),
                           step.next.cutCopies.end(), std::back_inserter(withheld));
            step.next.withheld.swap(withheld);
            step.next.cutCopies.clear();
        }
        if (!end)
            give(of, step, records, count);
    }
    // A recorder may list a record twice in one answer, but where the piece
    // may as well be a later answer's, a repeat says it is.
    if (std::any_of(steps.begin(), steps.end(), [](const Step &step) { return !step.repeats; }))
        steps.erase(std::remove_if(steps.begin(), steps.end(), [](const Step &step) { return step.repeats; }),
                    steps.end());
    // A piece no history allows (none of ours): dropped.
    if (steps.empty()) {
        m_batch = nullptr;
        finishStep(nowMs, &result.posts);
        return result;
    }
    for (const Step &step : steps) {
        if (!end && step.owner == 0) {
            for (Stray &stray : of.strays) {
                if (stray.span.from == step.span.from && stray.span.to == step.span.to && stray.kind == step.kind)
                    stray.begunAt = std::min(stray.begunAt, m_nextOrder);
            }
        }
    }
    if (!end) {
        const QueryId owner = steps.front().owner;
        const bool oneOwner = std::all_of(steps.begin(), steps.end(),
                                          [owner](const Step &step) { return step.owner == owner; });
        const bool ownerKept = std::all_of(steps.begin(), steps.end(), [owner](const Step &step) {
            return has(step.given, owner);
        });
        if (oneOwner && owner != 0
            && ((records && ownerKept) || (!records && shown(of.queue[size_t(indexOf(of, owner))]))))
            result.query = owner;
        result.mayBeLater = !oneOwner;
        share(of, steps, records, count, &result);
        // Records of one kind whoever's they were: markers may be placed on them.
        const int kind = steps.front().kind;
        if (records && std::all_of(steps.begin(), steps.end(), [kind](const Step &step) { return step.kind == kind; })) {
            for (int i = 0; i < count; ++i) {
                const quint64 hash = hashIn(records[i]);
                of.known.erase(std::remove_if(of.known.begin(), of.known.end(),
                                              [hash](const Known &known) { return known.hash == hash; }),
                               of.known.end());
                const qint64 last = records[i].endTime() > records[i].startTime() ? records[i].endTime() - 1
                                                                                   : records[i].startTime();
                // Within every span it may answer, clear of its edges, it was not cut.
                const RecordAttribute &record = records[i];
                const bool asItIs = std::all_of(steps.begin(), steps.end(), [&record](const Step &step) {
                    return !step.next.mayCut
                           || (record.startTime() > step.span.from && record.endTime() < step.span.to);
                });
                of.known.push_back(
                    {hash, SearchSpan{records[i].startTime(), last}, record.endTime(), kind, m_nextOrder, asItIs});
                if (of.known.size() > kKnownKept)
                    of.known.pop_front();
            }
        }
    }
    std::vector<History> next;
    next.reserve(steps.size());
    for (Step &step : steps)
        next.push_back(std::move(step.next));
    merge(of, std::move(next));
    showAgreed(of, &result);
    forgetShownLacks(of);
    settle(of, steps, end, &result);
    m_batch = nullptr;
    finishStep(nowMs, &result.posts);
    return result;
}

void RecorderSearchSession::share(Channel &channel, std::vector<Step> &steps, const RecordAttribute *records,
                                  int count, Answer *answer)
{
    std::vector<QueryId> windows;
    for (const Step &step : steps) {
        for (QueryId id : step.given) {
            if (!has(windows, id))
                windows.push_back(id);
        }
    }
    for (QueryId id : windows) {
        const size_t index = size_t(indexOf(channel, id));
        const SearchSpan span = channel.queue[index].span;
        const bool kept =
            std::all_of(steps.begin(), steps.end(), [id](const Step &step) { return has(step.given, id); });
        if (!records) {
            // Records that could not be kept: where they are the window's, it lacks them.
            for (Step &step : steps) {
                if (has(step.given, id) && !complete(channel, step.next, index) && !has(step.next.lacking, id))
                    step.next.lacking.push_back(id);
            }
            continue;
        }
        // The records every history giving them lists as the window's own
        // answer does; the others may be another answer's cut version.
        std::vector<const RecordAttribute *> asOwn;
        std::vector<const RecordAttribute *> edge;
        for (int i = 0; i < count; ++i) {
            const RecordAttribute &record = records[i];
            if (!span.meets(record))
                continue;
            const bool same = std::all_of(steps.begin(), steps.end(), [&](const Step &step) {
                return !has(step.given, id) || step.asOwn(id, span, record);
            });
            (same ? asOwn : edge).push_back(&record);
        }
        if (kept && edge.empty()) {
            if (id != answer->query)
                answer->alsoFor.append(id);
            const bool edgesAsOwn =
                std::all_of(steps.begin(), steps.end(), [id](const Step &step) { return has(step.edgesAsOwn, id); });
            if (edgesAsOwn)
                answer->edgesAsOwn.append(id);
            noteShown(channel, id, records, count, edgesAsOwn);
            continue;
        }
        if (kept && !asOwn.empty()) {
            // Every history gives them: shown now, as the window's own answer lists them.
            std::shared_ptr<RecordAttribute> copy(new RecordAttribute[asOwn.size()],
                                                  std::default_delete<RecordAttribute[]>());
            for (size_t i = 0; i < asOwn.size(); ++i)
                copy.get()[i] = *asOwn[i];
            answer->late.append({id, copy, int(asOwn.size()), true});
            noteShown(channel, id, copy.get(), int(asOwn.size()), true);
            asOwn.clear();
        }
        for (Step &step : steps) {
            if (!has(step.given, id))
                continue;
            const auto withhold = [&step](const Withheld &withheld) {
                const auto found = std::lower_bound(step.next.withheld.begin(), step.next.withheld.end(), withheld);
                if (found == step.next.withheld.end() || !(*found == withheld))
                    step.next.withheld.insert(found, withheld);
                else {
                    found->edge = found->edge && withheld.edge; // given as its own listing now
                    found->carrier = std::max(found->carrier, withheld.carrier);
                }
            };
            // Whose answer listed it: one after it, whole, lists it too (see pass()).
            const int carrier = step.owner == 0 ? -1 : indexOf(channel, step.owner);
            const quint64 order = carrier < 0 ? 0 : channel.queue[size_t(carrier)].order;
            for (const RecordAttribute *record : asOwn)
                withhold({id, hashIn(*record), false, order});
            for (const RecordAttribute *record : edge)
                withhold({id, hashIn(*record), !step.asOwn(id, span, *record), order});
        }
        for (const auto *part : {&asOwn, &edge}) {
            for (const RecordAttribute *record : *part)
                channel.withheld.emplace(hashIn(*record), *record);
        }
    }
}

void RecorderSearchSession::settle(Channel &channel, const std::vector<Step> &steps, bool end, Answer *answer)
{
    for (size_t k = 0; k < channel.queue.size(); ++k) {
        Query &window = channel.queue[k];
        if (!shown(window))
            continue;
        // Its own end in some history: told with it (what may still come of
        // its answer adds nothing: it is complete in every history).
        const bool ownEnd = end && std::any_of(steps.begin(), steps.end(), [&window](const Step &step) {
                                return step.owner == window.id;
                            });
        if (window.word == Word::Whole) {
            // Its own end after it was told whole by another's.
            if (ownEnd && answer->query == 0 && over(channel, k)) {
                answer->query = window.id;
                answer->ended = true;
            }
            continue;
        }
        if (window.word != Word::None)
            continue;
        const bool allComplete = std::all_of(channel.histories.begin(), channel.histories.end(),
                                             [&](const History &history) { return complete(channel, history, k); });
        if (!allComplete)
            continue;
        const bool lacking = std::any_of(channel.histories.begin(), channel.histories.end(),
                                         [&window](const History &history) { return lacks(history, window.id); });
        window.word = lacking ? Word::Untold : Word::Whole;
        if (ownEnd && answer->query == 0) {
            answer->query = window.id;
            answer->ended = true;
            answer->untold = lacking;
        } else if (window.interest != Interest::Wanted) {
            // A given-up window is told only by its own late end.
            window.word = Word::None;
        } else if (lacking) {
            answer->untoldAlso.append(window.id);
        } else {
            answer->wholeAlso.append(window.id);
        }
    }
}

bool RecorderSearchSession::disagree(const Channel &channel, size_t index) const
{
    const auto done = [&](const History &history) { return complete(channel, history, index); };
    return std::any_of(channel.histories.begin(), channel.histories.end(), done)
           && !std::all_of(channel.histories.begin(), channel.histories.end(), done);
}

bool RecorderSearchSession::mayFallSilent(const Channel &channel) const
{
    // Where every query left is released, the recorder may have nothing more
    // to say: no later piece would settle the histories.
    return std::any_of(channel.histories.begin(), channel.histories.end(), [&channel](const History &history) {
        for (size_t k = history.cursor; k < channel.queue.size(); ++k) {
            if (!channel.queue[k].released && !channel.queue[k].timedOut)
                return false;
        }
        return true;
    });
}

bool RecorderSearchSession::over(const Channel &channel, size_t index) const
{
    return std::all_of(channel.histories.begin(), channel.histories.end(),
                       [index](const History &history) { return history.cursor > index; });
}

int RecorderSearchSession::indexOf(const Channel &channel, QueryId query) const
{
    for (size_t k = 0; k < channel.queue.size(); ++k) {
        if (channel.queue[k].id == query)
            return int(k);
    }
    return -1;
}

const RecorderSearchSession::Query *RecorderSearchSession::find(QueryId query) const
{
    for (const auto &channel : m_channels) {
        const int index = indexOf(channel.second, query);
        if (index >= 0)
            return &channel.second.queue[size_t(index)];
    }
    return nullptr;
}

RecorderSearchSession::Query *RecorderSearchSession::find(QueryId query)
{
    return const_cast<Query *>(static_cast<const RecorderSearchSession *>(this)->find(query));
}

void RecorderSearchSession::send(Query query, qint64 nowMs)
{
    query.waitingSinceMs = nowMs;
    query.order = m_nextOrder++;
    m_channels[query.channel].queue.push_back(query);
}

bool RecorderSearchSession::conflicts(const Channel &channel, const Query &held, bool *onlyGivenUp) const
{
    // The answers ahead of a marker still to answer are told from the later
    // ones by the marker's answer.
    size_t start = 0;
    for (size_t k = 0; k < channel.queue.size(); ++k) {
        if (channel.queue[k].marker && !over(channel, k) && !channel.queue[k].timedOut)
            start = k + 1;
    }
    bool any = false;
    *onlyGivenUp = true;
    for (size_t k = start; k < channel.queue.size(); ++k) {
        const Query &older = channel.queue[k];
        // One of its kind over a span that holds its own lists its records:
        // whoever's they are, they are its own.
        // One not released answers to its end before the held one begins.
        if (over(channel, k) || !older.span.meets(held.span) || (!older.released && !older.timedOut)
            || (older.kind == held.kind && holds(older.span, held.span)))
            continue;
        any = true;
        *onlyGivenUp = *onlyGivenUp && older.timedOut;
    }
    return any;
}

bool RecorderSearchSession::spotClear(const Channel &channel, const SearchSpan &spot, const SearchSpan &alsoClear) const
{
    if (alsoClear.meets(spot))
        return false;
    for (size_t k = 0; k < channel.queue.size(); ++k) {
        if (!over(channel, k) && channel.queue[k].span.meets(spot))
            return false;
    }
    return std::none_of(channel.strays.begin(), channel.strays.end(),
                        [&spot](const Stray &stray) { return stray.span.meets(spot); });
}

bool RecorderSearchSession::sendMarker(int channelNumber, const Query &forQuery, const SearchSpan &alsoClear,
                                       qint64 nowMs, Posts *posts)
{
    Channel &channel = m_channels[channelNumber];
    Query marker;
    marker.marker = true;
    marker.channel = channelNumber;
    bool found = false;
    // Two seconds from the start of a record the channel listed, clear of
    // every span still due: a record there can only be the marker's answer,
    // however the recorder cuts records to the asked span.
    for (auto known = channel.known.rbegin(); known != channel.known.rend() && !found; ++known) {
        if (known->covers.from < std::numeric_limits<qint64>::max() - 1 && spotClear(channel, known->covers, alsoClear)) {
            marker.span = SearchSpan{known->covers.from, known->covers.from + 1};
            marker.kind = known->kind;
            found = true;
        }
    }
    if (!found) {
        // None known there: a moment before the spans still due, else one
        // after them, where the channel most likely recorded; each tried once.
        qint64 first = alsoClear.from;
        qint64 last = alsoClear.to;
        // Of the types of the oldest answer still due: the one the marker is
        // to be told from, recorded around its span.
        int kind = forQuery.kind;
        bool kindFound = false;
        for (size_t k = 0; k < channel.queue.size(); ++k) {
            if (!over(channel, k)) {
                first = std::min(first, channel.queue[k].span.from);
                last = std::max(last, channel.queue[k].span.to);
                if (!kindFound && !channel.queue[k].marker) {
                    kind = channel.queue[k].kind;
                    kindFound = true;
                }
            }
        }
        for (const Stray &stray : channel.strays) {
            first = std::min(first, stray.span.from);
            last = std::max(last, stray.span.to);
        }
        std::vector<SearchSpan> spots;
        if (first > std::numeric_limits<qint64>::min() + kFallbackMarkerLeadS)
            spots.push_back({first - kFallbackMarkerLeadS, first - kFallbackMarkerLeadS + 1});
        if (last < std::numeric_limits<qint64>::max() - kFallbackMarkerLeadS - 1)
            spots.push_back({last + kFallbackMarkerLeadS, last + kFallbackMarkerLeadS + 1});
        for (const SearchSpan &spot : spots) {
            const bool tried = std::any_of(channel.triedSpots.begin(), channel.triedSpots.end(),
                                           [&spot](const SearchSpan &span) {
                                               return span.from == spot.from && span.to == spot.to;
                                           });
            if (!found && !tried && spotClear(channel, spot, alsoClear)) {
                marker.span = spot;
                marker.kind = channel.known.empty() ? kind : channel.known.back().kind;
                channel.triedSpots.push_back(spot);
                found = true;
            }
        }
    }
    if (!found)
        return false;
    marker.id = m_nextId++;
    // Answered to its end into nothing, released then.
    marker.interest = Interest::Replaced;
    send(marker, nowMs);
    posts->searches.append(marker.id);
    posts->markers.append({marker.id, forQuery.id, channelNumber, marker.span, marker.kind});
    return true;
}

RecorderSearchSession::Posts RecorderSearchSession::cancel(const QList<QueryId> &queries, qint64 nowMs)
{
    for (QueryId id : queries) {
        m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [id](const Query &query) { return query.id == id; }),
                     m_held.end());
        Query *query = find(id);
        if (!query || query->interest != Interest::Wanted)
            continue;
        query->interest = Interest::Abandoned;
        // Its release covers the channel's older queries: replaced ones still
        // answering go with it.
        // So do the markers that were to settle its window.
        for (Query &older : m_channels[query->channel].queue) {
            if ((older.order < query->order || older.marker) && older.interest == Interest::Replaced)
                older.interest = Interest::Abandoned;
        }
    }
    Posts posts;
    finishStep(nowMs, &posts);
    return posts;
}

RecorderSearchSession::Posts RecorderSearchSession::replaceAll(qint64 nowMs)
{
    m_held.clear();
    for (auto &channel : m_channels) {
        for (Query &query : channel.second.queue) {
            if (query.interest == Interest::Wanted)
                query.interest = Interest::Replaced;
            else if (query.interest == Interest::GivenUp)
                query.interest = Interest::Abandoned;
        }
    }
    Posts posts;
    finishStep(nowMs, &posts);
    return posts;
}

RecorderSearchSession::Posts RecorderSearchSession::dropEndedConnection(const QList<QueryId> &sentOnIt, qint64 nowMs)
{
    for (auto &entry : m_channels) {
        Channel &channel = entry.second;
        std::vector<size_t> ended;
        for (size_t k = 0; k < channel.queue.size(); ++k) {
            if (sentOnIt.contains(channel.queue[k].id))
                ended.push_back(k);
        }
        if (ended.empty())
            continue;
        // Each unfinished one becomes a stray where a history has not passed it.
        std::vector<bool> unfinished;
        for (size_t k = 0; k < channel.queue.size(); ++k)
            unfinished.push_back(!over(channel, k));
        for (size_t k : ended) {
            if (!unfinished[k])
                continue;
            const bool begun = std::any_of(channel.histories.begin(), channel.histories.end(),
                                           [k](const History &history) { return history.cursor == k && history.begun; });
            channel.strays.push_back({channel.queue[k].span, channel.queue[k].kind, begun ? 0 : kNever});
        }
        for (History &history : channel.histories) {
            size_t kept = 0;
            size_t cursor = 0;
            for (size_t k = 0; k < channel.queue.size(); ++k) {
                const bool isEnded = std::find(ended.begin(), ended.end(), k) != ended.end();
                if (isEnded && unfinished[k])
                    history.strays.push_back(history.cursor <= k);
                if (isEnded && unfinished[k] && history.cursor <= k)
                    ++history.straysOwing;
                if (!isEnded && k < history.cursor)
                    ++cursor;
                kept += isEnded ? 0 : 1;
            }
            const bool cursorKept = history.cursor < channel.queue.size()
                                    && std::find(ended.begin(), ended.end(), history.cursor) == ended.end();
            history.begun = history.begun && cursorKept;
            if (!history.begun) {
                history.listed.clear();
                history.surelyListed.clear();
            }
            history.cursor = std::min(cursor, kept);
        }
        for (size_t k = ended.size(); k-- > 0;)
            channel.queue.erase(channel.queue.begin() + qptrdiff(ended[k]));
        merge(channel, channel.histories);
    }
    Posts posts;
    finishStep(nowMs, &posts);
    return posts;
}

RecorderSearchSession::Posts RecorderSearchSession::advance(qint64 nowMs)
{
    Posts posts;
    giveUpOverdue(nowMs, &posts);
    finishStep(nowMs, &posts);
    return posts;
}

void RecorderSearchSession::giveUpOverdue(qint64 nowMs, Posts *posts)
{
    for (auto &channel : m_channels) {
        for (size_t k = 0; k < channel.second.queue.size(); ++k) {
            const Query &query = channel.second.queue[k];
            if (over(channel.second, k) || query.timedOut || nowMs - query.waitingSinceMs < m_giveUpMs)
                continue;
            stopWaitingFor(channel.second, k, posts);
        }
    }
}

void RecorderSearchSession::stopWaitingFor(Channel &channel, size_t index, Posts *posts)
{
    Query &query = channel.queue[index];
    // Nothing proves it over: a late answer still goes to it.
    query.timedOut = true;
    if (query.interest == Interest::Replaced) {
        query.interest = Interest::Abandoned;
    } else if (query.interest == Interest::Wanted) {
        query.interest = Interest::GivenUp;
        // A window already told waits for nothing: only its late answer is still kept.
        if (query.word != Word::None)
            return;
        posts->givenUp.append(query.id);
        const bool lacking = std::any_of(channel.histories.begin(), channel.histories.end(),
                                         [&query](const History &history) { return lacks(history, query.id); });
        if (lacking || disagree(channel, index))
            posts->givenUpEndTaken.append(query.id);
    }
}

bool RecorderSearchSession::toBeAnsweredWhole(const Query &query) const
{
    return !query.timedOut && (query.interest == Interest::Wanted || query.interest == Interest::Replaced);
}

bool RecorderSearchSession::mayReleaseFromElsewhere(int channelNumber) const
{
    // A replaced query is answered to its end too: a release now would cut it off with no end.
    const auto channel = m_channels.find(channelNumber);
    if (channel == m_channels.end())
        return true;
    for (size_t k = 0; k < channel->second.queue.size(); ++k) {
        if (!over(channel->second, k) && toBeAnsweredWhole(channel->second.queue[k]))
            return false;
    }
    return true;
}

void RecorderSearchSession::releasedFromElsewhere(int channel)
{
    release(channel);
    forgetFinished(m_channels[channel]);
}

void RecorderSearchSession::releaseIfDue(int channelNumber, Posts *posts)
{
    Channel &channel = m_channels[channelNumber];
    bool unreleased = false;
    bool allOver = true;
    for (size_t k = 0; k < channel.queue.size(); ++k) {
        const Query &query = channel.queue[k];
        const bool isOver = over(channel, k);
        allOver = allOver && isOver;
        if (query.released)
            continue;
        // Its end comes, and its release then: a release now would cut it
        // short on a recorder that honours it.
        if (!isOver && toBeAnsweredWhole(query))
            return;
        unreleased = true;
    }
    if (!unreleased)
        return;
    // A held query of the channel goes out now: its own release covers these.
    if (allOver && std::any_of(m_held.begin(), m_held.end(),
                               [channelNumber](const Query &query) { return query.channel == channelNumber; }))
        return;
    release(channelNumber);
    if (!posts->releases.contains(channelNumber))
        posts->releases.append(channelNumber);
}

void RecorderSearchSession::release(int channel)
{
    for (Query &query : m_channels[channel].queue)
        query.released = true;
}

void RecorderSearchSession::finishStep(qint64 nowMs, Posts *posts)
{
    // A marker is answered to its end only while a window of its channel is
    // still to be told: else the release may cut it short.
    for (auto &channel : m_channels) {
        const bool needed = std::any_of(channel.second.queue.begin(), channel.second.queue.end(), [](const Query &query) {
            return query.interest == Interest::Wanted && query.word == Word::None;
        });
        for (Query &marker : channel.second.queue) {
            if (marker.marker && !needed && marker.interest == Interest::Replaced)
                marker.interest = Interest::Abandoned;
        }
    }
    for (auto &channel : m_channels)
        releaseIfDue(channel.first, posts);
    for (auto held = m_held.begin(); held != m_held.end();) {
        bool onlyGivenUp = false;
        const bool goes = !conflicts(m_channels[held->channel], *held, &onlyGivenUp)
                          || sendMarker(held->channel, *held, held->span, nowMs, posts) || onlyGivenUp;
        if (!goes) {
            ++held;
            continue;
        }
        send(*held, nowMs);
        posts->searches.append(held->id);
        held = m_held.erase(held);
    }
    // Histories that disagree whether a window is complete, on a channel
    // gone quiet: a marker after it settles them, unless one is on its way.
    for (auto &entry : m_channels) {
        Channel &channel = entry.second;
        for (size_t k = channel.queue.size(); k-- > 0;) {
            const Query &window = channel.queue[k];
            if (window.marker || window.interest != Interest::Wanted || window.word != Word::None
                || !disagree(channel, k) || !mayFallSilent(channel)
                || nowMs - channel.lastPieceMs < kQuietBeforeMarkerMs)
                continue;
            bool pending = false;
            for (size_t later = k + 1; later < channel.queue.size(); ++later) {
                const Query &marker = channel.queue[later];
                pending = pending || (marker.marker && !over(channel, later) && !marker.timedOut);
            }
            if (!pending) {
                const Query copy = window;
                sendMarker(entry.first, copy, SearchSpan{copy.span.from, copy.span.from}, nowMs, posts);
            }
            break;
        }
        forgetFinished(channel);
    }
}

void RecorderSearchSession::forgetFinished(Channel &channel)
{
    // Those every history passed, released: nothing of them is to come. A
    // given-up window not told is still shown: it keeps the records of its
    // types later answers carry.
    size_t gone = 0;
    while (gone < channel.queue.size() && over(channel, gone) && channel.queue[gone].released
           && !(shown(channel.queue[gone]) && channel.queue[gone].word == Word::None))
        ++gone;
    if (gone == 0)
        return;
    for (size_t k = 0; k < gone; ++k)
        channel.shownRecords.erase(channel.queue[k].id);
    channel.queue.erase(channel.queue.begin(), channel.queue.begin() + qptrdiff(gone));
    for (History &history : channel.histories)
        history.cursor -= gone;
}

bool RecorderSearchSession::knows(QueryId query) const
{
    return isHeld(query) || find(query);
}

bool RecorderSearchSession::isHeld(QueryId query) const
{
    return std::any_of(m_held.begin(), m_held.end(), [query](const Query &held) { return held.id == query; });
}

bool RecorderSearchSession::isAnswering(QueryId query) const
{
    const Query *sent = find(query);
    return sent && sent->interest == Interest::Wanted && sent->word == Word::None;
}

bool RecorderSearchSession::isToldWhole(QueryId query) const
{
    const Query *sent = find(query);
    return sent && sent->interest == Interest::Wanted && sent->word == Word::Whole
           && !over(m_channels.at(sent->channel), size_t(indexOf(m_channels.at(sent->channel), query)));
}

bool RecorderSearchSession::endUncertain(QueryId query) const
{
    const Query *sent = find(query);
    if (!sent || sent->interest != Interest::Wanted || sent->word != Word::None)
        return false;
    // Where it is not complete, an end may be another's: one still ahead of
    // it, or an ended connection's.
    const Channel &channel = m_channels.at(sent->channel);
    const size_t index = size_t(indexOf(channel, query));
    return disagree(channel, index)
           || std::any_of(channel.histories.begin(), channel.histories.end(), [&](const History &history) {
                  return !complete(channel, history, index)
                         && (history.cursor < index
                             || history.straysOwing > 0);
              });
}

bool RecorderSearchSession::isUntold(QueryId query) const
{
    const Query *sent = find(query);
    if (!sent)
        return false;
    const Channel &channel = m_channels.at(sent->channel);
    return sent->word == Word::Untold
           || std::any_of(channel.histories.begin(), channel.histories.end(),
                          [query](const History &history) { return lacks(history, query); });
}

bool RecorderSearchSession::hasHeldQueries() const
{
    return !m_held.empty();
}

bool RecorderSearchSession::isIdle() const
{
    // A query that went unanswered its give-up time waits for nothing more.
    return m_held.empty() && std::all_of(m_channels.begin(), m_channels.end(), [](const auto &channel) {
               return std::all_of(channel.second.queue.begin(), channel.second.queue.end(),
                                  [](const Query &query) { return query.released && query.timedOut; });
           });
}

std::vector<RecorderSearchSession::HistoryView> RecorderSearchSession::histories(int channelNumber) const
{
    std::vector<HistoryView> views;
    const auto channel = m_channels.find(channelNumber);
    if (channel == m_channels.end())
        return views;
    for (const History &history : channel->second.histories) {
        views.push_back({int(history.cursor), history.begun,
                         history.straysOwing});
    }
    return views;
}
