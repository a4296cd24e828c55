// The lock screen opens only for the logged-in user's name and password, the
// password checked against its stored hash; a short click or a key opens the
// panel, and after a refusal the keyboard waits in the emptied password field.

#include "shell_fixture.h"

#include "EnterOnBoxes.h"
#include "TestDataFolder.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "records/SharedRecords.h"
#include "db/SqlNlogDatabase.h"
#include "shell/lockscreen.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using ShellWidgets::child;

// Each key goes where the lock's keyboard is: its focused field, else the lock.
void typeKeys(lockscreen *lock, const QString &text)
{
    for (const QChar c : text) {
        QApplication::setActiveWindow(lock);
        QTest::keyClicks(lock->focusWidget() ? lock->focusWidget() : lock, QString(c));
    }
}

void pressKey(lockscreen *lock, Qt::Key key)
{
    QApplication::setActiveWindow(lock);
    QTest::keyClick(lock->focusWidget() ? lock->focusWidget() : lock, key);
}

// The operator types the name, Tab, the password and Return.
void typeTry(lockscreen *lock, const QString &name, const QString &password)
{
    typeKeys(lock, name);
    pressKey(lock, Qt::Key_Tab);
    typeKeys(lock, password);
    pressKey(lock, Qt::Key_Return);
}

// A lock shown in the middle of the screen with the pointer resting on its picture.
QPointer<lockscreen> lockUnderThePointer()
{
    QPointer<lockscreen> lock = new lockscreen;
    lock->centreOn(QGuiApplication::primaryScreen()->availableGeometry());
    lock->show();
    if (!QTest::qWaitForWindowExposed(lock))
        return nullptr;
    QApplication::setActiveWindow(lock);
    // From beside the window onto it: the pointer enters it.
    QTest::mouseMove(lock, QPoint(-40, -40));
    QTest::mouseMove(lock, QPoint(10, 10));
    return lock;
}

} // namespace

class TestLockScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void unlocksOnlyWithTheRightPassword_data();
    void unlocksOnlyWithTheRightPassword();
    void closeRequestChecksTheFields();
    void keyboardAloneUnlocks_data();
    void keyboardAloneUnlocks();
    void typingAfterAFailedTryGoesToThePassword_data();
    void typingAfterAFailedTryGoesToThePassword();
    void shortClickOpensThePanel();
    void clickOrDrag_data();
    void clickOrDrag();
    void unlockButtonColourFollowsTheTheme();

private:
    std::unique_ptr<TestDataFolder> m_folder;
};

void TestLockScreen::initTestCase()
{
    m_folder = std::make_unique<TestDataFolder>();
    prepareShellTests();
    Theme::instance();
    UserDBInfo user;
    copyFixedText(user.name, "admin");
    copyFixedText(user.password, "s3cret");
    user.right = 3;
    QVERIFY(SqlNlogDatabase::instance()->addUser(user));
    UserDBInfo other;
    copyFixedText(other.name, "guest");
    copyFixedText(other.password, "guest");
    QVERIFY(SqlNlogDatabase::instance()->addUser(other));
    QVERIFY(CCommon::Instance()->setLoginUser(QStringLiteral("admin"), QString(), 3));
}

void TestLockScreen::cleanupTestCase()
{
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

void TestLockScreen::unlocksOnlyWithTheRightPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("right") << "admin" << "s3cret" << true;
    QTest::newRow("wrong password") << "admin" << "s3cret " << false;
    QTest::newRow("name in other case") << "Admin" << "s3cret" << false;
    QTest::newRow("another user's own password") << "guest" << "guest" << false;
    QTest::newRow("the stored hash as password") << "admin" << "" << false;
    QTest::newRow("empty") << "" << "" << false;
}

void TestLockScreen::unlocksOnlyWithTheRightPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, unlocks);
    MessageBoxCatcher boxes;
    QPointer<lockscreen> lock = new lockscreen;
    lock->show();
    QVERIFY(QTest::qWaitForWindowExposed(lock));
    QCOMPARE(QApplication::activeModalWidget(), lock.data());
    QTest::mouseClick(lock, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(lock->isExpanded());
    child<QLineEdit>(lock, "userEdit")->setText(name);
    if (QTest::currentDataTag() == QByteArray("the stored hash as password")) {
        // What the users table holds is not a password.
        UserDBInfo filter;
        copyFixedText(filter.name, "admin");
        UserDBInfo *rows = nullptr;
        int count = 0;
        SqlNlogDatabase::instance()->getUser(filter, &rows, count);
        QCOMPARE(count, 1);
        password = recordText(rows[0].password);
        SqlNlogDatabase::instance()->freeUserBuffer(rows, count);
    }
    child<QLineEdit>(lock, "passwordEdit")->setText(password);
    QTest::mouseClick(child<QPushButton>(lock, "unlockButton"), Qt::LeftButton);
    if (unlocks) {
        QTRY_VERIFY(lock.isNull());
        QVERIFY(boxes.titles.isEmpty());
        return;
    }
    QTRY_COMPARE(boxes.titles, QStringList{QStringLiteral("Tip Info")});
    QVERIFY(!lock.isNull());
    QVERIFY(lock->isVisible());
    // The name stays as typed; the keyboard waits in the emptied password
    // field (in the name field while there is no name).
    QCOMPARE(child<QLineEdit>(lock, "userEdit")->text(), name);
    QCOMPARE(child<QLineEdit>(lock, "passwordEdit")->text(), QString());
    QCOMPARE(lock->focusWidget(), child<QLineEdit>(lock, name.isEmpty() ? "userEdit" : "passwordEdit"));
    QVERIFY(!child<QLineEdit>(lock, "userEdit")->hasSelectedText());
    delete lock;
}

void TestLockScreen::closeRequestChecksTheFields()
{
    MessageBoxCatcher boxes;
    QPointer<lockscreen> lock = new lockscreen;
    lock->show();
    QVERIFY(QTest::qWaitForWindowExposed(lock));
    QVERIFY(!lock->isExpanded());
    // The system's close request runs the check, folded or not.
    lock->close();
    QTRY_COMPARE(boxes.titles.size(), 1);
    QVERIFY(!lock.isNull());
    QVERIFY(lock->isVisible());

    child<QLineEdit>(lock, "userEdit")->setText(QStringLiteral("admin"));
    child<QLineEdit>(lock, "passwordEdit")->setText(QStringLiteral("s3cret"));
    lock->close();
    QTRY_VERIFY(lock.isNull());
    QCOMPARE(boxes.titles.size(), 1);
}

void TestLockScreen::keyboardAloneUnlocks_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("refused, the box answered with Enter, typed again") << "refused";
    QTest::newRow("Return on the folded picture opens the panel") << "folded Return";
    QTest::newRow("typing on the folded picture opens the panel") << "folded typing";
    QTest::newRow("the pointer leaves while the password is typed") << "pointer leaves";
}

// The operator with the keyboard alone (the pointer rests where it was): every
// key lands in a field the operator sees, and the right name and password with
// Return unlock. The refusal's box opens over the panel, under the pointer.
void TestLockScreen::keyboardAloneUnlocks()
{
    QFETCH(QString, road);
    EnterOnBoxes boxes;
    QPointer<lockscreen> lock = lockUnderThePointer();
    QVERIFY(lock);
    // A row that fails leaves no window under the pointer of the next.
    const auto leftOver = qScopeGuard([&lock] { delete lock; });
    int refusals = 0;
    if (road == QLatin1String("folded Return")) {
        pressKey(lock, Qt::Key_Return);
        QVERIFY(lock->isExpanded());
        QCOMPARE(lock->focusWidget(), child<QLineEdit>(lock, "userEdit"));
        QVERIFY(boxes.texts.isEmpty());
    } else if (road == QLatin1String("folded typing")) {
        // The first character opens the panel and is the name's first.
        typeKeys(lock, QStringLiteral("a"));
        QVERIFY(lock->isExpanded());
        QCOMPARE(child<QLineEdit>(lock, "userEdit")->text(), QStringLiteral("a"));
        typeTry(lock, QStringLiteral("dmin"), QStringLiteral("s3cret"));
        QTRY_VERIFY(lock.isNull());
        QVERIFY(boxes.texts.isEmpty());
        return;
    } else {
        QTest::mouseClick(lock, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(lock->isExpanded());
    }
    if (road == QLatin1String("pointer leaves")) {
        typeKeys(lock, QStringLiteral("admin"));
        pressKey(lock, Qt::Key_Tab);
        typeKeys(lock, QStringLiteral("s3c"));
        QTest::mouseMove(lock, QPoint(-40, -40));
        QVERIFY(!lock->isExpanded());
        // The rest of the password goes on where it was typed.
        typeKeys(lock, QStringLiteral("ret"));
        QVERIFY(lock->isExpanded());
        pressKey(lock, Qt::Key_Return);
        QTRY_VERIFY(lock.isNull());
        QVERIFY(boxes.texts.isEmpty());
        return;
    }
    if (road == QLatin1String("refused")) {
        typeTry(lock, QStringLiteral("admin"), QStringLiteral("wrong"));
        QTRY_COMPARE(boxes.texts.size(), 1);
        refusals = 1;
        QVERIFY(!lock.isNull());
        QVERIFY(lock->isExpanded());
        // The name stays; the password alone is typed again.
        QCOMPARE(lock->focusWidget(), child<QLineEdit>(lock, "passwordEdit"));
        typeKeys(lock, QStringLiteral("s3cret"));
        pressKey(lock, Qt::Key_Return);
    } else {
        typeTry(lock, QStringLiteral("admin"), QStringLiteral("s3cret"));
    }
    QTRY_VERIFY2(lock.isNull(), qPrintable(lock ? child<QLineEdit>(lock, "userEdit")->text() : QString()));
    QCOMPARE(boxes.texts.size(), refusals);
}

void TestLockScreen::typingAfterAFailedTryGoesToThePassword_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("panel stays open") << "open";
    QTest::newRow("pointer leaves, panel opened again") << "reopened";
    QTest::newRow("closed while folded, then the panel opened") << "collapsed";
}

// The operator types the name, the password and Enter; after a refusal the
// kept name needs no typing again: the right password and Enter unlock. A try
// without a name starts again at the name.
void TestLockScreen::typingAfterAFailedTryGoesToThePassword()
{
    QFETCH(QString, road);
    MessageBoxCatcher boxes;
    QPointer<lockscreen> lock = new lockscreen;
    lock->show();
    QVERIFY(QTest::qWaitForWindowExposed(lock));
    QApplication::setActiveWindow(lock);
    // Each key goes where the lock's keyboard is.
    const auto type = [&lock](const QString &name, const QString &password) {
        QApplication::setActiveWindow(lock);
        QTest::keyClicks(lock->focusWidget(), name);
        QTest::keyClick(lock->focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(lock->focusWidget(), password);
        QTest::keyClick(lock->focusWidget(), Qt::Key_Return);
    };
    if (road == QLatin1String("collapsed")) {
        lock->close();
    } else {
        QTest::mouseClick(lock, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(lock->focusWidget(), child<QLineEdit>(lock, "userEdit"));
        type(QStringLiteral("admin"), QStringLiteral("wrong"));
    }
    QTRY_COMPARE(boxes.titles.size(), 1);
    QVERIFY(!lock.isNull());
    if (road != QLatin1String("open")) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(lock, &leave);
        QVERIFY(!lock->isExpanded());
        QTest::mouseClick(lock, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(lock->isExpanded());
    }
    if (road == QLatin1String("collapsed")) {
        QCOMPARE(lock->focusWidget(), child<QLineEdit>(lock, "userEdit"));
        type(QStringLiteral("admin"), QStringLiteral("s3cret"));
    } else {
        QCOMPARE(child<QLineEdit>(lock, "userEdit")->text(), QStringLiteral("admin"));
        QCOMPARE(lock->focusWidget(), child<QLineEdit>(lock, "passwordEdit"));
        QApplication::setActiveWindow(lock);
        QTest::keyClicks(lock->focusWidget(), QStringLiteral("s3cret"));
        QTest::keyClick(lock->focusWidget(), Qt::Key_Return);
    }
    QTRY_VERIFY2(lock.isNull(), qPrintable(lock ? child<QLineEdit>(lock, "userEdit")->text() : QString()));
    QCOMPARE(boxes.titles.size(), 1);
}

void TestLockScreen::shortClickOpensThePanel()
{
    QPointer<lockscreen> lock = new lockscreen;
    lock->show();
    QVERIFY(QTest::qWaitForWindowExposed(lock));
    const QSize collapsed = lock->size();
    QVERIFY(!collapsed.isEmpty());
    QVERIFY(!child<QLineEdit>(lock, "userEdit")->isVisible());

    QTest::mouseClick(lock, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(lock->isExpanded());
    QCOMPARE(lock->size(), lockscreen::expandedSize());
    QVERIFY(child<QLineEdit>(lock, "userEdit")->isVisible());
    QVERIFY(child<QPushButton>(lock, "unlockButton")->isVisible());
    child<QLineEdit>(lock, "userEdit")->setText(QStringLiteral("adm"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(lock, &leave);
    QVERIFY(!lock->isExpanded());
    QCOMPARE(lock->size(), collapsed);
    QVERIFY(!child<QLineEdit>(lock, "userEdit")->isVisible());
    QCOMPARE(child<QLineEdit>(lock, "userEdit")->text(), QStringLiteral("adm"));
    delete lock;
}

void TestLockScreen::clickOrDrag_data()
{
    QTest::addColumn<qint64>("pressedMs");
    QTest::addColumn<bool>("click");
    QTest::newRow("0 ms") << qint64(0) << true;
    QTest::newRow("200 ms") << qint64(200) << true;
    QTest::newRow("201 ms drags") << qint64(201) << false;
    QTest::newRow("2 s drags") << qint64(2000) << false;
}

void TestLockScreen::clickOrDrag()
{
    QFETCH(qint64, pressedMs);
    QFETCH(bool, click);
    QCOMPARE(lockscreen::isClick(pressedMs), click);
}

void TestLockScreen::unlockButtonColourFollowsTheTheme()
{
    lockscreen lock;
    const QColor colour = Theme::instance()->getColor();
    const QString expected = QStringLiteral("background-color:rgb(%1,%2,%3)")
                                 .arg(colour.red())
                                 .arg(colour.green())
                                 .arg(colour.blue());
    QVERIFY(child<QPushButton>(&lock, "unlockButton")->styleSheet().startsWith(expected));
}

QTEST_MAIN(TestLockScreen)
#include "tst_lock_screen.moc"
