#pragma once
// Announces that persons left the person library (deleted one by one, with
// their organisation, or taken back after an enrolment failed). The logic
// library still matches their faces, under ids the next enrolment hands out
// again; the page that keeps the face library refills it from the store.

#include <QObject>

class PersonRemovals : public QObject
{
    Q_OBJECT
public:
    static PersonRemovals *instance();

signals:
    void personsRemoved();

private:
    PersonRemovals() = default;
};
