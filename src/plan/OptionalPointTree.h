#pragma once
// "Optional": the checkable channel tree of the wizard's first step.

#include <QList>
#include <QString>
#include <QWidget>

class GroupPosTree;

class OptionalPointTree : public QWidget
{
    Q_OBJECT
public:
    explicit OptionalPointTree(QWidget *parent = nullptr);

    GroupPosTree *tree() const { return m_tree; }

signals:
    void signalSelectChannels(QList<QString> data);

public slots:
    void cancelAllSelect();
    void cancelChannelSelect(int channelId);

private:
    GroupPosTree *m_tree = nullptr;
};
