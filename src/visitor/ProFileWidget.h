#pragma once
// The person-library work area, "Profile": the tab strip with the guest page
// and the blacklist page, and the frame of a work-area window (icon, title,
// return, maximise, close) shown while it is dragged out.

#include "widgets/AreaWindowFrame.h"

class BlackGuestWindow;
class GuestInfoWindow;
class QStackedWidget;
class QVBoxLayout;
class YTabTitle;

class ProFileWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    explicit ProFileWidget(QWidget *parent = nullptr);

    void setWindowMode(bool windowMode);
    bool isWindowMode() const { return isDragoutMode(); }

    GuestInfoWindow *guestPage() const { return m_guestPage; }
    BlackGuestWindow *blackPage() const { return m_blackPage; }
    YTabTitle *tabTitle() const { return m_tabTitle; }
    QStackedWidget *stack() const { return m_stack; }

private:
    QVBoxLayout *m_layout = nullptr;
    QStackedWidget *m_stack = nullptr;
    GuestInfoWindow *m_guestPage = nullptr;
    YTabTitle *m_tabTitle = nullptr;
    BlackGuestWindow *m_blackPage = nullptr;
};
