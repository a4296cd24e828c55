#pragma once
// The three picture buttons in the row of a recording on disk (a finished
// download, a kept copy): play it, open its folder, delete it. The row that
// derives from this names the buttons.

#include <QWidget>

class PushButton;

class RecordingRowButtons : public QWidget
{
    Q_OBJECT
public:
    PushButton *playButton() const { return m_play; }
    PushButton *openDirButton() const { return m_openDir; }
    PushButton *clearButton() const { return m_clear; }

signals:
    void onClickedPlayButton();
    void onClickedOpenDirButton();
    void onClickedClearButton();

protected:
    enum class Placement { Left, Centred };
    // clicks: how a button's click reaches the signals (queued when the click
    // may rebuild the row that holds the buttons).
    RecordingRowButtons(Placement placement, Qt::ConnectionType clicks, QWidget *parent);

private:
    PushButton *m_play;
    PushButton *m_openDir;
    PushButton *m_clear;
};
