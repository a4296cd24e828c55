// The check-box table header: presses cycle the box, the table sets it back.

#include "widgets_fixture.h"

#include "widgets/YHeaderView.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

struct Table
{
    QStandardItemModel model{3, 4};
    QTableView view;
    YHeaderView *header = new YHeaderView(Qt::Horizontal);

    Table()
    {
        model.setHorizontalHeaderLabels({"", "IP", "Name", "Status"});
        view.setModel(&model);
        view.setHorizontalHeader(header);
        header->setSectionCheckable(0, true);
        view.resize(500, 200);
        view.show();
    }

    void press(int section)
    {
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) * 3 / 4,
                        header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

class TestHeaderView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void pressCycles();
    void setCheckState_data();
    void setCheckState();
    void otherSectionsKeepStandardBehaviour();
};

void TestHeaderView::pressCycles()
{
    Table table;
    QSignalSpy spy(table.header, &YHeaderView::signalCheckBoxStateChange);
    // anywhere in the section, not only on the picture
    table.press(0);
    table.press(0);
    table.press(0);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(spy.at(1).at(0).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(spy.at(2).at(0).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(spy.at(0).at(1).toInt(), 0);

    table.header->setCheckState(Qt::PartiallyChecked, 0);
    table.press(0);
    QCOMPARE(spy.last().at(0).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(table.header->checkState(0), int(Qt::Checked));
}

void TestHeaderView::setCheckState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("stored");

    QTest::newRow("checked on a fresh header") << 2 << 0 << 1 << 2;
    QTest::newRow("partial is shown without a signal") << 1 << 0 << 0 << 1;
    QTest::newRow("unchecked") << 0 << 0 << 1 << 0;
    QTest::newRow("section beyond the stored ones") << 2 << 3 << 0 << 0;
}

void TestHeaderView::setCheckState()
{
    QFETCH(int, state);
    QFETCH(int, section);
    QFETCH(int, emitted);
    QFETCH(int, stored);
    Table table;
    QSignalSpy spy(table.header, &YHeaderView::signalCheckBoxStateChange);
    table.header->setCheckState(state, section);
    QCOMPARE(spy.count(), emitted);
    QCOMPARE(table.header->checkState(section), stored);
}

void TestHeaderView::otherSectionsKeepStandardBehaviour()
{
    Table table;
    table.header->setSectionsClickable(true);
    QSignalSpy spy(table.header, &YHeaderView::signalCheckBoxStateChange);
    QSignalSpy pressed(table.header, &QHeaderView::sectionPressed);
    table.press(2);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 2);
}

QTEST_MAIN(TestHeaderView)
#include "tst_header_view.moc"
