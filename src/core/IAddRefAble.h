#pragma once
// Reference-counted base of the objects that several parts of the client hold at
// once (the bridge, the model records, the notices).

#include <QMutex>
#include <QObject>

#include <cstdint>

class IAddRefAble : public QObject
{
    Q_OBJECT

public:
    IAddRefAble();
    ~IAddRefAble() override;

    // Adds one reference; returns the new count.
    virtual int32_t AddRef();
    // Drops one reference. At zero the object is deleted and 0 returned. A release
    // without a reference leaves the count at 0, keeps the object and returns the
    // negative count it would have reached.
    virtual int32_t Release();
    // The references held now.
    int32_t references() const;

private:
    int32_t m_count = 0;
    mutable QMutex m_lock;
};
