#pragma once
// The one way an operator's change of a stored event reaches the alarm store.
// A write that fails is said to the operator once per failure and reported as
// false, so the caller leaves its cards, panels and rows as they were.

#include "records/SharedRecords.h"

#include <QString>

#include <functional>

class QWidget;

namespace EventChangeStore {

// Writes the event row (level, handling, person, link, opinion, favourite,
// mark). False when the store refused; the operator has been told.
bool write(EventDBInfo &event, QWidget *parent = nullptr);

// Who tells the operator (a message box unless a test stands in).
using FailureReporter = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
void setFailureReporter(FailureReporter reporter);

} // namespace EventChangeStore
