#pragma once
// The wizard's step area: the wall view and the decoder list above the
// Previous, Next, Finish and Cancel buttons. Step 1 chooses the screens,
// step 2 binds decoders, step 3 shows the result.

#include <QWidget>

class DecodingTree;
class QPushButton;
class RichScreen;

class TvWallSteps : public QWidget
{
    Q_OBJECT
public:
    enum Button { Previous = 0, Next = 1, Finish = 2, Cancel = 3 };

    explicit TvWallSteps(QWidget *parent = nullptr);

    virtual void initUi();

    int currentStep() const { return m_step; }
    RichScreen *wallView() const { return m_view; }
    DecodingTree *decoderList() const { return m_decoders; }
    QPushButton *button(Button which) const { return m_buttons[which]; }

signals:
    void signalclicked(int btindex);

protected:
    void changeEvent(QEvent *event) override;

private:
    void onPrevious();
    void onNext();
    void onFinish();
    void showBindings();
    // A button the step hides while it has the keyboard hands it to the
    // step's forward button.
    void handOnKeyboard(QPushButton *going, QPushButton *forward);
    void retranslate();

    int m_step = 1;
    RichScreen *m_view = nullptr;
    DecodingTree *m_decoders = nullptr;
    QPushButton *m_buttons[4] = {};
};
