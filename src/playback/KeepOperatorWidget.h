#pragma once
// The three buttons of a kept copy's row: play, open its folder, delete. The
// cell keeps its own copy of the row.

#include "db/NlogRecords.h"

#include <QWidget>

class PushButton;

class KeepOperatorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KeepOperatorWidget(const VideoKeepDBInfo &keep, QWidget *parent = nullptr);

    const VideoKeepDBInfo &keep() const { return m_keep; }
    PushButton *playButton() const { return m_play; }
    PushButton *openDirButton() const { return m_openDir; }
    PushButton *clearButton() const { return m_clear; }

signals:
    void onClickedPlayButton();
    void onClickedOpenDirButton();
    void onClickedClearButton();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    VideoKeepDBInfo m_keep;
    PushButton *m_play;
    PushButton *m_openDir;
    PushButton *m_clear;
};
