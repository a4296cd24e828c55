// The save dialog of the exports, on the name of a file that is already there:
// only a Yes to its replace question gives the export that file; Enter on the
// question, like No, leaves the file as it was and has nothing written.

#include "widgets_fixture.h"

#include "TestDataFolder.h"
#include "save_dialog_fixture.h"
#include "widgets/ExportFileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

const QByteArray kOldContents("the report of last week");
const QByteArray kNewContents("the report of this week");

// As the exports do: the file is written only when the dialog names one.
QString exportThroughTheDialog()
{
    const QString target = ExportFileDialog::ask(nullptr, QStringLiteral("Save File"), QStringLiteral("./proposal"),
                                                 QStringLiteral("Save Excel Files (*.xlsx)"), QStringLiteral("xlsx"));
    if (!target.isEmpty()) {
        QFile file(target);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(kNewContents);
    }
    return target;
}

} // namespace

class TestExportFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepareWidgetTests(); }
    void replaceQuestionOnAnExistingFile_data();
    void replaceQuestionOnAnExistingFile();
};

void TestExportFileDialog::replaceQuestionOnAnExistingFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Enter") << "report" << SaveDialogHand::pressEnter() << false;
    QTest::newRow("Enter, typed with its suffix") << "report.xlsx" << SaveDialogHand::pressEnter() << false;
    QTest::newRow("No") << "report" << "No" << false;
    QTest::newRow("Yes") << "report" << "Yes" << true;
}

void TestExportFileDialog::replaceQuestionOnAnExistingFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    TestDataFolder folder;
    {
        QFile existing(QStringLiteral("report.xlsx"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(kOldContents);
    }
    const QMap<QString, QByteArray> before = currentFolderFiles();

    SaveDialogHand hand(typed, answer);
    const QString target = exportThroughTheDialog();
    QVERIFY(hand.dialogSeen);
    QCOMPARE(hand.boxTexts, QStringList{QStringLiteral("report.xlsx already exists. Do you want to replace it?")});
    if (replaced) {
        QCOMPARE(QFileInfo(target).canonicalFilePath(), QFileInfo(QStringLiteral("report.xlsx")).canonicalFilePath());
        QMap<QString, QByteArray> after = before;
        after[QStringLiteral("report.xlsx")] = kNewContents;
        QCOMPARE(currentFolderFiles(), after);
    } else {
        // The question answered, the dialog waits for another name; it is then closed.
        QVERIFY(hand.dialogLeftOpen);
        QCOMPARE(target, QString());
        QCOMPARE(currentFolderFiles(), before);
    }
}

QTEST_MAIN(TestExportFileDialog)
#include "tst_export_file_dialog.moc"
