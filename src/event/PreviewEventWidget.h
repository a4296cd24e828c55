#pragma once
// An event card: level icon, title, marked flag, the picture body and the
// buttons Update, Handle, Mark and Ignore. Every button press first selects
// the card, then asks its container for the action.

#include "widgets/FlowEventCard.h"

class LayoutLabel;
class QLabel;
class QPushButton;

class PreviewEventWidget : public FlowEventCard
{
    Q_OBJECT

public:
    explicit PreviewEventWidget(QWidget *parent = nullptr);

    // The cards' look, set once on the container that holds them.
    static const char kStyleSheet[];

    void setEventInfo(EventDBInfo &info) override;
    void getEventInfo(EventDBInfo *out) const override;
    int eventId() const override { return m_event.id; }
    void refreshBody() override;
    bool isSelected() const override { return m_selected; }

    const EventDBInfo &eventInfo() const { return m_event; }
    LayoutLabel *body() const { return m_body; }
    QString iconPath() const { return m_iconPath; }
    QString titleText() const;
    bool flagShown() const;
    QPushButton *updateButton() const { return m_update; }
    QPushButton *handleButton() const { return m_handle; }
    QPushButton *markButton() const { return m_mark; }
    QPushButton *ignoreButton() const { return m_ignore; }

public slots:
    void clearSelected() override;
    void onClickedButtonFunction();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void translateLanguage();

    EventDBInfo m_event;
    bool m_selected = false;
    QString m_iconPath;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_flag = nullptr;
    LayoutLabel *m_body = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_handle = nullptr;
    QPushButton *m_mark = nullptr;
    QPushButton *m_ignore = nullptr;
};
