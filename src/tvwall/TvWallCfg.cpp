/*
 * Switches between the page of wall tiles and a wizard that exists only while a wall is being
 * added or modified. The tiles ask for the wizard, and its cancel or finish signal leads back to
 * them through closeWizard().
 */
#include "tvwall/TvWallCfg.h"

#include "tvwall/TvWallMessage.h"
#include "tvwall/TvWallWizard.h"
#include "tvwall/tvwall.h"

#include <QPainter>

TvWallCfg::TvWallCfg(QWidget *parent) : QStackedWidget(parent)
{
    m_tiles = new tvwall(this);
    addWidget(m_tiles);
    setCurrentWidget(m_tiles);
    connect(m_tiles, &tvwall::signaladdtv, this, &TvWallCfg::openWizard);
}

TvWallCfg::~TvWallCfg()
{
    delete m_wizard;
}

void TvWallCfg::openWizard()
{
    // A second request while a wizard is open must not replace it and lose its input.
    if (m_wizard)
        return;
    m_wizard = new TvWallWizard(nullptr);
    addWidget(m_wizard);
    setCurrentWidget(m_wizard);
    connect(m_wizard, &TvWallWizard::signalCancel, this, &TvWallCfg::onWizardCancel);
    connect(m_wizard, &TvWallWizard::signalFinish, this, &TvWallCfg::onWizardFinish);
}

void TvWallCfg::onWizardCancel()
{
    if (!m_wizard)
        return;
    // Only an explicit Yes ends the wizard: a dismissed box keeps what was entered.
    if (!TvWallMessage::askYes(this, tr("Information"), tr("Are you sure to cancel?")))
        return;
    closeWizard();
}

void TvWallCfg::onWizardFinish()
{
    if (!m_wizard)
        return;
    // Refreshed while still hidden, so the tiles already show the saved wall when they return.
    m_tiles->refresh();
    closeWizard();
}

void TvWallCfg::closeWizard()
{
    setCurrentWidget(m_tiles);
    TvWallWizard *wizard = m_wizard;
    // Cleared now, not when the deferred deletion runs, so openWizard() can make a new wizard
    // straight away.
    m_wizard = nullptr;
    removeWidget(wizard);
    wizard->hide();
    wizard->disconnect(this);
    // Its own signal is still being handled.
    wizard->deleteLater();
}

void TvWallCfg::paintEvent(QPaintEvent *event)
{
    QStackedWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

QWidget *makeTvWallConfigPage(QWidget *parent)
{
    return new TvWallCfg(parent);
}
