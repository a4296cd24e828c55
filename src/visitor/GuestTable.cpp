/*
 * Shows persons from the store one page at a time. The public show and paging methods only set the
 * organisation, page or filter and then go through readPage, which fetches the records and refills
 * the cells. Page numbers count from zero, and the cached person count bounds them. The name cell
 * carries the person's id, and the row actions find their person through it, so a row number means
 * nothing beyond the page on show.
 */
#include "visitor/GuestTable.h"

#include "visitor/PersonPaging.h"
#include "visitor/PersonRemovals.h"
#include "visitor/Picwindow.h"
#include "visitor/SqlVistorDatabase.h"
#include "widgets/YMessageBox.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {

// Shares of the table's width in column order. resizeEvent indexes this by column, so it needs an
// entry for each column the constructor sets up.
constexpr double kColumnShares[] = {0.057, 0.131, 0.075, 0.185, 0.396, 0.157};

QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

GuestTable::GuestTable(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(6);
    setHorizontalHeaderLabels({tr("No."), tr("Name"), tr("Gender"), tr("ID"), tr("Address"), tr("Note")});
    verticalHeader()->hide();
    setShowGrid(false);
    // Has to be the height the page arithmetic uses, or rows would be cut off at the bottom with
    // the scroll bars switched off.
    verticalHeader()->setDefaultSectionSize(PersonPaging::kRowHeight);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background-color:#edf1f7;color:#4e7392;border-style:hidden; "
        "border-bottom-style:solid;border-bottom-width:1px;border-bottom-color:#c7d5e0;border-top-style:hidden;"
        "height:35px;}"));
    // The section's bottom border would add a pixel; the page arithmetic counts on 35.
    horizontalHeader()->setFixedHeight(35);
    setStyleSheet(QStringLiteral("background-color: #edf1f7;border: 1px solid #c7d5e0;"));
}

// Follows the present height: with 40-px rows below the 35-px header, a table 475 px high holds
// (475 - 35) / 40 = 11 rows. After a resize the same page number may therefore begin at another
// person.
int GuestTable::rowsPerPage() const
{
    return PersonPaging::rowsPerPage(height(), horizontalHeader()->height());
}

// Gives -1 for a row without a person, such as a blank row left from an earlier page.
int GuestTable::personIdOfRow(int row) const
{
    const QTableWidgetItem *cell = item(row, 1);
    return cell ? cell->data(Qt::UserRole).toInt() : -1;
}

// Without recount the caller must have set m_personCount just before, as the check for an empty
// page relies on it.
void GuestTable::readPage(bool recount)
{
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    m_listing = true;
    const int rows = rowsPerPage();
    if (recount) {
        m_personCount = store->countPersons(m_currentOrg, m_filter);
        // A delete may have taken the last page's last person: the page before is shown.
        m_currentPage = std::min(m_currentPage, PersonPaging::lastPage(m_personCount, rows));
    }
    const int first = PersonPaging::firstOfPage(m_currentPage, rows);
    m_persons.clear();
    // Removes the cells but keeps the rows. If the page turns out empty, blank rows stay, which is
    // why the row actions check for a name cell first.
    clearContents();
    if (first >= m_personCount)
        return;
    store->getPersonPage(m_persons, m_currentOrg, first, rows, m_filter);
    fillRows(first);
}

void GuestTable::fillRows(int first)
{
    for (int row = 0; row < m_persons.size(); ++row) {
        const perinfo &person = m_persons.at(row);
        // The first pass cuts the table down to one row and later passes let it grow, so three
        // persons after a page of ten leave exactly three rows.
        setRowCount(row + 1);
        // Numbers run on across pages: with first at 10, the top row reads 11.
        setItem(row, 0, centredItem(QString::number(first + row + 1)));
        QTableWidgetItem *name = centredItem(VisitorText::read(person.name));
        name->setData(Qt::UserRole, person.personId);
        setItem(row, 1, name);
        setItem(row, 2, centredItem(person.sex != 0 ? tr("Female") : tr("Male")));
        setItem(row, 3, centredItem(VisitorText::read(person.certificate)));
        setItem(row, 4, centredItem(VisitorText::read(person.company)));
        setItem(row, 5, centredItem(VisitorText::read(person.note)));
    }
}

void GuestTable::showOrg(int orgId)
{
    m_currentOrg = orgId;
    m_currentPage = 0;
    readPage(true);
}

void GuestTable::showNewestOf(int orgId)
{
    m_currentOrg = orgId;
    // Counted before the page is chosen, because the last page depends on it; readPage then need
    // not count again.
    m_personCount = SqlVistorDatabase::instance()->countPersons(orgId, m_filter);
    m_currentPage = PersonPaging::lastPage(m_personCount, rowsPerPage());
    readPage(false);
}

void GuestTable::showPage(bool reload)
{
    readPage(reload);
}

void GuestTable::nextPage()
{
    // A fresh count comes first, so persons added meanwhile can open a further page. On the last
    // page the step is held back and that page is read again.
    m_personCount = SqlVistorDatabase::instance()->countPersons(m_currentOrg, m_filter);
    m_currentPage = std::min(m_currentPage + 1, PersonPaging::lastPage(m_personCount, rowsPerPage()));
    readPage(false);
}

void GuestTable::prevPage()
{
    m_currentPage = std::max(m_currentPage - 1, 0);
    // The recount can pull the page back further if persons have gone in the meantime.
    readPage(true);
}

void GuestTable::loadBlacklist()
{
    // -1 stands for the blacklist here and is also the value before anything was listed; m_listing
    // tells the two apart. The filter still applies.
    m_currentOrg = -1;
    m_currentPage = 0;
    readPage(true);
}

void GuestTable::setFilter(const PersonFilter &filter, int orgId)
{
    // Set before showOrg, which counts and reads with it.
    m_filter = filter;
    showOrg(orgId);
}

void GuestTable::showPersonsLeft()
{
    if (m_listing)
        readPage(true);
}

void GuestTable::deletePersonAtRow(int row)
{
    // Taken before the question is asked, so a Yes deletes the person named in it even if the page
    // is read again meanwhile.
    const int personId = personIdOfRow(row);
    const QTableWidgetItem *name = item(row, 1);
    if (!name)
        return;
    if (YMessageBox::showMessage(this, tr("Information"), tr("Delete \"%1\"?").arg(name->text()),
                                 YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // Only a delete the store reports as done, with 0, is announced to the listeners. The page is
    // read again either way.
    if (SqlVistorDatabase::instance()->delPersonInfo(personId) == 0)
        emit PersonRemovals::instance()->personsRemoved();
    showPage(true);
}

void GuestTable::showPictureOfRow(int row)
{
    if (!item(row, 1))
        return;
    perinfo person;
    // The record is read from the store by id, not taken from the rows on show.
    SqlVistorDatabase::instance()->getPersonInfoById(person, personIdOfRow(row));
    auto *window = new Picwindow;
    window->setPicture(VisitorText::read(person.picturePath));
    window->show();
}

void GuestTable::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the selection is up to date when the menu opens.
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    QMenu menu;
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/resourceManage/delete_hover")), tr("Del"));
    QAction *look = menu.addAction(QIcon(QStringLiteral(":/deviceTree/play")), tr("Look Pic"));
    QAction *chosen = menu.exec(event->globalPos());
    if (!chosen)
        return;
    const QModelIndex index = indexAt(event->pos());
    // Clicks below the rows or on a blank row still get the menu; they are turned away only once
    // an action was chosen.
    if (!index.isValid() || !item(index.row(), 1)) {
        YMessageBox::showMessage(this, tr("Information"), tr("No select!"), YMessageBox::Ok);
        return;
    }
    if (chosen == remove)
        deletePersonAtRow(index.row());
    else if (chosen == look)
        showPictureOfRow(index.row());
}

void GuestTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    const int total = width();
    // Fractions of a pixel are dropped: at a width of 500 the first column gets 28 of its 28.5
    // pixels.
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, int(total * kColumnShares[column]));
}
