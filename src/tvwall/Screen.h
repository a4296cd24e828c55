#pragma once
// The picture of one decoder output inside a wall screen: up to 36 windows in
// one of the decoder's layouts, each listing the sources the decoder reports
// by their channels' names.
// A press on a window names its first source's channel to the PTZ panels.

#include "tvwall/DecoderBlocks.h"

#include <QList>
#include <QRect>
#include <QVector>
#include <QWidget>

class QGridLayout;
class Window;

class Screen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWindows = DecoderBlocks::kMaxWindows;

    explicit Screen(QWidget *parent = nullptr);

    void splitScreen(int n);
    // Takes the sources of one window block (the caller keeps the block).
    void setWindowInfo(const char *block);
    int windowAt(const QPoint &pos) const;
    int windowCount() const { return m_windowCount; }
    int selectedWindow() const { return m_selected; }
    QRect highlight() const { return m_highlight; }

    Window *window(int number) const { return m_windows.value(number - 1); }
    QList<DecoderBlocks::Entry> windowEntries(int number) const { return m_entries.value(number - 1); }

signals:
    void signalPresetPointMsg(QString channelKey, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateHighlight();
    void showText(int index);
    void refreshTexts();

    QVector<Window *> m_windows;
    // Parsed sources per window: a few lines, not 36 blocks of 80 kB.
    QVector<QList<DecoderBlocks::Entry>> m_entries;
    QGridLayout *m_grid = nullptr;
    int m_windowCount = 0;
    int m_selected = 1;
    QRect m_highlight;
};
