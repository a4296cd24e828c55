#pragma once
// The upper half of a device page: the online search and "Add Selected".

#include <QPointer>
#include <QWidget>

class Label;
class OnlineDeviceTable;
class QPushButton;

class OnlineDeviceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OnlineDeviceWidget(QWidget *parent = nullptr);

    void setDeviceType(int type);
    int deviceType() const { return m_deviceType; }
    OnlineDeviceTable *table() const { return m_table; }
    QPushButton *refreshButton() const { return m_refreshButton; }
    QPushButton *addSelectedButton() const { return m_addButton; }

signals:
    void addDeviceSignal();

public slots:
    void refreshSuccessfulSlot();
    void refreshSlot();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void holdKeyboardDuringSearch();
    void giveKeyboardBack();

    int m_deviceType = 0;
    Label *m_caption = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_refreshButton = nullptr;
    OnlineDeviceTable *m_table = nullptr;
    // The control that had the keyboard when the running search began.
    QPointer<QWidget> m_keyboardBeforeSearch;
};
