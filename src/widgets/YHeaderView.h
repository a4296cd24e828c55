#pragma once
// A table header with a select-all check box in chosen sections.

#include <QHeaderView>
#include <QMap>

class YHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit YHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    void setSectionCheckable(int section, bool on);
    // Sets a section's state from the table (after the operator changed single rows).
    // A partial state is shown without a signal.
    void setCheckState(int state, int section);
    // The state that ticked rows of rows make: none unchecked, some partial, all
    // checked (more than rows changes nothing).
    void showTickedRows(int ticked, int rows, int section);
    int checkState(int section) const { return m_states.value(section, Qt::Unchecked); }

signals:
    void signalCheckBoxStateChange(Qt::CheckState state, int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QMap<int, bool> m_checkable;
    QMap<int, int> m_states;
};
