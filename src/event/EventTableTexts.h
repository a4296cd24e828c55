#pragma once
// The words of the event table's columns: type, level and handling status.

#include <QString>

namespace EventTableTexts {

QString typeText(int storedType);
QString levelText(int level);
// When a row is built ("Handled", "Ignored") and when the handling dialog updates it ("Handle", "Ignore").
QString statusText(int dealresult);
QString updatedStatusText(int dealresult);

} // namespace EventTableTexts
