#include "visitor/BlackGuestWindow.h"

#include "visitor/GuestEditWindow.h"
#include "visitor/GuestTable.h"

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
    m_table = new GuestTable;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_table);
    connect(m_addButton, &QPushButton::clicked, this, &BlackGuestWindow::addBlackPerson);
    QTimer::singleShot(kFirstLoadDelayMs, this, &BlackGuestWindow::initblack);
}

void BlackGuestWindow::initblack()
{
    m_table->loadBlacklist();
}

void BlackGuestWindow::addBlackPerson()
{
    auto *window = new GuestEditWindow;
    connect(window, &QObject::destroyed, m_table, &GuestTable::loadBlacklist);
    window->setBlackMode(true);
    window->show();
    emit editWindowOpened(window);
}
