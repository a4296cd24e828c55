/*
 * A click on either button leaves as a signal without arguments; the buttons handed out stay
 * children of this widget, which deletes them.
 */
#pragma once
// "Pre" / "Next" buttons for paging a table.

#include <QWidget>

class QPushButton;

class YTurnPage : public QWidget
{
    Q_OBJECT
public:
    explicit YTurnPage(QWidget *parent = nullptr);

    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }

signals:
    void signalTurnPage(int page);
    void signalNextPage();
    void signalPrePage();

private:
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
};
