/*
 * Stores a changed event and, when the database refuses it, logs that and tells the operator
 * through the reporter, or through a message box if none is set.
 */
#include "widgets/EventChangeStore.h"

#include "db/SqlEventDatabase.h"
#include "widgets/WidgetsLogging.h"
#include "widgets/YMessageBox.h"

#include <QCoreApplication>

namespace {

EventChangeStore::FailureReporter &reporter()
{
    // Starts empty, which write() takes as the sign to use the message box.
    static EventChangeStore::FailureReporter instance;
    return instance;
}

} // namespace

namespace EventChangeStore {

bool write(EventDBInfo &event, QWidget *parent)
{
    if (SqlEventDatabase::instance()->updateAlarmEvent(event))
        return true;
    qCWarning(lcWidgets) << "event" << event.id << "was not stored";
    const QString title = QCoreApplication::translate("EventChangeStore", "Notice Title");
    const QString text = QCoreApplication::translate("EventChangeStore", "The event could not be saved; it is left as it was.");
    if (reporter())
        reporter()(parent, title, text);
    else
        YMessageBox::showMessage(parent, title, text, YMessageBox::Ok);
    return false;
}

void setFailureReporter(FailureReporter newReporter)
{
    // Holds for every later write(); an empty function brings the message box back.
    reporter() = std::move(newReporter);
}

} // namespace EventChangeStore
