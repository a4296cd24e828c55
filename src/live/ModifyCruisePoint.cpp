/*
 * Edits the dwell time of one stored tour step. setPresetPointBind names the step and fills the
 * fields, saveSlot reads the stored row, puts the new time in and writes it back, and saveData
 * tells the owner. The step id kept in between decides whether a save is possible: 0 means that no
 * step is chosen.
 */
#include "live/ModifyCruisePoint.h"

#include "live/PtzLook.h"
#include "live/PtzMessage.h"
#include "widgets/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QHBoxLayout *centredRow(QWidget *first, QWidget *second)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch();
    return row;
}

} // namespace

ModifyCruisePoint::ModifyCruisePoint(QWidget *parent) : QWidget(parent), m_font(PtzLook::panelFont())
{
    setFixedSize(180, 140);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // A window of its own with no parent: nobody else places it.
    WindowPlacement::centreOnFirstShow(this);

    m_timeSpinBox = new QSpinBox(this);
    m_timeSpinBox->setFixedSize(90, 23);
    m_timeSpinBox->setRange(5, 99);
    m_timeSpinBox->setStyleSheet(PtzLook::fieldSheet());
    auto makeLabel = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedSize(60, 23);
        label->setFont(m_font);
        return label;
    };
    QLabel *nameLabel = makeLabel(tr("Name: "));
    QLabel *timeLabel = makeLabel(tr("Time: "));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setFixedSize(90, 23);
    // The name is there to identify the step; with the field disabled the operator can change just
    // the time.
    m_nameEdit->setEnabled(false);
    m_nameEdit->setStyleSheet(PtzLook::fieldSheet());
    m_nameEdit->setFont(m_font);
    m_saveButton = new QPushButton(tr("Save"), this);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    for (QPushButton *button : {m_saveButton, m_cancelButton}) {
        button->setFixedSize(75, 23);
        button->setStyleSheet(PtzLook::buttonSheet());
        button->setFont(m_font);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->addLayout(centredRow(nameLabel, m_nameEdit));
    column->addLayout(centredRow(timeLabel, m_timeSpinBox));
    column->addLayout(centredRow(m_saveButton, m_cancelButton));

    connect(m_saveButton, &QPushButton::clicked, this, &ModifyCruisePoint::saveSlot);
    connect(m_cancelButton, &QPushButton::clicked, this, &ModifyCruisePoint::cancelSlot);
}

void ModifyCruisePoint::setPresetPointBind(int bindId, const QString &name, int time)
{
    m_curBindId = bindId;
    m_nameEdit->setText(name);
    // The spin box holds 5 to 99 and clamps what it is given, so a stored time of 3 is shown as 5
    // and would be saved as 5.
    m_timeSpinBox->setValue(time);
}

int ModifyCruisePoint::timeValue() const
{
    return m_timeSpinBox->value();
}

void ModifyCruisePoint::saveSlot()
{
    m_presetDatabase.connectSqlite();
    PRESETPOINTBIND step;
    // Preset to 0 so that a read which leaves the record untouched can be told from a hit. The
    // check below also rejects id 0, which would otherwise match that untouched record.
    step.presetPointId = 0;
    m_presetDatabase.getPresetPointBind(m_curBindId, &step);
    const bool found = step.presetPointId == m_curBindId && m_curBindId != 0;
    // Changes the record that was read, so its other fields go back as they were stored.
    step.name = m_nameEdit->text();
    step.myTime = m_timeSpinBox->value();
    // The write is skipped when the step was not found, and both cases end in the same message
    // with the dialog still open.
    const bool stored = found && m_presetDatabase.modifyPresetPointBind(m_curBindId, step);
    m_presetDatabase.disconnectSqlite();
    if (!stored) {
        PtzMessage::show(tr("Notice"), tr("The preset point could not be saved!"));
        return;
    }
    // Emitted while the id and the time are still set, so a directly connected receiver can read
    // bindId() and timeValue().
    emit saveData();
    hide();
}

void ModifyCruisePoint::cancelSlot()
{
    hide();
    // Forgets the step, so another save is refused until setPresetPointBind names one.
    m_curBindId = 0;
    m_nameEdit->clear();
    m_timeSpinBox->setValue(2);
}

void ModifyCruisePoint::spinValuedChangedSlot(const QString &text)
{
    if (text.toInt() <= 1)
        m_timeSpinBox->setValue(2);
}
