#pragma once
// The modal list of the copies saved with save-as, read from table_keep: each
// row plays its file, shows it in the file manager or deletes it; "clean all"
// deletes every kept copy. Deleting asks first.

#include "db/NlogRecords.h"
#include "widgets/AreaWindowFrame.h"

#include <QVector>

class KeepOperatorWidget;
class QLabel;
class QPushButton;
class QTableWidget;
class VideoDisplayWidget;

class VideoKeepToWidget : public AreaWindowFrame
{
    Q_OBJECT
public:
    explicit VideoKeepToWidget(QWidget *parent = nullptr);

    int rowCount() const;
    const QVector<VideoKeepDBInfo> &rows() const { return m_rows; }
    KeepOperatorWidget *operatorOf(int row) const;
    QTableWidget *table() const { return m_table; }
    QLabel *totalLabel() const { return m_total; }
    QPushButton *cleanAllButton() const { return m_cleanAll; }
    VideoDisplayWidget *player() const { return m_player; }

public slots:
    void freshData();
    void onSlotClearAllDownloaded();
    void onSlotToolPlayButtonClicked();
    void onSlotToolOpenDirButtonClicked();
    void onSlotToolClearButtonClicked();

protected:
    // Close hides the list.
    void closeRequested() override { hide(); }
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void clearRows();
    void addKeepRow(const VideoKeepDBInfo &keep, int row);
    // The row whose operator cell is `cell`, compared by address only; -1 when none.
    int rowOf(const QObject *cell) const;
    void setColumnWidths();
    void retranslate();
    static void deleteKept(const VideoKeepDBInfo &keep);

    QLabel *m_icon;
    QLabel *m_total;
    QPushButton *m_cleanAll;
    QTableWidget *m_table;
    VideoDisplayWidget *m_player;
    QVector<VideoKeepDBInfo> m_rows;
    bool m_loaded = false;
};
