// The user dialog against a real logs store: what it refuses, what it
// stores of names, passwords and rights, and the logged-in user's own edit.

#include "admin_fixture.h"

#include "admin/MenuRights.h"
#include "admin/PermissionTree.h"
#include "admin/RoleAddWidget.h"
#include "admin/UserAddWidget.h"
#include "admin/OrgnizationTree.h"
#include "core/CCommon.h"
#include "db/PasswordHash.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "widgets/YMessageBox.h"

#include "QueuedCalls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace AdminFixture;

namespace {

// The dialog's notices are queued behind the keystroke or focus change that
// raised them: once the calls queued after the step have run and no message
// box is open any more, every notice of the step was answered.
bool noticesOfTheStepAnswered()
{
    // The order matters: a queued notice has not opened its box yet, so waiting for the box first
    // would succeed at once. Running the queued calls first lets the box appear, and qWaitFor then
    // processes events until no YMessageBox is the active modal widget. False means that one of
    // the two waits failed.
    return queuedCallsRan()
           && QTest::qWaitFor([] { return !qobject_cast<YMessageBox *>(QApplication::activeModalWidget()); });
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// _data function. So every case starts with one stored user, no recorded message texts and a new
// dialog, and no test depends on what another one stored.
class UserDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedInputs_data();
    void refusedInputs();
    void longNameIsStoredWhole();
    void storedPasswordIsNeverShown();
    void roleMaskDoesNotLiftOwnMask_data();
    void roleMaskDoesNotLiftOwnMask();
    void namesDifferingInCaseAreTwoUsers();
    void systemManagerKeepsUserManagement();
    void selfEditGreysNameAndAppliesAtOnce();
    void failedInsertKeepsDialogOpen();
    void passwordsTakeEveryCharacter_data();
    void passwordsTakeEveryCharacter();
    void nameRefusesOnlyTheKeystroke();
    void storedNameIsNotJudgedAgain();
    void channelRightsBoxStaysEmpty_data();
    void channelRightsBoxStaysEmpty();

private:
    // Runs the dialog on the record, types into it and presses Save; returns
    // the dialog's result and, in `stillOpen`, whether Save left it open.
    int saveWith(const UserDBInfo &record, const std::function<void()> &type, bool *stillOpen = nullptr);

    // The three objects are owned through raw pointers: init() allocates them and cleanup()
    // deletes them, also after a failed check, because a failing QVERIFY or QCOMPARE only returns
    // from the test function.
    AdminFolder *m_folder = nullptr;
    BoxAnswerer *m_boxes = nullptr;
    UserAddWidget *m_dialog = nullptr;
};

void UserDialogTest::init()
{
    // The role, the user and the login are set up before the dialog is constructed, so the dialog
    // never exists without them.
    m_folder = new AdminFolder;
    m_boxes = new BoxAnswerer;
    addRole(QStringLiteral("sysmanage"), MenuRights::FirstRunMask);
    // This is the only user at the start, which is why a refused save expects userCount() to stay
    // 1 and a successful one expects 2. Its id equals MenuRights::ProtectedId, as
    // systemManagerKeepsUserManagement() checks.
    addUser(QStringLiteral("admin"), QStringLiteral("first-secret"), 1, MenuRights::FirstRunMask);
    CCommon::Instance()->setLoginUser(QStringLiteral("admin"), QString(), MenuRights::FirstRunMask);
    m_dialog = new UserAddWidget;
}

void UserDialogTest::cleanup()
{
    // Teardown runs in the reverse order of init(): the dialog goes while the box answerer and the
    // folder still exist, and the folder goes last.
    delete m_dialog;
    delete m_boxes;
    delete m_folder;
}

// exec() blocks until the dialog closes, so the typing and the click on Save are passed to
// whileDialogOpen() as a second callable that acts on the open dialog. A result of -1 would mean
// that exec() never returned a value.
int UserDialogTest::saveWith(const UserDBInfo &record, const std::function<void()> &type, bool *stillOpen)
{
    m_dialog->setUserInfo(record);
    int result = -1;
    whileDialogOpen(
        m_dialog, [&] { result = m_dialog->exec(); },
        [&] {
            // The typing comes after setUserInfo(), so it overwrites only the fields it touches
            // and the others keep the values of the record.
            type();
            m_dialog->saveButton()->click();
            // Visibility has to be read before Cancel is pressed. A refused save ends as Rejected
            // only through that Cancel, so the result alone can't tell whether Save itself had
            // closed the dialog; stillOpen can.
            if (stillOpen)
                *stillOpen = m_dialog->isVisible();
            // Without this Cancel a refused save would leave exec() running and the test would
            // never get its result.
            if (m_dialog->isVisible())
                m_dialog->cancelButton()->click();
        });
    return result;
}

void UserDialogTest::refusedInputs_data()
{
    // Each row breaks one rule and keeps the other field acceptable, so the expected message names
    // the check that fired.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << QString() << "pw" << "Username can't be empty!";
    // Lengths count in UTF-8 bytes, not characters. 32 ASCII letters are 32 bytes and one too
    // many, since longNameIsStoredWhole() has 31 accepted; the next row has just 11 characters,
    // but at three bytes each they make 33.
    QTest::newRow("32 bytes of ascii") << QString(32, QLatin1Char('n')) << "pw" << "Username is too long!";
    QTest::newRow("33 bytes of chinese") << QString(11, QChar(0x7528)) << "pw" << "Username is too long!";
    // 64 bytes are already refused for a password. The next row reaches 66 bytes with 22
    // characters of three bytes each, so a check that counted characters would let it pass.
    QTest::newRow("64 bytes of password") << "newcomer" << QString(64, QLatin1Char('p')) << "Password is too long!";
    QTest::newRow("22 chinese in the password") << "newcomer" << QString(22, QChar(0x5bc6))
                                                 << "Password is too long!";
    QTest::newRow("new user without password") << "newcomer" << QString() << "Password can't be empty!";
    QTest::newRow("existing name") << "admin" << "pw" << "user exists already!";
}

void UserDialogTest::refusedInputs()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, message);
    bool stillOpen = false;
    const int result = saveWith(
        UserDBInfo(),
        [&] {
            m_dialog->nameEdit()->setText(name);
            m_dialog->passwordEdit()->setText(password);
        },
        &stillOpen);
    QVERIFY(stillOpen);
    QCOMPARE(result, int(QDialog::Rejected));
    // Comparing the whole list also proves that just one box appeared: a second notice for the
    // same input would fail here.
    QCOMPARE(m_boxes->texts, QStringList{message});
    QCOMPARE(userCount(), 1);
}

void UserDialogTest::longNameIsStoredWhole()
{
    // 31 bytes, the last character a three-byte one: stored whole, logs in.
    const QString name = QString(28, QLatin1Char('a')) + QChar(0x7528);
    const int result = saveWith(UserDBInfo(), [&] {
        m_dialog->nameEdit()->setText(name);
        m_dialog->passwordEdit()->setText(QStringLiteral("pw"));
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // A name cut at a byte limit would lose part of its last character and no longer compare equal
    // after decoding. The login check below then uses the same full name.
    QCOMPARE(QString::fromUtf8(user(name).name), name);
    QCOMPARE(SqlNlogDatabase::instance()->checkUserPassword(name, QStringLiteral("pw")),
             SqlNlogDatabase::PasswordCheck::Accepted);
}

void UserDialogTest::storedPasswordIsNeverShown()
{
    const int id = addUser(QStringLiteral("operator"), QStringLiteral("old-secret"), 0, 0x1);
    QVERIFY(id > 1);
    const UserDBInfo stored = user(QStringLiteral("operator"));
    QVERIFY(PasswordHash::isHash(QByteArray(stored.password)));

    m_dialog->setUserInfo(stored);
    // The field stays empty even though the record carries a hash, so an empty field on modify can
    // stand for "unchanged". For a new user the same empty field is refused, as the
    // refusedInputs() rows show.
    QCOMPARE(m_dialog->passwordEdit()->text(), QString());
    QCOMPARE(m_dialog->passwordEdit()->echoMode(), QLineEdit::Password);

    // Empty on modify: the stored password stays.
    QCOMPARE(saveWith(stored, [] {}), int(QDialog::Accepted));
    // The hash has to be identical byte for byte, which shows that the save did not hash anything
    // again. The old password logging in alone would not prove that.
    QCOMPARE(QByteArray(user(QStringLiteral("operator")).password), QByteArray(stored.password));
    QCOMPARE(SqlNlogDatabase::instance()->checkUserPassword(QStringLiteral("operator"), QStringLiteral("old-secret")),
             SqlNlogDatabase::PasswordCheck::Accepted);

    // A typed one replaces it, stored as a hash again.
    QCOMPARE(saveWith(stored, [this] { m_dialog->passwordEdit()->setText(QStringLiteral("new-secret")); }),
             int(QDialog::Accepted));
    const QByteArray now = user(QStringLiteral("operator")).password;
    QVERIFY(PasswordHash::isHash(now));
    QVERIFY(PasswordHash::verify(QStringLiteral("new-secret"), now));
    QVERIFY(!PasswordHash::verify(QStringLiteral("old-secret"), now));
}

void UserDialogTest::roleMaskDoesNotLiftOwnMask_data()
{
    QTest::addColumn<bool>("pickRole");
    QTest::addColumn<int>("stored");
    // The record's own mask shows over the role's when the dialog opens.
    QTest::newRow("role kept as read") << false << 0x1;
    // Picking the role copies its template, cut to the tree's rights.
    QTest::newRow("role picked again") << true << 0x1A57;
}

void UserDialogTest::roleMaskDoesNotLiftOwnMask()
{
    QFETCH(bool, pickRole);
    QFETCH(int, stored);
    const int roleId = addRole(QStringLiteral("everything"), 0xFFFF);
    addUser(QStringLiteral("viewer"), QStringLiteral("pw"), roleId, 0x1);
    const UserDBInfo record = user(QStringLiteral("viewer"));
    m_dialog->setUserInfo(record);
    // The role grants 0xFFFF and the user's own mask is 0x1. Reading 0x1 here shows that loading
    // the record selects the role in the combo box without copying its rights into the tree.
    QCOMPARE(m_dialog->menuTree()->menuRights(), 0x1);
    QCOMPARE(m_dialog->roleCombo()->currentData().toInt(), roleId);
    QCOMPARE(saveWith(record,
                      [&] {
                          if (pickRole) {
                              // Setting a combo box to the index it already has emits no change
                              // signal in Qt. Moving to entry 0 first makes the return to the role
                              // a real change, which turns 0xFFFF into the 0x1A57 that the tree
                              // can show.
                              m_dialog->roleCombo()->setCurrentIndex(0);
                              m_dialog->roleCombo()->setCurrentIndex(m_dialog->roleCombo()->findData(roleId));
                          }
                      }),
             int(QDialog::Accepted));
    QCOMPARE(user(QStringLiteral("viewer")).right, stored);
    QCOMPARE(user(QStringLiteral("viewer")).role, roleId);
}

void UserDialogTest::namesDifferingInCaseAreTwoUsers()
{
    // "Admin" is accepted here while the "existing name" row refuses "admin", so the check for
    // duplicates compares names with regard to case.
    QCOMPARE(saveWith(UserDBInfo(),
                      [this] {
                          m_dialog->nameEdit()->setText(QStringLiteral("Admin"));
                          m_dialog->passwordEdit()->setText(QStringLiteral("pw"));
                      }),
             int(QDialog::Accepted));
    QCOMPARE(userCount(), 2);
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("user added successfully!")});
}

void UserDialogTest::systemManagerKeepsUserManagement()
{
    const UserDBInfo manager = user(QStringLiteral("admin"));
    QCOMPARE(manager.id, MenuRights::ProtectedId);
    bool stillOpen = false;
    // The mask 0x1 takes user management away from the protected user. The refusal must leave both
    // copies of the rights as they were: the stored one and the one of the running session.
    saveWith(
        manager, [this] { m_dialog->menuTree()->setMenuRights(0x1); }, &stillOpen);
    QVERIFY(stillOpen);
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("The system manager keeps the right of user management!")});
    QCOMPARE(user(QStringLiteral("admin")).right, MenuRights::FirstRunMask);
    QCOMPARE(CCommon::Instance()->getUserLevel(), MenuRights::FirstRunMask);
}

void UserDialogTest::selfEditGreysNameAndAppliesAtOnce()
{
    const int id = addUser(QStringLiteral("boss"), QStringLiteral("pw"), 0, 0x1A57);
    CCommon::Instance()->setLoginUser(QStringLiteral("boss"), QString(), 0x1A57);
    // The spy is created after setLoginUser(), so it counts only signals raised by the save and
    // not those of the login.
    QSignalSpy changed(CCommon::Instance(), &CCommon::signalUserLevelChanged);
    const UserDBInfo record = user(QStringLiteral("boss"));
    QCOMPARE(record.id, id);
    m_dialog->setUserInfo(record);
    QVERIFY(!m_dialog->nameEdit()->isEnabled());
    // Clearing bit 0x40 turns 0x1A57 into 0x1A17. The session must take that value with exactly
    // one signal, without a new login.
    QCOMPARE(saveWith(record, [this] { m_dialog->menuTree()->setMenuRights(0x1A57 & ~0x40); }),
             int(QDialog::Accepted));
    QCOMPARE(CCommon::Instance()->getUserLevel(), 0x1A57 & ~0x40);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toInt(), 0x1A57 & ~0x40);

    // Another user's dialog leaves the running rights alone.
    m_dialog->setUserInfo(user(QStringLiteral("admin")));
    // The same dialog object is reused, so loading another user has to enable the name field that
    // the self edit had greyed.
    QVERIFY(m_dialog->nameEdit()->isEnabled());
    saveWith(user(QStringLiteral("admin")), [] {});
    QCOMPARE(CCommon::Instance()->getUserLevel(), 0x1A57 & ~0x40);
}

void UserDialogTest::failedInsertKeepsDialogOpen()
{
    {
        // The trigger makes SQLite abort each insert into table_user while reads still work. The
        // dialog's own checks therefore pass and only the write fails. The inner block releases
        // the query and the database handle before the dialog uses the store.
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("sqlite_logs")));
        QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON table_user "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    }
    bool stillOpen = false;
    const int result = saveWith(
        UserDBInfo(),
        [this] {
            m_dialog->nameEdit()->setText(QStringLiteral("newcomer"));
            m_dialog->passwordEdit()->setText(QStringLiteral("pw"));
        },
        &stillOpen);
    QVERIFY(stillOpen);
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("Failed to add user, perhaps repeat!")});
}

void UserDialogTest::passwordsTakeEveryCharacter_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("first-login style") << "Quartz#7519";
    QTest::newRow("every name-refused character") << "':;\"\\/*?<>|!@#$%^&()";
    // Text in the form of a hash must be hashed like any other password. If it were taken as
    // already hashed, the stored value would equal the typed text and the comparison at the end of
    // the test would fail.
    QTest::newRow("the form of a stored hash") << "pbkdf2-sha256$1000$c2FsdHNhbHQxMjM0$tLZsRZ44F9IViR6HN81HAe+T";
}

void UserDialogTest::passwordsTakeEveryCharacter()
{
    QFETCH(QString, password);
    m_dialog->setUserInfo(UserDBInfo());
    int result = -1;
    QString typed;
    whileDialogOpen(
        m_dialog, [&] { result = m_dialog->exec(); },
        [&] {
            // Real key clicks are used instead of setText(), because setText() bypasses the key
            // handling and would not show whether a character is refused while typing.
            QTest::keyClicks(m_dialog->nameEdit(), QStringLiteral("guard"));
            QTest::keyClicks(m_dialog->passwordEdit(), password);
            // The text is read before Save, so a character dropped during typing shows up as a
            // difference in the field itself and not only as a failed login later.
            typed = m_dialog->passwordEdit()->text();
            QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);
            if (m_dialog->isVisible())
                QTest::mouseClick(m_dialog->cancelButton(), Qt::LeftButton);
        });
    QCOMPARE(typed, password);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("user added successfully!")});
    QCOMPARE(SqlNlogDatabase::instance()->checkUserPassword(QStringLiteral("guard"), password),
             SqlNlogDatabase::PasswordCheck::Accepted);
    // Stored as a fresh hash of what was typed, never as the typed text.
    const QByteArray stored = user(QStringLiteral("guard")).password;
    QVERIFY(stored != password.toUtf8());
    QVERIFY(PasswordHash::verify(password, stored));
}

void UserDialogTest::nameRefusesOnlyTheKeystroke()
{
    RoleAddWidget roleDialog;
    roleDialog.setRoleInfo(RoleDBInfo());
    m_dialog->setUserInfo(UserDBInfo());
    // Both forms must follow the same rule. Of "gu!ar:d" the "!" and the ":" are dropped and the
    // rest stays, giving "guard" and two notices. The texts are cleared for each field so that the
    // second form counts from zero.
    for (QLineEdit *edit : {m_dialog->nameEdit(), roleDialog.nameEdit()}) {
        m_boxes->texts.clear();
        QTest::keyClicks(edit, QStringLiteral("gu!ar:d"));
        QCOMPARE(edit->text(), QStringLiteral("guard"));
        // The notices are queued behind the keystrokes, so the list may still be short at this
        // point; QTRY_COMPARE keeps processing events until it matches or times out.
        QTRY_COMPARE(m_boxes->texts, (QStringList{QStringLiteral("Can't contains special characters!"),
                                                  QStringLiteral("Can't contains special characters!")}));
    }
    // Remarks take every character.
    QTest::keyClicks(m_dialog->markEdit(), QStringLiteral("ab!"));
    QCOMPARE(m_dialog->markEdit()->text(), QStringLiteral("ab!"));
}

// A name stored with a character the rule refuses (written before the rule):
// Modify shows it without a word, the field losing the focus judges nothing,
// and only a keystroke that adds a refused character is refused, with one box.
void UserDialogTest::storedNameIsNotJudgedAgain()
{
    // addUser() writes the name to the store without going through the dialog, which is how a name
    // with a refused character gets there.
    QVERIFY(addUser(QStringLiteral("ops@hq"), QStringLiteral("pw"), 0, 0x1) > 1);
    const UserDBInfo stored = user(QStringLiteral("ops@hq"));
    m_dialog->setUserInfo(stored);
    // What the operator sees after each step: the name and the boxes so far.
    QStringList seen;
    whileDialogOpen(
        m_dialog, [&] { m_dialog->exec(); },
        [&] {
            // A failed check leaves the dialog's loop too.
            const auto closeAfterFailure = qScopeGuard([this] {
                if (m_dialog->isVisible())
                    m_dialog->reject();
            });
            QLineEdit *name = m_dialog->nameEdit();
            QLineEdit *mark = m_dialog->markEdit();
            const auto step = [&](const char *what) {
                // A failing QVERIFY returns from this lambda only, so the later steps still run.
                // The failed step adds no entry to seen, and the comparison at the end then fails
                // as well.
                QVERIFY(noticesOfTheStepAnswered());
                seen.append(QStringLiteral("%1: %2, %3").arg(QLatin1String(what), name->text()).arg(m_boxes->texts.size()));
                // A box that came and went may have left another window active.
                QApplication::setActiveWindow(m_dialog);
            };
            // A widget has the focus only while its window is active, so the hasFocus() waits
            // below would time out without this.
            QApplication::setActiveWindow(m_dialog);
            // The second round repeats the focus change on a name that was already left once; the
            // count of boxes must still be 0.
            for (int round = 0; round < 2; ++round) {
                name->setFocus(Qt::MouseFocusReason);
                QVERIFY(QTest::qWaitFor([name] { return name->hasFocus(); }));
                mark->setFocus(Qt::TabFocusReason);
                QVERIFY(QTest::qWaitFor([mark] { return mark->hasFocus(); }));
                step("focus lost");
            }
            name->setFocus(Qt::MouseFocusReason);
            // The cursor goes to the end without a selection, so the key appends to the stored
            // name and gives "ops@hqx" instead of replacing text.
            name->end(false);
            QTest::keyClick(name, Qt::Key_X);
            step("allowed key");
            QTest::keyClick(name, Qt::Key_Exclam, Qt::ShiftModifier);
            step("refused key");
            m_dialog->cancelButton()->click();
        });
    QCOMPARE(seen, (QStringList{"focus lost: ops@hq, 0", "focus lost: ops@hq, 0", "allowed key: ops@hqx, 0",
                                "refused key: ops@hqx, 1"}));
    QCOMPARE(m_boxes->texts, QStringList{QStringLiteral("Can't contains special characters!")});
}

void UserDialogTest::channelRightsBoxStaysEmpty_data()
{
    QTest::addColumn<bool>("role");
    QTest::newRow("user form") << false;
    QTest::newRow("role form") << true;
}

// Rights are menu rights: the box beside the menu-rights tree never lists
// channels to grant, whatever row of the tree is double-clicked.
void UserDialogTest::channelRightsBoxStaysEmpty()
{
    QFETCH(bool, role);
    {
        // A group with a channel: a channel-rights tree would have rows to show.
        SourceDatabase store;
        // The group is stored before the channel that refers to it through myGroup, and the store
        // is disconnected again before the forms are shown.
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        GROUP group;
        group.groupId = 1;
        group.name = QStringLiteral("Gate");
        QVERIFY(store.addGroup(group));
        CHANNEL channel;
        channel.channelId = 11;
        channel.waynum = 1;
        channel.name = QStringLiteral("gate 1");
        channel.myDevice = 1;
        channel.myGroup = 1;
        QVERIFY(store.addChannel(channel));
        store.disconnectSqlite();
    }
    RoleAddWidget roleDialog;
    // Both dialogs share this base class, so the rest of the test runs unchanged on either form.
    // The pointer owns nothing; the dialogs outlive the loop.
    AccountDialogFrame *form = m_dialog;
    if (role) {
        roleDialog.setRoleInfo(RoleDBInfo());
        form = &roleDialog;
    } else {
        m_dialog->setUserInfo(UserDBInfo());
    }
    form->show();
    // The clicks need real positions: visualItemRect() gives a usable rectangle only for rows that
    // are laid out and not hidden under a folded parent.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    PermissionTree *rights = form->menuTree();
    // Every right, then the tree's top row, whose double click folds the tree.
    QList<QTreeWidgetItem *> rows;
    // The iterator visits a parent before its children, and prepending reverses that. Child rows
    // are thus clicked while the tree is still unfolded, and the top row comes last.
    for (QTreeWidgetItemIterator it(rights); *it; ++it)
        rows.prepend(*it);
    QVERIFY(rows.size() > 1);
    for (QTreeWidgetItem *row : rows) {
        const QPoint at = rights->visualItemRect(row).center();
        // A new spy for each row makes the count of 1 prove that this row received the double
        // click; without that check an empty box could simply mean that the click missed.
        QSignalSpy doubleClicks(rights, &QTreeWidget::itemDoubleClicked);
        // The whole double click: in Qt 5 mouseDClick sends only its second press.
        QTest::mouseClick(rights->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(rights->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(rights->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(doubleClicks.count(), 1);
        // The tree hands the double click on through a queued call, the role form once more.
        QVERIFY(queuedCallsRan());
        // One call to queuedCallsRan() covers one queued hop. The second is needed because a call
        // queued while the first batch runs may not have been delivered yet, and the box would be
        // checked too early.
        QVERIFY(queuedCallsRan());
        QCOMPARE(form->channelTree()->topLevelItemCount(), 0);
    }
}

// The test class is declared in this source file, so its moc code has to be included after the
// class definition.
QTEST_MAIN(UserDialogTest)
#include "tst_user_dialog.moc"
