#pragma once
// The message boxes of the event windows (Ok only), with a stand-in for tests.

#include <QString>

#include <functional>

class QWidget;

namespace EventMessages {

void show(QWidget *parent, const QString &title, const QString &text);

using Shower = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
void setShower(Shower shower);

} // namespace EventMessages
