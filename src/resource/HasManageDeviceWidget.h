#pragma once
// The lower half of a device page: the devices of the page's kind already
// added, with search, add, modify, delete and the configuration dialog.

#include <QWidget>

#include <memory>

class AddDevicePage;
class Label;
class ManageDeviceTable;
class QLineEdit;
class QPushButton;
class SearchButton;

class HasManageDeviceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HasManageDeviceWidget(QWidget *parent = nullptr);
    ~HasManageDeviceWidget() override;

    void setDeviceType(int type);
    int deviceType() const { return m_deviceType; }
    void fillTable();
    void refreshTable() { fillTable(); }

    ManageDeviceTable *table() const { return m_table; }
    AddDevicePage *devicePage() const { return m_addPage.get(); }
    QLineEdit *searchEdit() const { return m_searchEdit; }

signals:
    void deviceTableChanged();
    void addDeviceSignal();

public slots:
    void addDeviceSlot();
    void refresh() {}
    void search(bool on);
    void resetFocusRecord(const QString &text);
    void deviceTableChangedSlot();
    void modifyTableSlot(int deviceId);
    void search_editTextChangedSlot(const QString &text);
    void searchCursorPositionChanged(int oldPosition, int newPosition);
    void deleteSelectDeviceSlot();
    void deleteDeviceSlot(int deviceId);
    void operateDeviceSlot(int deviceId);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The editing guards of every modify and delete; false when refused.
    bool editingAllowed();
    void retranslateUi();
    // "Delete the 5 selected devices: "Hall", "Lobby", "Yard" and 2 more?"
    QString selectedDevicesQuestion(const QList<int> &ids) const;

    int m_deviceType = 0;
    int m_matchCursor = 0;
    Label *m_caption = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    SearchButton *m_searchButton = nullptr;
    ManageDeviceTable *m_table = nullptr;
    std::unique_ptr<AddDevicePage> m_addPage;
};
