#pragma once
// The listener interface of the alarm delivery centre, mixed into the classes
// that take alarms (status bars, event centre, plan engine, visitor pages).

class DEVICENOTICE;

class MessageDispatcher
{
public:
    // Called on the GUI thread for every alarm notice. The notice is deleted right
    // after the call: use it during the call only, never store it, never AddRef or
    // Release it. A listener may open a modal box or (un)register listeners here.
    virtual void dispatchAlarmMessage(DEVICENOTICE *notice) = 0;

    // 0 marks a pop-up listener, served only while the popup status is on; any
    // other value is always served. Set it in the listener's constructor.
    int dispatcherType = 0;

protected:
    // Listeners are never deleted through this interface.
    ~MessageDispatcher() = default;
};
