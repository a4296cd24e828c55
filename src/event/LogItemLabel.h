#pragma once
// The order cell of a log table row: the row number, and the row's entry
// (held by the table's page, never by the label).

#include "db/NlogRecords.h"

#include <QLabel>

class LogItemLabel : public QLabel
{
    Q_OBJECT

public:
    LogItemLabel(const QString &text, QWidget *parent = nullptr);

    SysLogDBInfo *record() const { return m_record; }
    void setRecord(SysLogDBInfo *record) { m_record = record; }

private:
    SysLogDBInfo *m_record = nullptr;
};
