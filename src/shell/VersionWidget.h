#pragma once
// The "Version Info" work area: a background picture and one centred line with
// the version text of the theme file. Embedded in the main window or dragged
// out as a frameless window with the Return, Max and Close buttons.

#include "widgets/AreaWindowFrame.h"

class QLabel;
class QVBoxLayout;

class VersionWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    explicit VersionWidget(QWidget *parent = nullptr);

    void setDragoutMode();
    void setEmbeddedMode();

public slots:
    void translateLanguage();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateBackground();

    QString m_versionPrefix;
    QLabel *m_backgroundLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QPixmap m_workingFolderBackground;
};
