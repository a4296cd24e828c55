/*
 * Holds the three pages and moves between them when they ask for it. The owner needs to listen to
 * just two signals, for a cancelled and for a finished run.
 */
#pragma once
// The wizard's step strip beside the stack of its three step pages.

#include <QWidget>

class EnableRatingWidget;
class LinkageSetWidget;
class PlanEventNavigation;
class PlanEventSelectWidget;
class QStackedWidget;

class PlanNavigationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlanNavigationWidget(QWidget *parent = nullptr);

    PlanEventNavigation *strip() const { return m_strip; }
    PlanEventSelectWidget *sourcesPage() const { return m_sources; }
    LinkageSetWidget *linkagePage() const { return m_linkage; }
    EnableRatingWidget *ratingPage() const { return m_rating; }
    QStackedWidget *pages() const { return m_pages; }

signals:
    // Both signals are emitted after the strip and stack have returned to the first step.
    void cancelNavigation();
    void finishNavigation();

public slots:
    void cancelNavigationSlot();
    void turnEventSelectPageSlot();
    void turnLinkageSetPageSlot();
    void turnEnableRatingPageSlot();
    void finishNavigationSlot();

private:
    PlanEventNavigation *m_strip = nullptr;
    PlanEventSelectWidget *m_sources = nullptr;
    LinkageSetWidget *m_linkage = nullptr;
    EnableRatingWidget *m_rating = nullptr;
    // Index 0 is the sources page, 1 the linkage page and 2 the rating page.
    QStackedWidget *m_pages = nullptr;
};
