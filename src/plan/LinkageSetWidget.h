#pragma once
// Second step of the plan wizard: the channels the push window shows when the
// plan takes an alarm, each with whether it is also recorded.

#include <QWidget>

class GroupPosTree;
class LinkageSetTableWidget;
class LinkageSetTreeWidget;
class QPushButton;

class LinkageSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LinkageSetWidget(QWidget *parent = nullptr);

    GroupPosTree *tree() const;
    LinkageSetTreeWidget *treePart() const { return m_treePart; }
    LinkageSetTableWidget *tablePart() const { return m_table; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *previousButton() const { return m_previous; }

signals:
    void cancel();
    void preStep();
    void nextStep();

public slots:
    void cancelSlot();
    void preStepSlot();
    void nextStepSlot();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();

    LinkageSetTreeWidget *m_treePart = nullptr;
    LinkageSetTableWidget *m_table = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};
