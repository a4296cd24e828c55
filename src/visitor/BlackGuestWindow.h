#pragma once
// The blacklist page: the persons of organisation -1, a page at a time, and an
// "Add" that enrols a blacklisted person, listed as soon as they are stored.

#include <QWidget>

class GuestTable;
class QPushButton;
class YTurnPage;

class BlackGuestWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstLoadDelayMs = 3000;

    explicit BlackGuestWindow(QWidget *parent = nullptr);

    void initblack();
    void addBlackPerson();

    GuestTable *table() const { return m_table; }
    YTurnPage *turnPage() const { return m_turnPage; }
    QPushButton *addButton() const { return m_addButton; }

signals:
    void editWindowOpened(QWidget *window);

private:
    GuestTable *m_table = nullptr;
    YTurnPage *m_turnPage = nullptr;
    QPushButton *m_addButton = nullptr;
};
