#pragma once
// The person-library work area, "Profile": the tab strip with the guest page
// and the blacklist page, and the frame of a work-area window (icon, title,
// return, maximise, close) shown while it is dragged out.

#include <QWidget>

class BlackGuestWindow;
class GuestInfoWindow;
class PushButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class YTabTitle;

class ProFileWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProFileWidget(QWidget *parent = nullptr);

    void setWindowMode(bool windowMode);
    bool isWindowMode() const { return m_windowMode; }
    bool isFullScreenMode() const { return m_fullScreen; }

    GuestInfoWindow *guestPage() const { return m_guestPage; }
    BlackGuestWindow *blackPage() const { return m_blackPage; }
    YTabTitle *tabTitle() const { return m_tabTitle; }
    QStackedWidget *stack() const { return m_stack; }
    PushButton *closeButton() const { return m_closeButton; }
    PushButton *maxButton() const { return m_maxButton; }
    PushButton *returnButton() const { return m_returnButton; }

signals:
    void closeWindow();
    void returnToWidget();

public slots:
    void minAndMaxClicked();
    void closeClicked();
    void returnToParentSlot();
    void onSlotChangedSkin(bool isDefault);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateWindowMode();

    bool m_windowMode = false;
    QVBoxLayout *m_layout = nullptr;
    QStackedWidget *m_stack = nullptr;
    GuestInfoWindow *m_guestPage = nullptr;
    YTabTitle *m_tabTitle = nullptr;
    BlackGuestWindow *m_blackPage = nullptr;
    bool m_fullScreen = false;
    bool m_dragging = false;
    QPoint m_dragWindowStart;
    QPoint m_dragPointerStart;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    PushButton *m_closeButton = nullptr;
    PushButton *m_maxButton = nullptr;
    PushButton *m_returnButton = nullptr;
};
