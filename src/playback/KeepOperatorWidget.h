#pragma once
// The three buttons of a kept copy's row: play, open its folder, delete. The
// cell keeps its own copy of the row.

#include "db/NlogRecords.h"
#include "playback/RecordingRowButtons.h"

class KeepOperatorWidget : public RecordingRowButtons
{
    Q_OBJECT
public:
    explicit KeepOperatorWidget(const VideoKeepDBInfo &keep, QWidget *parent = nullptr);

    const VideoKeepDBInfo &keep() const { return m_keep; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    VideoKeepDBInfo m_keep;
};
