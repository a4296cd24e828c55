#pragma once
// The visit-records page: visits searched by name, visit type and time span,
// shown 50 to a page, and exported (the page on show, or every visit of the
// search) to an .xlsx workbook off the GUI thread, with progress and cancel.
// Pages are read from the store as they are shown; the log is never held whole.

#include "visitor/VisitExport.h"
#include "visitor/VisitorRecords.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class LayoutPushButton;
class PushButton;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QTableWidget;
class QThread;
class QTimer;

class VisitorLogingQueryWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    explicit VisitorLogingQueryWidget(QWidget *parent = nullptr);
    ~VisitorLogingQueryWidget() override;

    void resetStopTime();

    // Asks for the workbook's file name (the save dialog by default).
    void setFileChooser(std::function<QString()> chooser) { m_fileChooser = std::move(chooser); }
    // The visit-type name shown in the table.
    static QString typeName(int passReason);

    int currentPage() const { return m_currentPage; }
    int totalPages() const { return m_totalPages; }
    int recordCount() const { return m_recordCount; }
    bool isExporting() const { return m_exportThread != nullptr; }
    QTableWidget *table() const { return m_table; }
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QPushButton *queryButton() const;
    QComboBox *typeBox() const { return m_typeBox; }
    QDateTimeEdit *startEdit() const { return m_startEdit; }
    QDateTimeEdit *stopEdit() const { return m_stopEdit; }
    QLineEdit *pageEdit() const { return m_pageEdit; }
    QLabel *totalLabel() const { return m_totalLabel; }
    QPushButton *exportAllButton() const { return m_exportAllButton; }

signals:
    void exportFinished(bool saved);

public slots:
    void onclickedSearchLoginInfo();
    void onclickedGotoPage();
    void onclickedPrevPage();
    void onclickedNextPage();
    void onclickedFirstPage();
    void onclickedLastPage();
    void onclickedExportPage();
    void onclickedExportAll();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(int page);
    void addRow(int row, const VistorDBInfo &record);
    QString chooseFile();
    void startExport(const QString &path, std::function<VisitExport::Result(VisitExport::Progress &)> work,
                     int expected);
    void exportDone();

    VistorDBInfo m_filter;
    bool m_searched = false;
    int m_currentPage = 1;
    int m_totalPages = 0;
    int m_recordCount = 0;
    std::function<QString()> m_fileChooser;

    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_typeBox = nullptr;
    QDateTimeEdit *m_startEdit = nullptr;
    QDateTimeEdit *m_stopEdit = nullptr;
    PushButton *m_queryButton = nullptr;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_pageEdit = nullptr;
    PushButton *m_gotoButton = nullptr;
    QLabel *m_totalLabel = nullptr;
    LayoutPushButton *m_firstButton = nullptr;
    LayoutPushButton *m_prevButton = nullptr;
    LayoutPushButton *m_nextButton = nullptr;
    LayoutPushButton *m_lastButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QPushButton *m_exportAllButton = nullptr;

    QThread *m_exportThread = nullptr;
    std::shared_ptr<VisitExport::Progress> m_progress;
    std::shared_ptr<VisitExport::Result> m_result;
    QProgressDialog *m_progressDialog = nullptr;
    QTimer *m_progressTimer = nullptr;
};
