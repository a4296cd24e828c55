#pragma once
// The three-tab header of the PTZ panel: "Preset point", "Navigate" and
// "Assistant". It highlights the selected tab and names it by a signal; the
// panel shows the page.

#include <QWidget>

class QPushButton;

class PTZTabWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PTZTabWidget(QWidget *parent = nullptr);

    // Enabling re-selects the current tab; disabling falls back to tab 1 without
    // a highlight.
    void setTabsEnabled(bool enable);
    int currentTab() const { return m_current; }
    QPushButton *tab(int number) const;
    // The highlight every selected tab carries.
    static QString selectedSheet();

signals:
    void prePosClicked();
    void spotPatroClicked();
    void additionalFunctionClicked();

public slots:
    void prePosSlot();
    void spotPatroSlot();
    void additionalFunctionSlot();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void select(int number);

    QPushButton *m_tabs[3] = {};
    int m_current = 1;
};
