#pragma once
// One video wall as a grid of up to 64 wall screens above its bar. Binding
// mode (0, in the wall wizard): the operator chooses the screen count and
// drops decoders on screens. Operation mode (1, the live view's wall page):
// the operator picks a stored wall and its screens drive their decoders.

#include "tvwall/TvWallRecords.h"

#include <QRect>
#include <QVector>
#include <QWidget>

class PoorCtrBar;
class QGridLayout;
class QVBoxLayout;
class SmallScreen;

class RichScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kScreens = 64;

    explicit RichScreen(QWidget *parent = nullptr);

    void setShowMode(int mode);
    int showMode() const { return m_showMode; }
    void splitScreen(int num);
    void refreshTvWallList();
    void loadTvWall(int tvId);
    void setWizardMode(int mode);
    void setCtrlBarVisible(bool visible);
    void setScreenText(int screen, const QString &text);
    // The wizard's screens show the edit buffer's bindings: a bound screen its
    // decoder's name, every other screen unbound.
    void showEditBindings(const QList<DECODINGDATA> &bindings);
    int screenCount() const { return m_screenCount; }
    void clearScreens();
    void stopSelectedWindow();
    void onDecoderDeleted(int deviceId);
    void updateSelectRect(int screen);

    // For the page's owners and tests.
    SmallScreen *screen(int number) const { return m_screens.value(number - 1); }
    PoorCtrBar *ctrlBar() const { return m_bar; }
    int selectedScreen() const { return m_selected; }
    QRect selectRect() const { return m_selectRect; }
    const TVWALLDATA &currentWall() const { return m_currentWall; }

signals:
    void signalBack();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setUi();
    void onSplitNum(int num);

    int m_showMode = 0;
    QVector<SmallScreen *> m_screens;
    int m_screenCount = 1;
    TVWALLDATA m_currentWall;
    QGridLayout *m_grid = nullptr;
    QVBoxLayout *m_box = nullptr;
    PoorCtrBar *m_bar = nullptr;
    qint8 m_selected = 1;
    QRect m_selectRect;
};
