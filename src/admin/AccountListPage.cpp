/*
 * Provides the table, the row buttons and the floating add button of an account list. A derived
 * page sets the headers first, gives the table its rows, and then fills the cells and buttons row
 * by row. Clicks on the row buttons come back through queued connections to the two virtual slots
 * that the page implements. The add button lies over the header outside the layout, so it is
 * placed again when the headers are set or the page is resized.
 */
#include "admin/AccountListPage.h"

#include "admin/TreeLook.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/YMessageBox.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

AccountListPage::AccountListPage(int buttonColumn, QWidget *parent) : QWidget(parent), m_buttonColumn(buttonColumn)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(this);
    layout->addWidget(m_table);
    // Not added to the layout; placeAddButton moves it over the header.
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addButton"));

    resize(1012, 500);
    m_table->setShowGrid(false);
    // The list takes the keyboard: a click on a row leaves it there, Up and
    // Down pick the row, Tab goes on to that row's buttons.
    m_table->setFocusPolicy(Qt::StrongFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->verticalHeader()->hide();
    setStyleSheet(QStringLiteral("QWidget{ background:#ffffff; }"));
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget{border:none;background:#ffffff;}"
        "QHeaderView{min-height:52px;}"
        "QHeaderView::section{background:#ffffff;color:#3d688a;font-size:14px;font-family:\"微软雅黑\";"
        "border:none;border-bottom:1px solid #3d688a;min-height:52px;}"
        "QTableWidget::item{color:#333333;border-bottom:1px solid #c8c9cd;}"
        // White reads on this green (4.5:1), as on the other tables' selection; not on a lighter one.
        "QTableWidget::item:selected{color:#ffffff;background:#228833;}"));
    m_table->verticalScrollBar()->setStyleSheet(TreeLook::thinScrollBarStyle());
    m_addButton->setFixedSize(72, 24);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid #84bf96;background:#ffffff;color:#333333;}"
        "QPushButton:hover{color:#3d688a;border:1px solid #22af4b;}"
        "QPushButton:pressed{color:#ffffff;background:#84bf96;}"));
}

void AccountListPage::setHeaders(const QStringList &headers)
{
    // The list must not be empty, since the last column's index is taken from its size.
    m_table->setColumnCount(headers.size());
    m_table->setHorizontalHeaderLabels(headers);
    QHeaderView *header = m_table->horizontalHeader();
    // The columns before the last share the free width; the last keeps 150 pixels.
    for (int column = 0; column < headers.size() - 1; ++column)
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    header->setSectionResizeMode(headers.size() - 1, QHeaderView::Fixed);
    m_table->setColumnWidth(headers.size() - 1, 150);
    placeAddButton();
}

void AccountListPage::clearTable()
{
    // The headers and their widths stay, so the list can be refilled without setHeaders.
    m_table->clearContents();
    m_table->setRowCount(0);
}

void AccountListPage::setTextCell(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setTextAlignment(Qt::AlignCenter);
    // The row must exist already, as setItem does not add one. The table owns the item from here
    // on.
    m_table->setItem(row, column, item);
}

OperatorGroupButton *AccountListPage::addRowButtons(int row)
{
    auto *item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    m_table->setItem(row, m_buttonColumn, item);
    auto *buttons = new OperatorGroupButton(row);
    buttons->removeOperateButton();
    // The table takes ownership of the button group and deletes it together with the row.
    m_table->setCellWidget(row, m_buttonColumn, buttons);
    // Queued: a row's buttons may reload the table that holds them.
    connect(buttons, &OperatorGroupButton::modifyClicked, this, &AccountListPage::modifySelectRow,
            Qt::QueuedConnection);
    connect(buttons, &OperatorGroupButton::deleteClicked, this, &AccountListPage::deleteSelectRow,
            Qt::QueuedConnection);
    return buttons;
}

OperatorGroupButton *AccountListPage::rowButtons(int row) const
{
    // Null when the cell holds no button group, for example when the row does not exist.
    return qobject_cast<OperatorGroupButton *>(m_table->cellWidget(row, m_buttonColumn));
}

void AccountListPage::showNotice(const QString &text)
{
    YMessageBox::showMessage(this, messageTitle(), text, YMessageBox::Ok);
}

void AccountListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

void AccountListPage::placeAddButton()
{
    QHeaderView *header = m_table->horizontalHeader();
    const int last = m_table->columnCount() - 1;
    // Without columns there is no header cell to sit in, as in a resize before setHeaders.
    if (last < 0)
        return;
    // Takes the last section as ending at the table's right edge. A table 1012 wide with a section
    // of 150 and a button of 72 gives 1012 - 75 - 36 = 901, which centres the button between 862
    // and 1012.
    const int x = m_table->width() - header->sectionSize(last) / 2 - m_addButton->width() / 2;
    const int y = header->height() / 2 - m_addButton->height() / 2;
    m_addButton->move(x, y);
    // The button and the table are siblings, and the button has to stay in front to be seen and
    // clicked.
    m_addButton->raise();
}
