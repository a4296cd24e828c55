// The language list of "language.ini" and the translators of the chosen entry,
// loaded from the data folder's "language/".

#include "shell_fixture.h"

#include "TestDataFolder.h"
#include "db/ConfigFile.h"
#include "core/GlobalDataCenter.h"
#include "shell/LanguageManage.h"
#include "widgets/TextByteLimit.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Replaces the whole file. The QFile closes when the function returns, so the bytes are on disk
// before a manager reads them.
void writeText(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Without the environment variable the path is just "/language/", and the tests that copy from it
// fail at their QFile::copy check.
QString shippedLanguageFolder()
{
    return qEnvironmentVariable("TALVEX_SHIPPED_DATA") + QStringLiteral("/language/");
}

} // namespace

class TestLanguageManage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parseEntries_data();
    void parseEntries();
    void splitEntry_data();
    void splitEntry();
    void comboShowsNamesWithIndexes();
    void chosenEntryInstallsItsTranslators();
    void entryWithoutFilesInstallsOnlyTheEnglishPlurals();
    void indexWithoutEntryIsReported();
    void missingFileIsReported();
    void shippedListOffersEnglishAndChinese();
    void englishCountsReadRight();
    void fullBoxCountsReadRight_data();
    void fullBoxCountsReadRight();

private:
    // Lasts for the whole run, under the folders of the single tests, so that the setup in
    // initTestCase() already has a data folder.
    std::unique_ptr<TestDataFolder> m_suiteFolder;
    // Made anew for each test function and data row, so no "language.ini", configuration or
    // translation file is carried over to the next.
    std::unique_ptr<TestDataFolder> m_folder;
};

// The suite folder comes first, since the shell setup and the theme are made while it is in place.
// The theme is created here, before any folder of a single test exists.
void TestLanguageManage::initTestCase()
{
    m_suiteFolder = std::make_unique<TestDataFolder>();
    prepareShellTests();
    Theme::instance();
}

void TestLanguageManage::init()
{
    m_folder = std::make_unique<TestDataFolder>();
}

// The shared objects go before the folder they worked in. Releasing the language manager also
// takes its translators out of the application, so the next test starts with untranslated texts.
void TestLanguageManage::cleanup()
{
    LanguageManage::release();
    GlobalDataCenter::release();
    m_folder.reset();
}

// A line is a comment only when "#" is its very first character; every other line is an entry, and
// its position among the entries is its index.
void TestLanguageManage::parseEntries_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("entries");
    // The line end after the last entry does not open another, empty entry: three lines with one
    // comment give two entries.
    QTest::newRow("comment, English, Chinese")
        << QByteArray("#languages\nEnglish\nChinese-a.qm-b.qm\n")
        << QStringList{"English", "Chinese-a.qm-b.qm"};
    QTest::newRow("no line end at the end") << QByteArray("English\nChinese-a.qm") << QStringList{"English",
                                                                                              "Chinese-a.qm"};
    // The carriage return is dropped; kept, it would become part of the last file name of the
    // entry.
    QTest::newRow("windows line ends") << QByteArray("English\r\n#x\r\nChinese-a.qm\r\n")
                                       << QStringList{"English", "Chinese-a.qm"};
    // An empty line keeps its place, so "Chinese" has index 2 here, not 1.
    QTest::newRow("empty line is an entry") << QByteArray("English\n\nChinese") << QStringList{"English", "",
                                                                                            "Chinese"};
    QTest::newRow("blank before # is an entry") << QByteArray(" #x\nEnglish") << QStringList{" #x", "English"};
    QTest::newRow("UTF-8 name") << QByteArray("中文-talvex_zh_CN.qm") << QStringList{QStringLiteral(
                                       "中文-talvex_zh_CN.qm")};
    // No content gives an empty list, not a list with one empty entry.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestLanguageManage::parseEntries()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, entries);
    QCOMPARE(LanguageManage::parseLanguageList(QString::fromUtf8(content)), entries);

    // The same through the file.
    writeText(QStringLiteral("language.ini"), content);
    // The constructor itself reads "language.ini", so the file has to be written before this line.
    LanguageManage manager;
    QCOMPARE(manager.languageList(), entries);
}

// An entry is cut at each dash: the first part is the name shown, the others are translation
// files. Neither a name nor a file name can therefore contain a dash; the shipped files use
// underscores.
void TestLanguageManage::splitEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("name only") << "English" << "English" << QStringList{};
    QTest::newRow("two files") << "Chinese-a.qm-b.qm" << "Chinese" << QStringList{"a.qm", "b.qm"};
    // Empty parts are kept, so a trailing dash gives one empty file name, not an empty list.
    QTest::newRow("trailing dash") << "Name-" << "Name" << QStringList{""};
    QTest::newRow("empty middle part") << "Name--b.qm" << "Name" << QStringList{"", "b.qm"};
    QTest::newRow("empty entry") << "" << "" << QStringList{};
}

void TestLanguageManage::splitEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QCOMPARE(LanguageManage::displayName(entry), name);
    QCOMPARE(LanguageManage::translationFiles(entry), files);
}

// The item data carries the index of the entry, the same number that "system/syslang" stores and
// loadLanguage() takes. The comment line is not counted, so English has index 0.
void TestLanguageManage::comboShowsNamesWithIndexes()
{
    writeText(QStringLiteral("language.ini"), "#list\nEnglish\nChinese-a.qm-b.qm\n");
    LanguageManage manager;
    QComboBox box;
    manager.fillLanguageCombo(&box);
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), QStringLiteral("English"));
    QCOMPARE(box.itemData(0).toInt(), 0);
    QCOMPARE(box.itemText(1), QStringLiteral("Chinese"));
    QCOMPARE(box.itemData(1).toInt(), 1);
    // A null box has to be accepted; the test passes when the call returns.
    manager.fillLanguageCombo(nullptr);
}

// Follows one choice from the stored index to the text on screen and back. It uses the shared
// instance, because the end of the test is about release().
void TestLanguageManage::chosenEntryInstallsItsTranslators()
{
    // The real Chinese translation of the client, from the data folder's "language".
    QDir().mkpath(QStringLiteral("language"));
    // QFile::copy() makes no folders, so "language" has to exist before the copy.
    QVERIFY(QFile::copy(shippedLanguageFolder() + QStringLiteral("talvex_zh_CN.qm"),
                        QStringLiteral("language/talvex_zh_CN.qm")));
    // The second file does not exist. It still counts among the three translators below, and the
    // first file works in spite of it.
    writeText(QStringLiteral("language.ini"), "English\nChinese-talvex_zh_CN.qm-missing.qm\n");
    // loadLanguage() without an argument takes its index from this setting; 1 is the Chinese
    // entry.
    QVERIFY(ConfigFile().write(QStringLiteral("system/syslang"), 1));

    // Shows that no translator from an earlier test is still installed; otherwise the comparison
    // after loading would mean little.
    const QString before = QCoreApplication::translate("LoginWindow", "Keep Password");
    QCOMPARE(before, QStringLiteral("Keep Password"));
    LanguageManage *manager = LanguageManage::instance();
    manager->loadLanguage();
    // The English plural forms under the language's two files.
    QCOMPARE(manager->findChildren<QTranslator *>().size(), 3);
    // Qt asks the translator installed last first and goes on to the earlier ones when it has no
    // text, so the language's own files win over the English plural forms.
    QCOMPARE(QCoreApplication::translate("LoginWindow", "Keep Password"), QStringLiteral("记住密码"));

    // Releasing the manager removes its translators again.
    LanguageManage::release();
    QCOMPARE(QCoreApplication::translate("LoginWindow", "Keep Password"), QStringLiteral("Keep Password"));
}

void TestLanguageManage::entryWithoutFilesInstallsOnlyTheEnglishPlurals()
{
    writeText(QStringLiteral("language.ini"), "English\nName-\n");
    // Stands before the manager, so that a box opened by its constructor would be caught as well.
    MessageBoxCatcher boxes;
    LanguageManage manager;
    QVERIFY(manager.loadLanguage(0));
    // The entry "Name-" has one empty file name. It is passed over: the load succeeds, with no box
    // and no translator for it.
    QVERIFY(manager.loadLanguage(1));
    // Only the English plural forms, once a load.
    QCOMPARE(manager.findChildren<QTranslator *>().size(), 2);
    QVERIFY(boxes.titles.isEmpty());
}

// English reads a text with a count in its singular and plural forms, from
// the file the manager installs under every language.
void TestLanguageManage::englishCountsReadRight()
{
    QDir().mkpath(QStringLiteral("language"));
    QVERIFY(QFile::copy(shippedLanguageFolder() + LanguageManage::englishPluralsFile(),
                        QStringLiteral("language/") + LanguageManage::englishPluralsFile()));
    writeText(QStringLiteral("language.ini"), "English\n");
    LanguageManage manager;
    QVERIFY(manager.loadLanguage(0));
    const QList<QTranslator *> installed = manager.findChildren<QTranslator *>();
    QCOMPARE(installed.size(), 1);
    // A translator object is there even when its file could not be loaded, so only its content
    // proves that the plural file was read.
    QVERIFY(!installed.first()->isEmpty());
    const char *text = "%n downloads are waiting to start. They will be removed from the download list.";
    // Asked directly, the translator picks the form for the count but leaves "%n" in place;
    // QCoreApplication::translate() below also puts in the number.
    QCOMPARE(installed.first()->translate("DownloadActivity", text, nullptr, 1),
             QStringLiteral("%n download is waiting to start. It will be removed from the download list."));
    QCOMPARE(QCoreApplication::translate("DownloadActivity", text, nullptr, 1),
             QStringLiteral("1 download is waiting to start. It will be removed from the download list."));
    // The count 3 picks the plural form, which differs from the singular in more than the noun:
    // "They" instead of "It".
    QCOMPARE(QCoreApplication::translate("DownloadActivity", text, nullptr, 3),
             QStringLiteral("3 downloads are waiting to start. They will be removed from the download list."));
}

// The note gives maxBytes as the number of letters and a third of it, rounded down, as the number
// of Chinese characters: 63 bytes give 63 and 21.
void TestLanguageManage::fullBoxCountsReadRight_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("note");
    // Three letters but one character: both forms meet in one note, so a single count for the
    // whole sentence could not be right.
    QTest::newRow("English, one Chinese character") << 0 << 3
        << "This box is full: it holds at most 3 letters, or 1 Chinese character.";
    // 1 / 3 is 0, and English uses the plural form for zero.
    QTest::newRow("English, one letter") << 0 << 1 << "This box is full: it holds at most 1 letter, or 0 Chinese characters.";
    QTest::newRow("English, many") << 0 << 63 << "This box is full: it holds at most 63 letters, or 21 Chinese characters.";
    QTest::newRow("Chinese, one Chinese character") << 1 << 3 << "此框已满：最多容纳 3 个字母，或 1 个汉字。";
}

// The note of a full box counts letters and Chinese characters each in its own plural form.
void TestLanguageManage::fullBoxCountsReadRight()
{
    QFETCH(int, language);
    QFETCH(int, maxBytes);
    QFETCH(QString, note);
    QDir().mkpath(QStringLiteral("language"));
    // Both files are copied in every row, so that the rows differ only in the language they load.
    for (const QString &file : {LanguageManage::englishPluralsFile(), QStringLiteral("talvex_zh_CN.qm")})
        QVERIFY(QFile::copy(shippedLanguageFolder() + file, QStringLiteral("language/") + file));
    writeText(QStringLiteral("language.ini"), "English\nChinese-talvex_zh_CN.qm\n");
    LanguageManage manager;
    QVERIFY(manager.loadLanguage(language));
    // The note is put together in the language installed at the time of the call, so loading has
    // to come first.
    QCOMPARE(TextByteLimit::fullNote(maxBytes), note);
}

// Two entries have the indexes 0 and 1, so 2 is the first one past the end and -1 lies just before
// the start. Each of them opens one box.
void TestLanguageManage::indexWithoutEntryIsReported()
{
    writeText(QStringLiteral("language.ini"), "English\nChinese-a.qm\n");
    QVERIFY(ConfigFile().write(QStringLiteral("system/syslang"), 2));
    MessageBoxCatcher boxes;
    LanguageManage manager;
    manager.loadLanguage();
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("error")});
    QVERIFY(!manager.loadLanguage(-1));
    QCOMPARE(boxes.titles.size(), 2);
    // A refused index installs nothing at all, not even the English plural forms.
    QVERIFY(manager.findChildren<QTranslator *>().isEmpty());
}

// The folder of this test has no "language.ini". The constructor reports that with one box, and
// loading adds a second, since the empty list has no entry for any index.
void TestLanguageManage::missingFileIsReported()
{
    MessageBoxCatcher boxes;
    LanguageManage manager;
    QCOMPARE(boxes.titles, QStringList{QStringLiteral("error")});
    QVERIFY(manager.languageList().isEmpty());
    manager.loadLanguage();
    QCOMPARE(boxes.titles.size(), 2);
}

// Checks the list as it is shipped. A language added to it changes the size expected here, and one
// put before Chinese would also move its index.
void TestLanguageManage::shippedListOffersEnglishAndChinese()
{
    QVERIFY(QFile::copy(qEnvironmentVariable("TALVEX_SHIPPED_DATA") + QStringLiteral("/language.ini"),
                        QStringLiteral("language.ini")));
    LanguageManage manager;
    QCOMPARE(manager.languageList().size(), 2);
    QCOMPARE(LanguageManage::displayName(manager.languageList().at(0)), QStringLiteral("English"));
    // The English entry names no files, because the texts in the code are English already.
    QVERIFY(LanguageManage::translationFiles(manager.languageList().at(0)).isEmpty());
    // Index 1 is Chinese: the splash screen shows its Chinese picture for "system/syslang" 1.
    const QStringList chinese = LanguageManage::translationFiles(manager.languageList().at(1));
    // The inner parentheses keep the macro from taking the comma in the list as the start of
    // another argument. The order of the files is compared too.
    QCOMPARE(chinese, (QStringList{"talvex_zh_CN.qm", "qtbase_zh_CN.qm"}));
    for (const QString &file : chinese)
        QVERIFY2(QFile::exists(shippedLanguageFolder() + file), qPrintable(file));
}

QTEST_MAIN(TestLanguageManage)
#include "tst_language_manage.moc"
