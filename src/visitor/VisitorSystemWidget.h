#pragma once
// The visitor work area, "Visitor": a tab bar over the registration page and
// the visit-records page, above the common alarm counter bar, with the frame
// of a work-area window while dragged out.

#include <QPoint>
#include <QWidget>

class BottomWidget;
class PushButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class VisitorLogingQueryWidget;
class VisitorRegisterWidget;

class VisitorCtrlBar : public QWidget
{
    Q_OBJECT
public:
    explicit VisitorCtrlBar(QWidget *parent = nullptr);

    QPushButton *registerButton() const { return m_registerButton; }
    QPushButton *recordButton() const { return m_recordButton; }

signals:
    void showRegisterInOutPageSignal();
    void showRecordInOutPageSignal();

public slots:
    void showRegisterInOutPage();
    void showRecordInOutPage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_recordButton = nullptr;
};

class VisitorSystemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VisitorSystemWidget(QWidget *parent = nullptr);

    void setWindowMode(bool windowMode);
    bool isWindowMode() const { return m_windowMode; }
    bool isMaximised() const { return m_maximised; }

    VisitorCtrlBar *ctrlBar() const { return m_ctrlBar; }
    VisitorRegisterWidget *registerPage() const { return m_registerPage; }
    VisitorLogingQueryWidget *queryPage() const { return m_queryPage; }
    QStackedWidget *pages() const { return m_pages; }
    BottomWidget *bottomBar() const { return m_bottomBar; }
    PushButton *maxButton() const { return m_maxButton; }
    PushButton *closeButton() const { return m_closeButton; }
    PushButton *returnButton() const { return m_returnButton; }

signals:
    void returnToWidget();
    void closeWindow();

public slots:
    void showRecordInOutPageSlot();
    void showRegisterInOutPageSlot();
    void minAndMaxClicked();
    void closeClicked();
    void returnToParentSlot();
    void changeCurrentTimeSlot(int index);
    void onSlotChangedSkin(bool isDefault);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initConnections();
    void placeFrame();

    bool m_windowMode = false;
    QPoint m_windowPos;
    QPoint m_pressPos;
    bool m_dragging = false;
    bool m_maximised = false;
    VisitorCtrlBar *m_ctrlBar = nullptr;
    VisitorLogingQueryWidget *m_queryPage = nullptr;
    VisitorRegisterWidget *m_registerPage = nullptr;
    QStackedWidget *m_pages = nullptr;
    QVBoxLayout *m_layout = nullptr;
    BottomWidget *m_bottomBar = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    PushButton *m_closeButton = nullptr;
    PushButton *m_maxButton = nullptr;
    PushButton *m_returnButton = nullptr;
};
