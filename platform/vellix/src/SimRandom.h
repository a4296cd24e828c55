#pragma once
// The simulator's only source of variety: a small generator seeded by the site.

#include <QtGlobal>

class SimRandom
{
public:
    explicit SimRandom(quint64 seed = 7) { reseed(seed); }
    void reseed(quint64 seed) { m_state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull; }
    quint64 next()
    {
        // splitmix64: good spread, trivially reproducible.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int bounded(int limit) { return limit <= 0 ? 0 : int(next() % quint64(limit)); }

private:
    quint64 m_state = 0;
};
