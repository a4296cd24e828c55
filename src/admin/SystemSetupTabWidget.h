#pragma once
// The system-setup work area: the basic and the file settings pages on two
// tabs. Embedded in the main window or dragged out as a frameless window with
// Return, Max and Close; the title follows the page shown.

#include "shell/DropShadowWidget.h"

#include <QPixmap>

class BasicDeviceWidget;
class FileConfigWidget;
class PushButton;
class QLabel;
class QTabWidget;
class QVBoxLayout;

class SystemSetupTabWidget : public DropShadowWidget
{
    Q_OBJECT
public:
    explicit SystemSetupTabWidget(QWidget *parent = nullptr);

    static constexpr int TitleStripHeight = 40;

    void setEmbeddedMode();
    void setDragoutMode();
    bool isDragoutMode() const { return m_dragout; }
    bool isFullScreenMode() const { return m_fullScreen; }
    void showBasicPage();
    void showFilePage();
    void setTitleText(const QString &text);
    QString titleText() const;

    BasicDeviceWidget *basicPage() const { return m_basicPage; }
    FileConfigWidget *filePage() const { return m_filePage; }
    QTabWidget *tabs() const { return m_tabs; }
    PushButton *closeButton() const { return m_closeButton; }
    PushButton *maxButton() const { return m_maxButton; }
    PushButton *returnButton() const { return m_returnButton; }

signals:
    // The page shown when the close button was pressed.
    void closeWindow(int page);
    void returnToWidget();

public slots:
    void closeClicked();
    void minAndMaxClicked();
    void returnToParentSlot();
    void changeTitleSlot(int index);
    void onSlotChangedSkin(bool isDefault);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initTabText();
    void updateModeLayout();
    void resetMaxButton();
    void setTitleIcon(const QString &picture);

    QVBoxLayout *m_outerLayout = nullptr;
    QWidget *m_container = nullptr;
    BasicDeviceWidget *m_basicPage = nullptr;
    FileConfigWidget *m_filePage = nullptr;
    QTabWidget *m_tabs = nullptr;
    bool m_dragout = false;
    PushButton *m_closeButton = nullptr;
    PushButton *m_maxButton = nullptr;
    PushButton *m_returnButton = nullptr;
    bool m_fullScreen = false;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPixmap m_icon;
};
