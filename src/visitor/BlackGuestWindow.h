#pragma once
// The blacklist page: the persons of organisation -1 and an "Add" that enrols
// a blacklisted person.

#include <QWidget>

class GuestTable;
class QPushButton;

class BlackGuestWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstLoadDelayMs = 3000;

    explicit BlackGuestWindow(QWidget *parent = nullptr);

    void initblack();
    void addBlackPerson();

    GuestTable *table() const { return m_table; }
    QPushButton *addButton() const { return m_addButton; }

signals:
    void editWindowOpened(QWidget *window);

private:
    GuestTable *m_table = nullptr;
    QPushButton *m_addButton = nullptr;
};
