#pragma once
// The "Version Info" work area: a background picture and one centred line with
// the version text of the theme file. Embedded in the main window or dragged
// out as a frameless window with the Return, Max and Close buttons.

#include "shell/DropShadowWidget.h"

class PushButton;
class QLabel;
class QVBoxLayout;

class VersionWidget : public DropShadowWidget
{
    Q_OBJECT
public:
    explicit VersionWidget(QWidget *parent = nullptr);

    void setDragoutMode();
    void setEmbeddedMode();
    bool isDragoutMode() const { return m_dragout; }
    bool isFullScreenMode() const { return m_fullScreen; }

    static constexpr int TitleStripHeight = 40;

signals:
    void closeWindow();
    void returnToWidget();

public slots:
    void translateLanguage();
    void onSlotChangedSkin(bool isDefault);
    void closeClicked();
    void minAndMaxClicked();
    void returnToParentSlot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initConnections();
    void updateModeLayout();
    void updateBackground();
    void resetMaxButton();

    QString m_versionPrefix;
    bool m_dragout = false;
    bool m_fullScreen = false;

    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_backgroundLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    PushButton *m_closeButton = nullptr;
    PushButton *m_maxButton = nullptr;
    PushButton *m_returnButton = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QPixmap m_workingFolderBackground;
};
