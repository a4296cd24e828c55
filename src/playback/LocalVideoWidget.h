#pragma once
// The "local" side panel of the playback page: one channel of the organisation
// tree, a span and "Video" or "Picture". "Search" hands on a RecordSearchCond
// for the local files list; "Save" asks the list to save its selected file and
// "Down" shows or hides the kept copies.

#include "playback/SearchPanelChecks.h"

#include <QDateTime>
#include <QVariant>
#include <QWidget>

class ContentTitleWidget;
class GroupPosTree;
class HCalendarWidget;
class PushButton;
class QDateTimeEdit;
class QGridLayout;
class QPushButton;
class QRadioButton;
class SearchSpanRows;
class VideoKeepToWidget;
class ViewWidget;

class LocalVideoWidget : public QWidget
{
    Q_OBJECT
public:
    // What getShowModel answers while "Picture" is checked.
    static constexpr int kPictureModel = 1000;

    explicit LocalVideoWidget(QWidget *parent = nullptr);
    ~LocalVideoWidget() override;

    int getShowModel() const;
    // 0 with the condition in out, or -1 after a message.
    int getSearchCondition(QVariant &out);
    void resetCondition();
    void hideCalendar();

    GroupPosTree *orgTree() const { return m_orgTree; }
    QDateTimeEdit *beginEdit() const;
    QDateTimeEdit *endEdit() const;
    QRadioButton *videoOption() const { return m_video; }
    QRadioButton *pictureOption() const { return m_picture; }
    QPushButton *searchButton() const { return m_search; }
    PushButton *saveButton() const { return m_save; }
    PushButton *downButton() const { return m_down; }
    HCalendarWidget *calendar() const { return m_calendar; }
    VideoKeepToWidget *keepWidget() const { return m_keep; }

signals:
    void onSignalSearchRecord(QVariant cond);
    void onSignalSaveRecord();
    void signalShowVideoModel();
    void signalShowPhotoModel();

public slots:
    void onSlotRefreshKeepList();
    void onClickSearchRecord();
    void onClickSaveRecord();
    void onClickDownRecord();
    void onClickSelectDate();
    void selectCurrentCalender(QDateTime date);
    void onSlotClickedButton(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildTree();
    QWidget *buildConditions();
    QWidget *buildButtons();
    void retranslate();
    void refuse(const SearchPanelChecks::Result &result);

    QWidget *m_sections[3] = {};
    QGridLayout *m_conditionsLayout = nullptr;
    ContentTitleWidget *m_orgTitle = nullptr;
    GroupPosTree *m_orgTree = nullptr;
    ContentTitleWidget *m_viewTitle = nullptr;
    ViewWidget *m_viewList = nullptr;
    SearchSpanRows *m_span = nullptr;
    QRadioButton *m_video = nullptr;
    QRadioButton *m_picture = nullptr;
    QPushButton *m_search = nullptr;
    PushButton *m_save = nullptr;
    PushButton *m_down = nullptr;
    HCalendarWidget *m_calendar = nullptr;
    VideoKeepToWidget *m_keep = nullptr;
};
