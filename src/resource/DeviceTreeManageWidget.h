#pragma once
// The devices and their channels in the group dialog, dragged into its table.

#include <QMutex>
#include <QTreeWidget>

class DeviceTreeManageWidget : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DeviceTreeManageWidget(QWidget *parent = nullptr);

    void setSearchText(bool searching, const QString &word);
    bool isSearching() const { return m_searching; }
    QString searchWord() const { return m_searchWord; }
    // The drag of an item: its key as text and as "Drag-text".
    static QMimeData *dragData(const QTreeWidgetItem *item);

public slots:
    void itemPressedSlot(QTreeWidgetItem *item, int column);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void forgetPressed();

    QMutex m_lock;
    QTreeWidgetItem *m_pressed = nullptr;
    QString m_pressedKey;
    bool m_searching = false;
    QString m_searchWord;
};
