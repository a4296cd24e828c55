#pragma once
// The resource management windows for the screenshots: the device dialog after
// a good answer from the device.

#include <functional>

class QString;
class QWidget;

bool renderResourcePages(const std::function<bool(QWidget *, const QString &)> &save);
