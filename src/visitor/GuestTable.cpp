#include "visitor/GuestTable.h"

#include "visitor/PersonPaging.h"
#include "visitor/Picwindow.h"
#include "visitor/SqlVistorDatabase.h"
#include "widgets/YMessageBox.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {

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

int GuestTable::rowsPerPage() const
{
    return PersonPaging::rowsPerPage(height(), horizontalHeader()->height());
}

int GuestTable::personIdOfRow(int row) const
{
    const QTableWidgetItem *cell = item(row, 1);
    return cell ? cell->data(Qt::UserRole).toInt() : -1;
}

void GuestTable::readPersons(int org)
{
    m_persons.clear();
    SqlVistorDatabase::instance()->getPersonRecord(m_persons, org);
}

void GuestTable::fillRows(int first, int last)
{
    for (int position = first; position < last; ++position) {
        const perinfo &person = m_persons.at(position);
        const int row = position - first;
        setRowCount(row + 1);
        setItem(row, 0, centredItem(QString::number(position + 1)));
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
    clearContents();
    readPersons(orgId);
    fillRows(0, std::min(m_persons.size(), rowsPerPage()));
}

void GuestTable::showPage(bool reload)
{
    clearContents();
    if (reload)
        readPersons(m_currentOrg);
    const int rows = rowsPerPage();
    const int first = PersonPaging::firstOfPage(m_currentPage, rows);
    if (first >= m_persons.size())
        return;
    fillRows(first, first + PersonPaging::rowsOnPage(m_persons.size(), m_currentPage, rows));
}

void GuestTable::nextPage()
{
    m_currentPage = std::min(m_currentPage + 1, PersonPaging::lastPage(m_persons.size(), rowsPerPage()));
    showPage(true);
}

void GuestTable::prevPage()
{
    m_currentPage = std::max(m_currentPage - 1, 0);
    showPage(true);
}

void GuestTable::loadBlacklist()
{
    clearContents();
    readPersons(-1);
    fillRows(0, std::min(m_persons.size(), rowsPerPage()));
}

void GuestTable::deletePersonAtRow(int row)
{
    const int personId = personIdOfRow(row);
    if (!item(row, 1))
        return;
    if (YMessageBox::showMessage(this, tr("Information"), tr("Delete?"), YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    SqlVistorDatabase::instance()->delPersonInfo(personId);
    showPage(true);
}

void GuestTable::showPictureOfRow(int row)
{
    if (!item(row, 1))
        return;
    perinfo person;
    SqlVistorDatabase::instance()->getPersonInfoById(person, personIdOfRow(row));
    auto *window = new Picwindow;
    window->setPicture(VisitorText::read(person.picturePath));
    window->show();
}

void GuestTable::mousePressEvent(QMouseEvent *event)
{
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
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, int(total * kColumnShares[column]));
}
