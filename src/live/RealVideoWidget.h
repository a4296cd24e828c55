#pragma once
// The "Video" tab of the live page: two radio buttons switch between the
// device tree and the view-plan list, each with its own search box. The panel
// relays the lists' requests up to the page and the grid's reports down to
// the tree.

#include "records/SharedRecords.h"

#include <QFont>
#include <QWidget>

#include <functional>

class DeviceTree;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class SearchButton;
class ViewWidget;

class RealVideoWidget : public QWidget
{
    Q_OBJECT
public:
    enum ShownList { DeviceList = 0, ViewList = 1 };

    explicit RealVideoWidget(QWidget *parent = nullptr);

    DeviceTree *deviceTree() const { return m_deviceTree; }
    ViewWidget *viewList() const { return m_viewList; }
    QLineEdit *deviceSearchBox() const { return m_deviceBox; }
    QLineEdit *viewSearchBox() const { return m_viewBox; }
    SearchButton *deviceSearchButton() const { return m_deviceSearch; }
    SearchButton *viewSearchButton() const { return m_viewSearch; }
    QRadioButton *viewButton() const { return m_viewButton; }
    QRadioButton *deviceButton() const { return m_deviceButton; }
    int shownList() const { return m_shown; }
    void setTreeType(int type);
    // Where the refusal of an empty key goes; a message box by default.
    void setMessageSink(std::function<void(const QString &title, const QString &text)> sink);

signals:
    void wasSelected(int wndIndex);
    void play(PLAYDATA play);
    void planviewDoubleClicked(QString key);
    void currentSelectPlanviewId(int id);
    void isPlayingMsg(int channelId);
    void selectChannel(QString key);
    void rightKeyPlay(PLAYDATA play);

public slots:
    void showView();
    void showDeviceTree();
    void setSelectIndex(int wndIndex) { emit wasSelected(wndIndex); }
    void searchSlot(bool on);
    void viewSearchSlot(bool on);

protected:
    void changeEvent(QEvent *event) override;

private:
    QLineEdit *makeSearchBox(const QString &objectName);
    bool refuseEmptyKey(const QString &key, SearchButton *button);
    void retranslate();
    void showMessage(const QString &title, const QString &text);

    QFont m_font;
    QRadioButton *m_viewButton;
    QRadioButton *m_deviceButton;
    QLineEdit *m_deviceBox;
    QLineEdit *m_viewBox;
    SearchButton *m_deviceSearch;
    SearchButton *m_viewSearch;
    DeviceTree *m_deviceTree;
    ViewWidget *m_viewList;
    QVBoxLayout *m_layout;
    int m_shown = DeviceList;
    std::function<void(const QString &, const QString &)> m_messageSink;
};
