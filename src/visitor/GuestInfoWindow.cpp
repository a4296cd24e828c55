/*
 * Builds the page around a tree, a search row and a paged person list, and wires them so that the
 * table follows what happens elsewhere. A tree choice becomes an organisation number for the
 * table; the search boxes become a filter that the table keeps, so later tree choices are narrowed
 * by it until another search replaces it. A person stored by the edit dialog comes back as a
 * signal that moves the tree mark and then the table. Removals signalled through PersonRemovals
 * both refresh the face library and make the table read its page again.
 */
#include "visitor/GuestInfoWindow.h"

#include "visitor/FaceLibrarySync.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/GuestTable.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/PagedPersonList.h"
#include "visitor/PersonRemovals.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorStyles.h"
#include "widgets/Label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

GuestInfoWindow::GuestInfoWindow(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(352, 288);
    setStyleSheet(QString::fromLatin1(VisitorStyles::kGuestPage));

    m_tree = new OrgTree;
    auto *left = new QVBoxLayout;
    left->addWidget(new Label(tr("Organization")));
    left->addWidget(m_tree);

    m_nameSearch = new QLineEdit;
    m_sexSearch = new QLineEdit;
    m_idSearch = new QLineEdit;
    m_searchButton = new QPushButton;
    m_searchButton->setFixedSize(24, 24);
    m_searchButton->setStyleSheet(QStringLiteral("image: url(:/common/search);"));
    m_searchButton->setToolTip(tr("Search"));
    m_searchButton->setAccessibleName(tr("Search"));
    m_addButton = new QPushButton(tr("Add"));
    m_addButton->setFixedSize(72, 24);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(50, 0, 100, 0);
    searchRow->addWidget(new QLabel(tr("Name:")));
    searchRow->addWidget(m_nameSearch);
    searchRow->addWidget(new QLabel(tr("Gender:")));
    searchRow->addWidget(m_sexSearch);
    searchRow->addWidget(new QLabel(tr("ID:")));
    searchRow->addWidget(m_idSearch);
    searchRow->addWidget(m_searchButton);
    searchRow->addStretch();
    searchRow->addWidget(m_addButton, 0, Qt::AlignRight);

    auto *persons = new PagedPersonList;
    m_table = persons->table();
    m_turnPage = persons->turnPage();
    auto *right = new QVBoxLayout;
    right->addWidget(new Label(tr("Advanced Search")));
    right->addLayout(searchRow);
    right->addWidget(persons);

    // Installing this layout on the page gives the widgets created above without a parent their
    // parent, so they are deleted with the page.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    outer->addLayout(left);
    outer->addLayout(right);

    connect(m_addButton, &QPushButton::clicked, this, &GuestInfoWindow::openEditWindow);
    connect(m_searchButton, &QPushButton::clicked, this, &GuestInfoWindow::search);
    // Enter in one of the boxes starts the same search as the button, with the contents of all
    // three.
    for (QLineEdit *box : {m_nameSearch, m_sexSearch, m_idSearch})
        connect(box, &QLineEdit::returnPressed, this, &GuestInfoWindow::search);
    connect(m_tree, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem *item, int) {
        if (item)
            m_table->showOrg(OrganisationKey::orgId(item->data(0, Qt::UserRole).toString()));
    });
    // The table lists the organisation the tree marks, whether chosen by key or
    // just added; a mouse press on the marked one lists its first page again.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The item is null when the tree loses its current item; the table then keeps what it
        // lists.
        const int org = item ? OrganisationKey::orgId(item->data(0, Qt::UserRole).toString()) : 0;
        if (item && org != m_table->currentOrg())
            m_table->showOrg(org);
    });
    m_sync = new FaceLibrarySync(this);
    // Deleted persons leave the face library, wherever they were deleted, and
    // the table shows who is left.
    connect(PersonRemovals::instance(), &PersonRemovals::personsRemoved, this, &GuestInfoWindow::syncFaceLibrary);
    connect(PersonRemovals::instance(), &PersonRemovals::personsRemoved, m_table, &GuestTable::showPersonsLeft);
    connect(m_tree, &OrgTree::personsDeleted, this, [this] { m_table->showPage(true); });
    syncFaceLibrary();
}

// Hands over the whole store each time, since personsRemoved does not say who went.
void GuestInfoWindow::syncFaceLibrary()
{
    m_sync->syncAll(SqlVistorDatabase::instance());
}

void GuestInfoWindow::openEditWindow()
{
    // Without a parent the dialog is a top-level window of its own, and each click on Add opens
    // another. The signal is connected before the window shows, so no added person goes unheard.
    auto *window = new GuestEditWindow;
    connect(window, &GuestEditWindow::personAdded, this, &GuestInfoWindow::showAddedPerson);
    window->show();
    emit editWindowOpened(window);
}

void GuestInfoWindow::search()
{
    PersonFilter filter;
    // Blanks around a typed name or ID do not count.
    filter.name = m_nameSearch->text().trimmed();
    filter.certificate = m_idSearch->text().trimmed();
    // The words the table shows, and the English ones whatever the language.
    filter.sex = PersonFilter::sexOf(m_sexSearch->text(), {GuestTable::tr("Male"), QStringLiteral("Male")},
                                     {GuestTable::tr("Female"), QStringLiteral("Female")});
    // The guest page never lists the blacklist on purpose: before an
    // organisation was pressed the search covers every guest.
    const int org = m_table->currentOrg();
    // The table holds -1 until something was listed. After a search over every guest it holds
    // kEveryGuest, which passes through here unchanged, so the next search covers every guest
    // again until the tree picks an organisation.
    m_table->setFilter(filter, org == -1 ? PersonFilter::kEveryGuest : org);
}

void GuestInfoWindow::showAddedPerson(int org)
{
    // The tree marks the organisation the table now lists.
    if (QTreeWidgetItem *item = m_tree->itemOfOrg(org))
        m_tree->setCurrentItem(item);
    // Has to come after the tree is marked: a changed mark makes the table list the first page of
    // the organisation, and this call then moves on to its last page.
    m_table->showNewestOf(org);
}

// A QWidget subclass does not draw a style sheet background by itself, so the white is painted
// here.
void GuestInfoWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
