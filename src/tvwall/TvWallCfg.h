#pragma once
// The "TV Wall" page of the resource management window: the wall tiles, and
// the wall wizard while a wall is added or modified.

#include "tvwall/TvWallWizard.h"

#include <QPointer>
#include <QStackedWidget>

class tvwall;

class TvWallCfg : public QStackedWidget
{
    Q_OBJECT
public:
    explicit TvWallCfg(QWidget *parent = nullptr);
    ~TvWallCfg() override;

    tvwall *tilesPage() const { return m_tiles; }
    TvWallWizard *wizard() const { return m_wizard; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openWizard();
    void onWizardCancel();
    void onWizardFinish();
    void closeWizard();

    tvwall *m_tiles = nullptr;
    QPointer<TvWallWizard> m_wizard;
};

// Makes the page for the resource management window's "TV Wall" tab.
QWidget *makeTvWallConfigPage(QWidget *parent);
