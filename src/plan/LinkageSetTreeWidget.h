#pragma once
// The search field and checkable channel tree of the wizard's second step.

#include <QList>
#include <QString>
#include <QWidget>

class GroupPosTree;
class QLineEdit;

class LinkageSetTreeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LinkageSetTreeWidget(QWidget *parent = nullptr);

    GroupPosTree *tree() const { return m_tree; }
    QLineEdit *searchField() const { return m_search; }
    void uncheckChannel(int channelId);

signals:
    void signalSelectChannels(QList<QString> data);

private:
    QLineEdit *m_search = nullptr;
    GroupPosTree *m_tree = nullptr;
};
