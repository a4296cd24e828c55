#pragma once
// Sample content for the gallery: a group tree of a small site and a device table.

class GroupPosTree;
class QTableWidget;
class YHeaderView;

void fillSampleTree(GroupPosTree *tree);
YHeaderView *fillSampleTable(QTableWidget *table);
