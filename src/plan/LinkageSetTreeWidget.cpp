/*
 * Puts a search field above a checkable channel tree and passes the tree's selection on as
 * signalSelectChannels. Typing hides items without changing their check state.
 */
#include "plan/LinkageSetTreeWidget.h"

#include "plan/PlanTreeChecks.h"
#include "widgets/GroupPosTree.h"

#include <QLineEdit>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

LinkageSetTreeWidget::LinkageSetTreeWidget(QWidget *parent)
    : QWidget(parent), m_search(new QLineEdit(this)), m_tree(new GroupPosTree(this))
{
    m_search->setFixedHeight(25);
    m_search->setPlaceholderText(tr("Search"));
    m_tree->setEmitSelection(true);
    m_tree->initTree(true, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->addWidget(m_search);
    layout->addWidget(m_tree);
    connect(m_tree, &GroupPosTree::signalItemWasSelect, this, &LinkageSetTreeWidget::signalSelectChannels);
    // The search narrows the tree to the channels whose name holds the text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Only items without children are tested, so groups stay visible even when nothing in them
        // matches. With the text "door", "Front Door" stays and "Gate 1" is hidden; an empty text
        // shows everything again.
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            (*it)->setHidden(!text.isEmpty() && (*it)->childCount() == 0
                             && !(*it)->text(0).contains(text, Qt::CaseInsensitive));
    });
}

void LinkageSetTreeWidget::uncheckChannel(int channelId)
{
    PlanTreeChecks::uncheckChannel(m_tree, channelId);
}
