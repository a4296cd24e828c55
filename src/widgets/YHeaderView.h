#pragma once
// A table header with a select-all check box in chosen sections. The keyboard
// reaches the box from anywhere in the table: Ctrl+A ticks every row, as a
// press that checks the box does, and Ctrl+Shift+A clears them.

#include <QHeaderView>
#include <QMap>
#include <QPointer>

class QShortcut;

class YHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit YHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~YHeaderView() override;

    void setSectionCheckable(int section, bool on);
    // Sets a section's state from the table (after the operator changed single rows).
    // A partial state is shown without a signal.
    void setCheckState(int state, int section);
    // The state that ticked rows of rows make: none unchecked, some partial, all
    // checked (more than rows changes nothing).
    void showTickedRows(int ticked, int rows, int section);
    int checkState(int section) const { return m_states.value(section, Qt::Unchecked); }
    // The section whose box the keys set: the first checkable one shown; -1 when none.
    int keyboardSection() const;

signals:
    void signalCheckBoxStateChange(Qt::CheckState state, int index);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;

private:
    // Stores the operator's choice and reports it, as every press does.
    void choose(int section, Qt::CheckState state);
    void chooseByKeyboard(Qt::CheckState state);
    bool hasCheckableSection() const;
    // The keys live on the table the header belongs to, and follow it.
    void updateKeyboardReach();
    QString keysHelp() const;

    QMap<int, bool> m_checkable;
    QMap<int, int> m_states;
    QPointer<QShortcut> m_tickAll;
    QPointer<QShortcut> m_clearAll;
};
