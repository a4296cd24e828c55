#pragma once
// The small popup of split buttons the playback control bar opens above its
// split button: 1, 4, 9, 16, 25 and 36 windows, top to bottom.

#include <QWidget>

#include <array>

class QPushButton;

class WindowSplitWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WindowSplitWidget(QWidget *parent = nullptr);
    ~WindowSplitWidget() override;

    static constexpr std::array<int, 6> kSplits{1, 4, 9, 16, 25, 36};
    QPushButton *button(int split) const;

signals:
    void signalSplitWnd(int num);

public slots:
    void onSlotButtonClicked();

private:
    std::array<QPushButton *, kSplits.size()> m_buttons{};
};
