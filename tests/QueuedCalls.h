#pragma once
// Waiting for the work a step queued (queued connections, deleteLater) to be
// done, without waiting for a time.

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <memory>

// Returns once the calls queued so far have run: a call queued now runs after them.
inline bool queuedCallsRan()
{
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; });
}
