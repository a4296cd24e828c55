#pragma once
// The window of a work area. Embedded in the main window it shows only its page;
// dragged out it is a frameless window with a title strip: the area's icon and
// title on the left, Return, Max and Close on the right, the theme's colour (or
// the skin's picture) behind them. It moves by dragging until it goes full screen.
//
// Small dialogs of the areas (the downloads window, the kept copies, the player)
// use the frame with their own strip instead: a thin blue band with only a
// close button.

#include "widgets/DropShadowWidget.h"

#include <QColor>
#include <QMargins>

#include <functional>

class PushButton;
class QLabel;
class QLayout;
class QPainter;

class AreaWindowFrame : public DropShadowWidget
{
    Q_OBJECT
public:
    static constexpr int TitleStripHeight = 40;
    // Video windows draw again only this long after a move or resize (the
    // library keeps drawing into them meanwhile); MainWindow and the video grid use it too.
    static constexpr int kRedrawDelayMs = 300;

    // What the window paints around its page.
    enum class Panel {
        Bare,    // nothing: the page covers the window
        White,   // a white window
        GreyEdge // a white page inside a 5-pixel grey edge, the edge also below the strip
    };

    // The strip of a small dialog: kDialogStripHeight pixels of blue under any
    // skin with only the close button, over a panel of its own colour inside a
    // thin outline. Such a window is a dialog window of its own, any close
    // closes it, and, when movable, the window system moves it from its empty areas.
    struct DialogStrip
    {
        QColor panel;
        QColor outline;
        bool movable = false;
        // The close button's gap to the right edge.
        int closeInset = 5;
    };
    static constexpr int kDialogStripHeight = 20;

    void setDragoutMode();
    void setEmbeddedMode();
    bool isDragoutMode() const { return m_dragout; }
    bool isFullScreenMode() const { return m_fullScreen; }

    void setTitleText(const QString &text);
    QString titleText() const;
    void setTitleIcon(const QString &picture);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    PushButton *closeButton() const { return m_closeButton; }
    PushButton *maxButton() const { return m_maxButton; }
    PushButton *returnButton() const { return m_returnButton; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

signals:
    void closeWindow();
    void returnToWidget();

public slots:
    void closeClicked();
    void minAndMaxClicked();
    void returnToParentSlot();
    void onSlotChangedSkin(bool isDefault);

protected:
    explicit AreaWindowFrame(QWidget *parent = nullptr);

    // The layout that holds the page, with its margins in each mode (the dragged-out
    // ones leave room for the strip).
    void setPageLayout(QLayout *layout, const QMargins &embedded, const QMargins &dragout);
    void setPanel(Panel panel) { m_panel = panel; }
    // The strip's colour under the default skin; the theme's colour when not set.
    void setStripColour(const QColor &colour) { m_stripColour = colour; }
    void setTitleWidth(int width);
    // Video pages stop drawing while the window changes between normal and full
    // screen, and draw again kRedrawDelayMs after.
    void setVideoUpdates(std::function<void(bool enabled)> setEnabled) { m_videoUpdates = std::move(setEnabled); }
    // The Close button also closes the window itself (besides telling the main window).
    void setClosesItself(bool closes) { m_closesItself = closes; }
    // Back to the normal size's Max button, as after Return or Close.
    void resetMaxButton();
    // Makes this a small dialog with the dialog strip (see DialogStrip).
    void setDialogStrip(const DialogStrip &strip);
    bool hasDialogStrip() const { return m_hasDialogStrip; }
    // The area's own part of a mode or size change, run before the strip is placed.
    virtual void modeLayoutChanged() {}
    // Tells the main window that Close was clicked.
    virtual void closeRequested() { emit closeWindow(); }
    void updateModeLayout();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void translateButtons();
    void showMaxState();
    void placeDialogStrip();
    // Whether a press on this child (null: the frame itself) lands on an empty area.
    bool isEmptyArea(const QWidget *hit) const;
    void paintDialogStrip(QPainter &painter);

    QLabel *m_iconLabel;
    QLabel *m_titleLabel;
    PushButton *m_closeButton;
    PushButton *m_maxButton;
    PushButton *m_returnButton;
    QLayout *m_pageLayout = nullptr;
    QMargins m_embeddedMargins;
    QMargins m_dragoutMargins;
    Panel m_panel = Panel::Bare;
    QColor m_stripColour;
    std::function<void(bool)> m_videoUpdates;
    bool m_closesItself = false;
    bool m_hasDialogStrip = false;
    DialogStrip m_dialogStrip;
    bool m_dragout = false;
    bool m_fullScreen = false;
};
