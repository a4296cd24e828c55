#pragma once
// The "View Plan" page: every view plan as a tile in a scrolling flow, the
// latest first, and the tile that starts a new view plan always last.

#include <QList>
#include <QWidget>

#include <functional>

class FlowLayout;
class PlanViewIcon;
class QScrollArea;

class PlanViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlanViewWidget(QWidget *parent = nullptr);

    void loadTiles();
    void refreshTile(int planviewId);
    PlanViewIcon *newTile() const { return m_newTile; }
    PlanViewIcon *tileOf(int planviewId) const;
    // The tiles in the order the flow shows them, the new tile last.
    QList<PlanViewIcon *> shownTiles() const;
    QWidget *flowWidget() const { return m_flow; }
    // Answers the delete question of every tile; a message box by default.
    void setQuestion(std::function<int(const QString &title, const QString &text)> ask);

signals:
    void addNewPlanView();
    void modifyPlanViewSignal(int planviewId);
    void delPlanViewSignal(int planviewId);

public slots:
    void clickedSlot() { emit addNewPlanView(); }
    void delPlanViewSlot(int planviewId);
    void modifyPlanViewSlot(int planviewId) { emit modifyPlanViewSignal(planviewId); }
    void addPlanViewSuccessSlot(int planviewId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PlanViewIcon *makeTile(int planviewId, const QString &name, int wndNum);
    // Latest tile first, the new tile last.
    void relayout();
    void resizeFlow();

    QList<PlanViewIcon *> m_tiles;
    PlanViewIcon *m_newTile;
    QScrollArea *m_scroll;
    QWidget *m_flow;
    FlowLayout *m_flowLayout;
    std::function<int(const QString &, const QString &)> m_ask;
};
