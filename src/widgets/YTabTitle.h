/*
 * The owner sets the number of tabs and their texts, then listens for the index of each clicked
 * tab; the row starts with one selected tab.
 */
#pragma once
// A row of flat 100x40 tab buttons that reports and marks the clicked tab.

#include <QList>
#include <QWidget>

class QPushButton;

class YTabTitle : public QWidget
{
    Q_OBJECT
public:
    explicit YTabTitle(QWidget *parent = nullptr);

    void setTabCount(int count);
    int setTabText(int index, const QString &text);

    int tabCount() const { return m_tabs.size(); }
    QPushButton *tab(int index) const { return m_tabs.value(index); }
    bool isSelected(int index) const;

signals:
    void signalCurrentTabChange(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *makeTab(int index, const QString &style);
    void onTabClicked();

    QString m_selectedStyle;
    QString m_unselectedStyle;
    QPushButton *m_first = nullptr;
    // A tab's place here equals its object name and its x position divided by 100.
    QList<QPushButton *> m_tabs;
};
