#pragma once
// What the user and role lists share: the table with a Delete and Modify
// button group per row and the add button sitting in the last header cell.

#include <QWidget>

class OperatorGroupButton;
class QPushButton;
class QTableWidget;

class AccountListPage : public QWidget
{
    Q_OBJECT
public:
    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_addButton; }
    OperatorGroupButton *rowButtons(int row) const;

protected:
    // The header texts; the last column stays empty under the add button.
    AccountListPage(int buttonColumn, QWidget *parent);
    void setHeaders(const QStringList &headers);
    void clearTable();
    void setTextCell(int row, int column, const QString &text);
    // The row's Delete and Modify buttons; their signals reach the page's slots.
    OperatorGroupButton *addRowButtons(int row);
    void showNotice(const QString &text);
    QString messageTitle() const { return tr("Notice Message"); }
    void resizeEvent(QResizeEvent *event) override;

    virtual void modifySelectRow(int row) = 0;
    virtual void deleteSelectRow(int row) = 0;

private:
    void placeAddButton();

    int m_buttonColumn;
    QTableWidget *m_table = nullptr;
    QPushButton *m_addButton = nullptr;
};
