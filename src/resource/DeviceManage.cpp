/*
 * Shows one of two device pages beside a left bar. Both pages are built once from the same class
 * and told apart by the device type they are given. A click in the bar reaches showEncoder or
 * showDecoder, which swap the pages in the right column and leave their contents alone.
 */
#include "resource/DeviceManage.h"

#include "core/CCommon.h"
#include "resource/DeviceDeletion.h"
#include "resource/DeviceManageLeftWidget.h"
#include "resource/Encoder.h"
#include "resource/FirstLoginCompletion.h"
#include "resource/OnlineDeviceTable.h"
#include "resource/OnlineDeviceWidget.h"
#include "resource/ResourceLogging.h"
#include "widgets/SwitchCtrlBar.h"
#include "widgets/YHeaderView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DeviceManage::DeviceManage(QWidget *parent) : QWidget(parent)
{
    resize(800, 600);
    setStyleSheet(QStringLiteral("background-color:white"));
    // Before the tables: a first login is completed before they show it.
    m_completion = new FirstLoginCompletion(this);
    // A device's id now answered by another device while the door of the
    // earlier one was owed its off: nothing reaches that door any more.
    connect(CCommon::Instance(), &CCommon::signalOutputsLeftOn, this,
            [this](const QString &deviceName) { DeviceDeletion::warnOfDoorsLeftOn(this, {deviceName}); });
    m_leftBar = new DeviceManageLeftWidget(this);
    m_leftBar->setFixedWidth(130);
    m_decoderPage = new Encoder(this);
    // The type is set before the first refresh, so that the table is filled for the right kind of
    // device.
    m_decoderPage->setDeviceType(2);
    m_decoderPage->refreshDeviceTable();
    m_encoderPage = new Encoder(this);
    m_encoderPage->setDeviceType(1);
    m_encoderPage->refreshDeviceTable();
    m_encoderPage->hide();

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(5, 5, 5, 5);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(m_leftBar);
    m_rightColumn = new QVBoxLayout;
    // The decoder page only holds the place until showEncoder below swaps it out; the encoder page
    // comes up first, in line with the button the left bar highlights at the start.
    m_rightColumn->addWidget(m_decoderPage);
    main->addLayout(leftColumn);
    main->addLayout(m_rightColumn, 1);
    showEncoder();

    connect(m_leftBar, &DeviceManageLeftWidget::decoderClicked, this, &DeviceManage::showDecoder);
    connect(m_leftBar, &DeviceManageLeftWidget::encoderClicked, this, &DeviceManage::showEncoder);
    connect(m_decoderPage, &Encoder::deviceTableChanged, this, &DeviceManage::deviceTableChanged, Qt::QueuedConnection);
}

// removeWidget neither hides nor deletes a page, so visibility is switched as well. The left bar's
// highlight is not touched: it moves in the bar's own slots, whose signals lead here.
void DeviceManage::showEncoder()
{
    qCDebug(lcResource) << Q_FUNC_INFO;
    m_rightColumn->removeWidget(m_decoderPage);
    m_rightColumn->addWidget(m_encoderPage);
    m_encoderPage->show();
    m_decoderPage->hide();
}

void DeviceManage::showDecoder()
{
    m_rightColumn->removeWidget(m_encoderPage);
    m_rightColumn->addWidget(m_decoderPage);
    m_decoderPage->show();
    m_encoderPage->hide();
}

void DeviceManage::resetPages()
{
    for (Encoder *page : {m_decoderPage, m_encoderPage}) {
        // The slot only changes the visibility of the search part, so the bar's own status is set
        // separately.
        page->switchCtrlSlot(false);
        page->switchBar()->setSwitchStatus(true);
    }
}

void DeviceManage::setHasManageSelectAll(bool flag)
{
    OnlineDeviceTable *table = m_encoderPage->onlineDevices()->table();
    // The header box and the rows are set one after the other, both from flag, so that they agree.
    table->checkHeader()->setCheckState(flag ? Qt::Checked : Qt::Unchecked, 0);
    table->selectAllItem(0, flag);
}

void DeviceManage::startSearchDevice()
{
    m_encoderPage->onlineDevices()->refreshSlot();
}
