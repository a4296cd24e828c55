#pragma once
// The guest page of the person library: the organisation tree on the left,
// the persons of the pressed organisation on the right with page buttons and
// "Add". Building it refills the logic library's face library once.

#include <QWidget>

class FaceLibrarySync;
class GuestTable;
class OrgTree;
class QLineEdit;
class QPushButton;
class YTurnPage;

class GuestInfoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GuestInfoWindow(QWidget *parent = nullptr);

    void syncFaceLibrary();

    OrgTree *orgTree() const { return m_tree; }
    GuestTable *table() const { return m_table; }
    YTurnPage *turnPage() const { return m_turnPage; }
    QPushButton *addButton() const { return m_addButton; }
    QLineEdit *nameSearch() const { return m_nameSearch; }
    QLineEdit *sexSearch() const { return m_sexSearch; }
    QLineEdit *idSearch() const { return m_idSearch; }
    QPushButton *searchButton() const { return m_searchButton; }

signals:
    // A person edit dialog was opened from "Add".
    void editWindowOpened(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openEditWindow();
    // Lists the organisation of a person just added, on the page that holds them.
    void showAddedPerson(int org);
    // Lists what the search boxes ask for: in the organisation on show, or
    // among every guest while none is.
    void search();

    OrgTree *m_tree = nullptr;
    QLineEdit *m_nameSearch = nullptr;
    QLineEdit *m_sexSearch = nullptr;
    QLineEdit *m_idSearch = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_addButton = nullptr;
    GuestTable *m_table = nullptr;
    YTurnPage *m_turnPage = nullptr;
    FaceLibrarySync *m_sync = nullptr;
};
