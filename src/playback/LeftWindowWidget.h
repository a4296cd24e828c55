#pragma once
// The window-name column of the time-line rows; a drag over it shows, in a
// small popup, which device channel the window under the pointer plays.

#include <QWidget>

class QLabel;
class WindowChannelSource;

class LeftWindowWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LeftWindowWidget(QWidget *parent = nullptr);

    // Not owned; the playback work area sets it once it exists.
    void setChannelSource(const WindowChannelSource *source) { m_source = source; }
    int selectedRow() const { return m_selectedRow; }
    QLabel *namePopup() const { return m_popup; }
    // The popup text for a window (1 to 36).
    QString channelNameOf(int window) const;

signals:
    void rowSelected(int row);

public slots:
    void setSelectedRow(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_selectedRow = -1;
    QLabel *m_popup = nullptr;
    const WindowChannelSource *m_source = nullptr;
};
