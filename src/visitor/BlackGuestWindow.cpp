#include "visitor/BlackGuestWindow.h"

#include "visitor/GuestEditWindow.h"
#include "visitor/GuestTable.h"
#include "visitor/PagedPersonList.h"
#include "visitor/PersonRemovals.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

BlackGuestWindow::BlackGuestWindow(QWidget *parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QPushButton{border: 1px solid rgb(200,201,204);}"
                                 "QPushButton::hover{ background:#C0E7FF; }"));
    m_addButton = new QPushButton(tr("Add"));
    m_addButton->setFixedWidth(50);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_addButton);
    auto *persons = new PagedPersonList;
    m_table = persons->table();
    m_turnPage = persons->turnPage();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(persons);
    connect(m_addButton, &QPushButton::clicked, this, &BlackGuestWindow::addBlackPerson);
    // A blacklisted person may be deleted from another table (the guest page's,
    // paged before any organisation was pressed): the list shows who is left.
    connect(PersonRemovals::instance(), &PersonRemovals::personsRemoved, m_table, &GuestTable::showPersonsLeft);
    QTimer::singleShot(kFirstLoadDelayMs, this, &BlackGuestWindow::initblack);
}

void BlackGuestWindow::initblack()
{
    m_table->loadBlacklist();
}

void BlackGuestWindow::addBlackPerson()
{
    auto *window = new GuestEditWindow;
    // The page that holds the newcomer, at once, also while the form stays open
    // for the next; once it closes, the page on show again as stored.
    connect(window, &GuestEditWindow::personAdded, m_table, &GuestTable::showNewestOf);
    connect(window, &QObject::destroyed, m_table, [table = m_table] { table->showPage(true); });
    window->setBlackMode(true);
    window->show();
    emit editWindowOpened(window);
}
