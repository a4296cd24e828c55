#pragma once
// The system-setup work area: the basic and the file settings pages on two
// tabs. Embedded in the main window or dragged out as a frameless window with
// Return, Max and Close; the title follows the page shown.

#include "widgets/AreaWindowFrame.h"

class BasicDeviceWidget;
class FileConfigWidget;
class QTabWidget;
class QVBoxLayout;

class SystemSetupTabWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    explicit SystemSetupTabWidget(QWidget *parent = nullptr);

    void showBasicPage();
    void showFilePage();

    BasicDeviceWidget *basicPage() const { return m_basicPage; }
    FileConfigWidget *filePage() const { return m_filePage; }
    QTabWidget *tabs() const { return m_tabs; }

signals:
    // The page shown when the close button was pressed.
    void closeWindow(int page);

public slots:
    void changeTitleSlot(int index);

protected:
    void closeRequested() override;
    void changeEvent(QEvent *event) override;

private:
    void initTabText();

    QVBoxLayout *m_outerLayout = nullptr;
    QWidget *m_container = nullptr;
    BasicDeviceWidget *m_basicPage = nullptr;
    FileConfigWidget *m_filePage = nullptr;
    QTabWidget *m_tabs = nullptr;
};
