#pragma once
// The short form of a count printed above a bar of the home chart: at most
// three digits and a unit ("999", "35.6k", "300k", "1.2M"), so that the labels
// of neighbouring bars stay apart. The exact count goes in the chart's tracker.

#include <QString>

namespace CountLabel {

QString abbreviated(double count);

} // namespace CountLabel
