#pragma once
// What the visitor desk's tests share, whether they drive the desk alone or in
// the running client: the operator's hand on the release form, the visits as
// the desk's file holds them, and a face the simulated library recognises.

#include "visitor/AccessOperatorWidget.h"
#include "visitor/VisitorRecords.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <cstring>

// "Manual release" pressed, then the pass reason at that index of the form's
// box chosen and filled in by keyboard; the form is left open.
inline void fillReleaseForm(AccessOperatorWidget *panel, int reason, const QString &visitor = QString())
{
    QTest::mouseClick(panel->releaseButton(), Qt::LeftButton);
    AccessRegisterWidget *form = panel->registerForm();
    QVERIFY(form->isVisible());
    for (int step = 0; step < reason; ++step)
        QTest::keyClick(form->reasonBox(), Qt::Key_Down);
    QCOMPARE(form->reasonBox()->currentIndex(), reason);
    if (reason == AccessRegisterWidget::ForeignVisitor)
        QTest::keyClicks(form->visitorEdit(), visitor);
    else
        QTest::keyClicks(form->memoEdit(), QStringLiteral("known face"));
}

struct StoredVisit
{
    int personId = 0;
    QString name;
    int passReason = 0;
    QString memo = {};
};

// The visits as stored in that file of the desk, in the order they were
// written, read through a connection of their own.
inline QList<StoredVisit> visitsInFile(const QString &file)
{
    QList<StoredVisit> rows;
    const QString name = QStringLiteral("visit check");
    {
        QSqlDatabase store = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        store.setDatabaseName(file);
        if (store.open()) {
            QSqlQuery query(store);
            if (query.exec("select personId, name, passReason, visitReason from vistorInfoTable order by id")) {
                while (query.next())
                    rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(),
                                 query.value(3).toString()});
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// Gives the person the feature the simulated library extracts from the face of that seed.
inline void giveSimulatedFace(perinfo &person, int seed)
{
    // The library's mark of a synthetic face, then the seed it encodes.
    const uint32_t feature[2] = {0x46414345u, uint32_t(seed)};
    std::memcpy(person.characterCode, feature, sizeof feature);
}
