#pragma once
// The bar under the event and the log tables of the event processing window:
// First, Previous, the page number, Next and Last on the left with
// "page x of y, total z", Export Page and Export All on the right. It also
// gives both tables their look and asks where an export goes.

#include <QWidget>

#include <functional>

class LayoutPushButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TablePagerBar : public QWidget
{
    Q_OBJECT

public:
    enum PageButton { First, Previous, Next, Last };

    explicit TablePagerBar(QWidget *parent = nullptr);

    LayoutPushButton *pageButton(int button) const { return m_pageButtons[button]; }
    QPushButton *exportPageButton() const { return m_exportPage; }
    QPushButton *exportAllButton() const { return m_exportAll; }

    // "no records" without rows, else the page among the pages and the total;
    // shown again in the new language once it has been shown.
    void showCount(int page, int pages, qint64 total);
    void setPageNumber(int page);
    QString pageText() const;
    QString pageBoxText() const;

    // Who asks for the file name (the save dialog unless a test stands in).
    using FileChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    // The workbook an export writes, with its suffix; empty when the operator cancelled.
    static QString askExportPath(QWidget *parent, const FileChooser &chooser);

    // The flat single-row-selection look both tables share; extraStyle is appended to their style sheet.
    static void setUpTable(QTableWidget *table, const QString &extraStyle = QString());
    // The grey outline of the owner and the line between its table and this bar.
    void paintOutline(QWidget *owner) const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void translateLanguage();
    void showCountText();

    LayoutPushButton *m_pageButtons[4] = {};
    QLineEdit *m_pageBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_exportPage = nullptr;
    QPushButton *m_exportAll = nullptr;
    bool m_countShown = false;
    int m_page = 0;
    int m_pages = 0;
    qint64 m_total = 0;
};
