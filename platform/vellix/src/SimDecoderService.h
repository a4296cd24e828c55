#pragma once
// Video decoders (1001 information, 1002 split, 1003 window sources), keyed by
// the decoder's session id; the state belongs to the physical decoder.

#include "SimService.h"

#include <QHash>
#include <QJsonArray>

class SimDecoderService : public SimService
{
public:
    using SimService::SimService;
    static constexpr int maxWindows = 36;

    QVector<int> codes() const override { return {1001, 1002, 1003}; }
    void handle(const LogicMessage &request) override;
    void reset() override { m_decoders.clear(); }

    // The device behind a decoder id (a session id, an address or a serial), -1 when none.
    int decoderDevice(const QByteArray &id) const;
    // 1 when the window's block was set, 0 when not (zero block with its index), -1 unknown decoder.
    int windowBlock(const QByteArray &id, int window, QByteArray *block) const;

private:
    struct Decoder
    {
        int split = 0;
        QHash<int, QByteArray> windows;
    };

    Decoder &decoder(int device);
    void info(const LogicMessage &request, const QByteArray &id, int device);
    void split(const LogicMessage &request, const QByteArray &id, int device);
    void play(const LogicMessage &request, const QByteArray &id, int device);

    QHash<int, Decoder> m_decoders;   // by device
};
