#pragma once
// The person table with its "Pre" / "Next" buttons below it, as both pages of
// the person library list their persons: the guest page an organisation, the
// blacklist page the blacklist.

#include <QWidget>

class GuestTable;
class YTurnPage;

class PagedPersonList : public QWidget
{
    Q_OBJECT
public:
    explicit PagedPersonList(QWidget *parent = nullptr);

    GuestTable *table() const { return m_table; }
    YTurnPage *turnPage() const { return m_turnPage; }

private:
    GuestTable *m_table = nullptr;
    YTurnPage *m_turnPage = nullptr;
};
