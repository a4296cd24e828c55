#pragma once
// The persons of one organisation (or of the blacklist), a page at a time.
// A page holds as many 40-px rows as fit below the header.

#include "visitor/VisitorRecords.h"

#include <QList>
#include <QTableWidget>

class GuestTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit GuestTable(QWidget *parent = nullptr);

    void showOrg(int orgId);
    void showPage(bool reload);
    void nextPage();
    void prevPage();
    void loadBlacklist();

    // Context-menu actions on one row: "Del" asks first; "Look Pic" opens the photo.
    void deletePersonAtRow(int row);
    void showPictureOfRow(int row);

    int rowsPerPage() const;
    int currentOrg() const { return m_currentOrg; }
    int currentPage() const { return m_currentPage; }
    int personCount() const { return m_persons.size(); }
    int personIdOfRow(int row) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillRows(int first, int last);
    void readPersons(int org);

    int m_currentOrg = -1;
    int m_currentPage = 0;
    QList<perinfo> m_persons;
};
