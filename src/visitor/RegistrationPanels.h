#pragma once
// The display panels of the registration page: the latest capture, the list
// of recent captures as thumbnails, and the verdict of the latest match with
// the matched person's details.

#include "visitor/VisitorRecords.h"
#include "widgets/ElidedLabel.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QScrollArea;
class QTextEdit;

class VisitorCaptureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VisitorCaptureWidget(QWidget *parent = nullptr);

    void setCaptureInfo(const QString &time, const QString &type);
    void showPictureFile(const QString &path);
    void showPictureData(const unsigned char *bytes, int length);
    // The decoded picture, when the caller has it already.
    void showPicture(const QImage &picture);
    // The size the panel shows a capture at.
    static QSize pictureSize();

    QString infoText() const;
    const QPixmap &picture() const { return m_picture; }

private:
    QPixmap m_picture;
    QFont m_font;
    QLabel *m_captionLabel = nullptr;
    QLabel *m_pictureLabel = nullptr;
    QLabel *m_infoLabel = nullptr;
};

class RegisterIcon : public QWidget
{
    Q_OBJECT
public:
    RegisterIcon(const QString &time, const QString &picturePath, QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void setTime(const QString &time);
    QString timeText() const;

private:
    QLabel *m_timeLabel = nullptr;
    QLabel *m_pictureLabel = nullptr;
};

class VisitorRegisterListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxIcons = 20;

    explicit VisitorRegisterListWidget(QWidget *parent = nullptr);

    void addPictureFile(const QString &time, const QString &path);
    void addPictureData(const QString &time, const unsigned char *bytes, int length);
    // The decoded picture, when the caller has it already.
    void addPicture(const QString &time, const QImage &picture);

    int count() const { return m_icons.size(); }
    const QList<RegisterIcon *> &icons() const { return m_icons; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void append(RegisterIcon *icon);
    void placeIcons();

    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_content = nullptr;
    QList<RegisterIcon *> m_icons;
};

// The matched person's details, a caption and its value on each line. The
// captions keep the room their words need; a value that does not fit the rest
// ends with "…" and is whole in its tool tip.
class PersonalInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PersonalInfoWidget(QWidget *parent = nullptr);

    // The width at which the values have room for a first and last name.
    int comfortableWidth() const;

    ElidedLabel *nameValue = nullptr;
    ElidedLabel *sexValue = nullptr;
    ElidedLabel *typeValue = nullptr;
    ElidedLabel *companyValue = nullptr;
    QTextEdit *memo = nullptr;

private:
    QGridLayout *m_grid = nullptr;
};

class MatchResultWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MatchResultWidget(QWidget *parent = nullptr);

    // A verdict the operator must not miss (a blacklist hit) shows in red.
    enum class StatusTone { Normal, Alarm };

    void showPersonInfo(const perinfo &person);
    void setMemoText(const QString &text);
    void setStatusText(const QString &text, StatusTone tone = StatusTone::Normal);
    void clearPersonInfo();
    // The photo at that path, or the blank face when it can't be read.
    void setPicture(const QString &path);
    // A standing notice about the door under the verdict; hidden when empty.
    void setDoorNotice(const QString &text);
    // The matches the door stayed shut for, told here rather than in boxes.
    void setHeldNotice(const QString &text);

    PersonalInfoWidget *personInfo() const { return m_personInfo; }
    QString statusText() const;
    StatusTone statusTone() const { return m_statusTone; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *doorNoticeLabel() const { return m_doorNoticeLabel; }
    QLabel *heldNoticeLabel() const { return m_heldNoticeLabel; }
    QSize pictureSize() const;
    // The picture as loaded, before any scaling.
    const QPixmap &picture() const { return m_picture; }

    // As narrow as the details under the picture allow, whichever way they are
    // arranged now: a narrower panel puts them under it.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The picture at the size the layout gives it; scaled again only when the
    // picture or that size changed.
    void showScaledPicture(bool pictureChanged);
    int besidePictureWidth() const;
    // The height left to the picture once every line of words has its room.
    int pictureRoom() const;
    // The details beside the picture while there is room for both, else under it.
    void arrangeMiddle();

    QFont m_font;
    QBoxLayout *m_middle = nullptr;
    // Kept as loaded: every size is scaled from it, never from an earlier scaling.
    QPixmap m_picture;
    QSize m_scaledSize;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_pictureLabel = nullptr;
    PersonalInfoWidget *m_personInfo = nullptr;
    QLabel *m_statusLabel = nullptr;
    StatusTone m_statusTone = StatusTone::Normal;
    QLabel *m_doorNoticeLabel = nullptr;
    QLabel *m_heldNoticeLabel = nullptr;
};
