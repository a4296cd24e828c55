#pragma once
// Native window handles reach the logic library in int32 fields.

#include <QWidget>

namespace WindowHandle {

// The widget's native handle as the library's int, 0 when it has none or the
// handle does not fit (the library would draw into some other window).
int of(QWidget *widget);

} // namespace WindowHandle
