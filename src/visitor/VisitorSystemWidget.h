/*
 * Declares the tab bar and the work area that holds it. The bar knows nothing of the pages: it
 * only emits which tab was chosen, and the work area turns that into a page of its stack.
 * Embedding, dragging out and full screen are left to the frame base class.
 */
#pragma once
// The visitor work area, "Visitor": a tab bar over the registration page and
// the visit-records page, above the common alarm counter bar, with the frame
// of a work-area window while dragged out.

#include "widgets/AreaWindowFrame.h"

class BottomWidget;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class VisitorLogingQueryWidget;
class VisitorRegisterWidget;

// Keeps no record of the selected tab; the selection exists only in the style sheets of the two
// buttons.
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
    // Public so that code can choose a tab as a click does; switching the stack directly would
    // leave the tab colours behind.
    void showRegisterInOutPage();
    void showRecordInOutPage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_recordButton = nullptr;
};

class VisitorSystemWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    explicit VisitorSystemWidget(QWidget *parent = nullptr);

    // True drags the area out into its own window, false embeds it again.
    void setWindowMode(bool windowMode);
    bool isWindowMode() const { return isDragoutMode(); }
    bool isMaximised() const { return isFullScreenMode(); }

    VisitorCtrlBar *ctrlBar() const { return m_ctrlBar; }
    VisitorRegisterWidget *registerPage() const { return m_registerPage; }
    VisitorLogingQueryWidget *queryPage() const { return m_queryPage; }
    QStackedWidget *pages() const { return m_pages; }
    BottomWidget *bottomBar() const { return m_bottomBar; }

public slots:
    void showRecordInOutPageSlot();
    void showRegisterInOutPageSlot();
    // Driven by the stack's index change, so it also runs when the page is switched without the
    // tab bar.
    void changeCurrentTimeSlot(int index);

private:
    void initConnections();

    VisitorCtrlBar *m_ctrlBar = nullptr;
    VisitorLogingQueryWidget *m_queryPage = nullptr;
    VisitorRegisterWidget *m_registerPage = nullptr;
    QStackedWidget *m_pages = nullptr;
    QVBoxLayout *m_layout = nullptr;
    BottomWidget *m_bottomBar = nullptr;
};
