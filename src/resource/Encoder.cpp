/*
 * Stacks the online search, the folding bar and the table of added devices, and wires them
 * together. A device added in the search part is passed to the managed part, whose table changes
 * go on as this page's own signal. The owner sets the device type, then asks for the first
 * refresh.
 */
#include "resource/Encoder.h"

#include "resource/HasManageDeviceWidget.h"
#include "resource/OnlineDeviceWidget.h"
#include "widgets/SwitchCtrlBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Encoder::Encoder(QWidget *parent) : QWidget(parent)
{
    m_online = new OnlineDeviceWidget(this);
    m_switchBar = new SwitchCtrlBar(this);
    m_switchBar->setObjectName(QStringLiteral("switchBar"));
    m_managed = new HasManageDeviceWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(10, 10, 10, 10);
    for (QWidget *part : {static_cast<QWidget *>(m_online), static_cast<QWidget *>(m_switchBar),
                          static_cast<QWidget *>(m_managed)}) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(part);
        // The bar keeps its natural height while the two parts share the rest equally; with the
        // search folded away, the managed part gets its space.
        layout->addLayout(row, part == m_switchBar ? 0 : 1);
    }
    connect(m_managed, &HasManageDeviceWidget::deviceTableChanged, this, &Encoder::deviceTableChanged,
            Qt::QueuedConnection);
    // Queued, so the managed part reacts only after the search part's handler has returned to the
    // event loop.
    connect(m_online, &OnlineDeviceWidget::addDeviceSignal, m_managed, &HasManageDeviceWidget::addDeviceSignal,
            Qt::QueuedConnection);
    connect(m_switchBar, &SwitchCtrlBar::clicked, this, &Encoder::switchCtrlSlot, Qt::QueuedConnection);
}

void Encoder::setDeviceType(int type)
{
    m_managed->setDeviceType(type);
    m_online->setDeviceType(type);
}

void Encoder::refreshDeviceTable()
{
    m_managed->refreshTable();
}

void Encoder::switchCtrlSlot(bool folded)
{
    m_online->setVisible(!folded);
}
