#pragma once
// The persons of one organisation (or of the blacklist), a page at a time.
// A page holds as many 40-px rows as fit below the header.

#include "visitor/PersonFilter.h"
#include "visitor/VisitorRecords.h"

#include <QList>
#include <QTableWidget>

class GuestTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit GuestTable(QWidget *parent = nullptr);

    void showOrg(int orgId);
    // The organisation's page that holds its newest person, the last one.
    void showNewestOf(int orgId);
    void showPage(bool reload);
    void nextPage();
    void prevPage();
    void loadBlacklist();
    // Lists only the persons the filter lets through, of the organisation on
    // show (PersonFilter::kEveryGuest: of every one), from the first page.
    void setFilter(const PersonFilter &filter, int orgId);
    // Persons left the library somewhere: the page on show is read again,
    // when the table lists anything yet.
    void showPersonsLeft();

    // Context-menu actions on one row: "Del" asks first; "Look Pic" opens the photo.
    void deletePersonAtRow(int row);
    void showPictureOfRow(int row);

    int rowsPerPage() const;
    int currentOrg() const { return m_currentOrg; }
    int currentPage() const { return m_currentPage; }
    int personCount() const { return m_personCount; }
    int personIdOfRow(int row) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the current page, read from the store; recount first when the
    // listed persons may have changed.
    void readPage(bool recount);
    void fillRows(int first);

    int m_currentOrg = -1;
    int m_currentPage = 0;
    int m_personCount = 0;
    PersonFilter m_filter;
    bool m_listing = false;
    // Only the rows on show.
    QList<perinfo> m_persons;
};
