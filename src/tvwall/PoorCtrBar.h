#pragma once
// The bar under a wall view: the wall selector, the screen splits, and the
// back, clear and send (stop the selected window) buttons.

#include <QVector>
#include <QWidget>

class QComboBox;
class QPushButton;

class PoorCtrBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSplits[9] = {1, 4, 6, 8, 9, 16, 25, 36, 64};

    explicit PoorCtrBar(QWidget *parent = nullptr);

    void initUi();
    void initConnections();
    // Refills the selector; the refill itself loads no wall.
    void refreshTvWallList();

    QComboBox *selector() const { return m_selector; }
    QPushButton *splitButton(int count) const;
    QPushButton *backButton() const { return m_back; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *sendButton() const { return m_send; }
    // The wall id of a selector entry; 0 for the "empty tvwall" entry or index -1.
    int wallIdAt(int index) const;

signals:
    void signalSplitNum(int num);
    void signalClear();
    void signalBack();
    void signalSend();
    void signalChangeTvwall(int id);

public slots:
    void slotSwitchTvwall(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QComboBox *m_selector = nullptr;
    QVector<QPushButton *> m_splitButtons;
    QPushButton *m_back = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_send = nullptr;
    bool m_refilling = false;
};
