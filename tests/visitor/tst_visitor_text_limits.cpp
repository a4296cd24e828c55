// Every text box of the visitor forms holds what its stored field holds, in
// bytes of UTF-8: typed up to the limit the text is kept whole, a key past it
// is refused and the box says so beside itself, inside its window and clear of
// the window's buttons, and what the box shows is what is stored, for ASCII
// and for three-byte Chinese characters alike.

#include "desk_fixture.h"
#include "visitor_fixture.h"

#include "visitor/AccessOperatorWidget.h"
#include "visitor/VisitorRegisterWidget.h"
#include "visitor/FaceLibrarySync.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/Popwindow.h"
#include "visitor/SqlVistorDatabase.h"
#include "widgets/TextByteLimit.h"
#include "widgets/TextFullNote.h"
#include "widgets/ToolTipLook.h"
#include "widgets/WidgetSetup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

namespace {

using VisitorTexts::type;

// The boxes and the bytes their fields hold.
enum class Box {
    GuestName,
    GuestNumber,
    GuestUnit,
    OrganisationName,
    ReleaseMemo,
    VisitorName,
    VisitedEmployee,
    VisitorNumber,
    VisitorCompany,
    VisitReason,
    RefusalReason,
};

struct BoxLimit
{
    const char *name;
    Box box;
    // Counts UTF-8 bytes, not characters: 63 takes 63 ASCII letters or 21 three-byte characters.
    int bytes;
};

// Each entry becomes four rows of shownIsStored. The limits are written out here and not asked of
// the boxes, so a field that changes its size needs its number changed here too, or the
// at-the-limit and one-past rows no longer meet at the real edge.
const BoxLimit kBoxes[] = {
    {"guest name", Box::GuestName, 63},
    {"guest number", Box::GuestNumber, 63},
    {"guest unit", Box::GuestUnit, 255},
    {"organisation name", Box::OrganisationName, 127},
    {"release memo", Box::ReleaseMemo, 255},
    {"visitor name", Box::VisitorName, 63},
    {"visited employee", Box::VisitedEmployee, 63},
    {"visitor number", Box::VisitorNumber, 63},
    {"visitor company", Box::VisitorCompany, 255},
    {"visit reason", Box::VisitReason, 255},
    {"refusal reason", Box::RefusalReason, 255},
};

// The visitor forms mix QLineEdit and QTextEdit. The box must be one of the two, since whatever is
// not a QLineEdit is taken for a QTextEdit.
QString textOf(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    return qobject_cast<QTextEdit *>(box)->toPlainText();
}

// What one run through a form left behind. The helpers return it empty when a window or box does
// not come up, and since no row expects an empty shown text, such a run fails at the first
// comparison in shownIsStored().
struct Outcome
{
    QString shown;
    QString stored;
    // The note under the box once the last key was typed.
    QString note;
};

// The column of the one stored visit.
QString storedVisit(const char *column)
{
    // The column name goes into the SQL text because a placeholder can bind values but not
    // identifiers, so pass literals here. With several visits the first row would be returned; a
    // failed query or an empty table gives a text that no row types, and the comparison fails.
    QSqlQuery query(SqlVistorDatabase::instance()->database());
    if (!query.exec(QStringLiteral("select %1 from vistorInfoTable").arg(QLatin1String(column))) || !query.next())
        return QStringLiteral("<no visit stored>");
    return query.value(0).toString();
}

// Goes through the whole enrolment: fill the three boxes, pick the organisation, take a simulated
// capture, save, then read person 1 back from the database. The stored text stays empty when that
// person is not there.
Outcome enrolGuest(VisitorFixture &fixture, Box which, const QString &typed)
{
    fixture.bridge()->startNoticeTimer(20);
    fixture.loginSite();
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    store->addOrg("Staff", 1, 0);
    FaceLibrarySync replies;
    BoxAnswerer boxes;
    QPointer<GuestEditWindow> dialog = new GuestEditWindow;
    dialog->show();
    QLineEdit *box = which == Box::GuestName ? dialog->nameEdit()
                   : which == Box::GuestNumber ? dialog->numberEdit()
                                               : dialog->unitEdit();
    // The other two boxes get a single character and get it first, so the box under test is alone
    // at its limit and received the last key before the note is read.
    for (QLineEdit *other : {dialog->nameEdit(), dialog->numberEdit(), dialog->unitEdit()}) {
        if (other != box)
            type(other, QStringLiteral("x"));
    }
    type(box, typed);
    Outcome outcome{box->text(), {}, TextFullNote::shownAt(box)};
    dialog->onOrgPicked(QStringLiteral("Staff"), OrganisationKey::make(0, 1));
    QTest::mouseClick(dialog->takePicButton(), Qt::LeftButton);
    fixture.injectCapture({101, true, false, 151});
    if (!QTest::qWaitFor([&boxes] { return !boxes.texts.isEmpty(); }))
        return {};
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    perinfo stored;
    if (store->getPersonInfoById(stored, 1)) {
        outcome.stored = which == Box::GuestName     ? VisitorText::read(stored.name)
                       : which == Box::GuestNumber ? VisitorText::read(stored.certificate)
                                                   : VisitorText::read(stored.company);
    }
    // The QPointer turns null if the dialog deleted itself on saving, and deleting null does
    // nothing; otherwise the dialog goes here, before the simulator settles.
    delete dialog.data();
    fixture.simulator().settle();
    return outcome;
}

Outcome nameOrganisation(const QString &typed)
{
    OrgTree tree;
    tree.resize(200, 300);
    tree.show();
    if (!QTest::qWaitForWindowExposed(&tree))
        return {};
    {
        // The chooser has to exist before the right click: a menu can run its own event loop
        // inside the click, and the chooser's timer then picks the entry from within. The block
        // ends its polling before the name window is used.
        MenuChooser menus(QStringLiteral("Add Group"));
        QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 250));
    }
    Popwindow *window = shownNameWindow();
    if (!window)
        return {};
    type(window->nameEdit(), typed);
    Outcome outcome{window->nameEdit()->text(), {}, TextFullNote::shownAt(window->nameEdit())};
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    QList<ginfo> organisations;
    SqlVistorDatabase::instance()->getOrgList(organisations);
    if (organisations.size() == 1)
        outcome.stored = organisations.first().name;
    return outcome;
}

Outcome registerRelease(Box which, const QString &typed)
{
    AccessRegisterWidget form;
    // As the desk does: the pass the form hands over is stored.
    QObject::connect(&form, &AccessRegisterWidget::passSignal, &form,
                     [&form] { SqlVistorDatabase::instance()->addVistorInfo(form.lastPass()); });
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return {};
    // The reason list decides which boxes are on the form: one step down shows the memo, a second
    // step the visitor's own boxes. The visibility check below ends the run if the expected box
    // did not come up.
    QTest::keyClick(form.reasonBox(), Qt::Key_Down);
    if (which != Box::ReleaseMemo)
        QTest::keyClick(form.reasonBox(), Qt::Key_Down);
    // Ties each box to its widget and to the column its text ends up in. Release memo and visit
    // reason share visitReason, as they belong to different entries of the reason list.
    const struct
    {
        Box box;
        QWidget *widget;
        const char *column;
    } fields[] = {
        {Box::ReleaseMemo, form.memoEdit(), "visitReason"},
        {Box::VisitorName, form.visitorEdit(), "name"},
        {Box::VisitedEmployee, form.employeeEdit(), "tovistorName"},
        {Box::VisitorNumber, form.numberEdit(), "certificate"},
        {Box::VisitorCompany, form.companyEdit(), "company"},
        {Box::VisitReason, form.visitReasonEdit(), "visitReason"},
    };
    for (const auto &field : fields) {
        if (field.box != which)
            continue;
        QWidget *box = field.widget;
        if (!box->isVisible())
            return {};
        type(box, typed);
        Outcome outcome{textOf(box), {}, TextFullNote::shownAt(box)};
        // The connection made above is a direct one, sender and receiver being in the same thread,
        // so once passSignal has been emitted the pass is already in the table and the column can
        // be read without waiting.
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        outcome.stored = storedVisit(field.column);
        return outcome;
    }
    return {};
}

Outcome refuse(const QString &typed)
{
    RefuseAccessWidget dialog;
    QObject::connect(&dialog, &RefuseAccessWidget::refuseSignal, &dialog,
                     [&dialog] { SqlVistorDatabase::instance()->addVistorInfo(dialog.lastRefusal()); });
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return {};
    type(dialog.reasonEdit(), typed);
    Outcome outcome{dialog.reasonEdit()->toPlainText(), {}, TextFullNote::shownAt(dialog.reasonEdit())};
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    outcome.stored = storedVisit("visitReason");
    return outcome;
}

// What is wrong with the note the box shows: empty when it shows, whole,
// inside the box's window, over neither the window's buttons, the words it
// keeps clear (the desk's held line), nor the box.
QString noteFault(QWidget *box)
{
    const auto *note = box->findChild<QLabel *>(QStringLiteral("textFullNote"));
    if (!note || !note->isVisible())
        return QStringLiteral("no note shown");
    // Taken as screen coordinates, which geometry() gives for a widget that is a window of its
    // own; hence the mapToGlobal() for each rectangle it is compared with.
    const QRect shown = note->geometry();
    const QWidget *window = box->window();
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const auto describe = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList faults;
    // Touching the edge still counts as inside: in a window 800 wide at x 0, a note 100 wide
    // passes at x 700 and fails at x 701.
    if (!windowRect.contains(shown))
        faults << QStringLiteral("the note at %1 runs past its window at %2").arg(describe(shown), describe(windowRect));
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (button->isVisible() && shown.intersects(buttonRect))
            faults << QStringLiteral("the note at %1 covers \"%2\" at %3").arg(describe(shown), button->text(), describe(buttonRect));
    }
    // Labels count only when TextFullNote::keptClear() says so; other captions may be covered. The
    // note is a QLabel too and is left out, or it could be found covering itself.
    for (const QLabel *words : window->findChildren<QLabel *>()) {
        const QRect wordsRect(words->mapToGlobal(QPoint(0, 0)), words->size());
        if (words != note && TextFullNote::keptClear(words) && words->isVisible() && shown.intersects(wordsRect))
            faults << QStringLiteral("the note at %1 covers \"%2\" at %3").arg(describe(shown), words->text(), describe(wordsRect));
    }
    // Nor over another box of the window that the operator may be reading or typing in.
    for (const QWidget *field : window->findChildren<QWidget *>()) {
        const QRect fieldRect(field->mapToGlobal(QPoint(0, 0)), field->size());
        // findChildren() reaches into other windows parented below this one, so the window is
        // compared. Buttons were checked above, and children of the box, such as a text edit's
        // viewport, lie within the box, which has its own check below.
        if (field != box && field->isVisible() && field->window() == window && field->focusPolicy() != Qt::NoFocus
            && !qobject_cast<const QAbstractButton *>(field) && !box->isAncestorOf(field) && shown.intersects(fieldRect))
            faults << QStringLiteral("the note at %1 covers the %2 at %3")
                          .arg(describe(shown), QString::fromLatin1(field->metaObject()->className()), describe(fieldRect));
    }
    const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    if (shown.intersects(boxRect))
        faults << QStringLiteral("the note at %1 covers its box at %2 in its window at %3")
                      .arg(describe(shown), describe(boxRect), describe(windowRect));
    // A wrapping label is whole when the height its text needs at the present width fits; without
    // wrapping it is the preferred width that has to fit.
    const bool whole = note->wordWrap() ? note->heightForWidth(note->width()) <= note->height()
                                        : note->sizeHint().width() <= note->width();
    if (!whole)
        faults << QStringLiteral("the note's text is cut");
    return faults.join(QLatin1Char('\n'));
}

} // namespace

class TestVisitorTextLimits : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after every data row, when the row's VisitorFixture is already destroyed,
    // so no row hands its database instance on to the next.
    void cleanup() { SqlVistorDatabase::release(); }
    void shownIsStored_data();
    void shownIsStored();
    void noteStaysInItsWindowClearOfButtons_data();
    void noteStaysInItsWindowClearOfButtons();
};

void TestVisitorTextLimits::shownIsStored_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note");
    const QChar wang(0x738B);
    for (const BoxLimit &limit : kBoxes) {
        const QString ascii(limit.bytes, QLatin1Char('a'));
        // Three-byte characters up to the limit, the bytes they leave over in ASCII first.
        const int characters = limit.bytes / 3;
        // For 127 bytes this is 42 characters, 126 bytes, and one 'a' in front; 63 and 255 divide
        // evenly into 21 and 85. The text thus fills the field to the last byte, and one more
        // character of any size must be refused.
        const QString chinese = QString(limit.bytes - 3 * characters, QLatin1Char('a')) + QString(characters, wang);
        const QString full = TextByteLimit::fullNote(limit.bytes);
        QTest::addRow("%s, ASCII at the limit", limit.name) << int(limit.box) << ascii << ascii << QString();
        // The extra key is a 'b', so a box that dropped an earlier letter to make room would show
        // it and fail.
        QTest::addRow("%s, ASCII one past", limit.name) << int(limit.box) << ascii + 'b' << ascii << full;
        QTest::addRow("%s, Chinese at the limit", limit.name) << int(limit.box) << chinese << chinese << QString();
        QTest::addRow("%s, Chinese one past", limit.name) << int(limit.box) << chinese + wang << chinese << full;
    }
}

void TestVisitorTextLimits::shownIsStored()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    VisitorFixture fixture;
    const Box which = Box(box);
    Outcome outcome;
    switch (which) {
    case Box::GuestName:
    case Box::GuestNumber:
    case Box::GuestUnit:
        outcome = enrolGuest(fixture, which, typed);
        break;
    case Box::OrganisationName:
        outcome = nameOrganisation(typed);
        break;
    case Box::RefusalReason:
        outcome = refuse(typed);
        break;
    default:
        outcome = registerRelease(which, typed);
        break;
    }
    // The shown text comes first, as an empty outcome stops here. The last comparison is with what
    // was shown, so a column that cut the text, say from 63 bytes to 60, fails even with the box
    // right.
    QCOMPARE(outcome.shown, shown);
    QCOMPARE(outcome.note, note);
    QCOMPARE(outcome.stored, outcome.shown);
}

void TestVisitorTextLimits::noteStaysInItsWindowClearOfButtons_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<bool>("held");
    const BoxLimit boxes[] = {
        {"organisation name", Box::OrganisationName, 127},
        {"foreign visitor's visit reason", Box::VisitReason, 255},
        {"foreign visitor's company", Box::VisitorCompany, 255},
        {"release memo", Box::ReleaseMemo, 255},
        {"refusal reason", Box::RefusalReason, 255},
        {"guest unit", Box::GuestUnit, 255},
    };
    for (const BoxLimit &limit : boxes) {
        for (const QSize &size : {QSize(1220, 768), QSize(1024, 768)})
            QTest::addRow("%s, %dx%d", limit.name, size.width(), size.height()) << int(limit.box) << size << false;
    }
    // The desk's line of whom the door stayed shut for, under the form's buttons, stays readable.
    for (const BoxLimit &limit : boxes) {
        // These two open in windows without the desk, so there is no held line to keep clear of;
        // the other four boxes give four extra rows, sixteen in all.
        if (limit.box != Box::OrganisationName && limit.box != Box::GuestUnit)
            QTest::addRow("%s, a held line shown", limit.name) << int(limit.box) << QSize(1220, 768) << true;
    }
}

// A key past the limit in each window, opened as the client opens it over a
// client of that size under the client's style sheet: OK and Cancel stay in
// reach while the note shows, and the note lies inside the window.
void TestVisitorTextLimits::noteStaysInItsWindowClearOfButtons()
{
    QFETCH(int, box);
    QFETCH(QSize, clientSize);
    QFETCH(bool, held);
    const Box which = Box(box);
    // Set before any window is made, so that sizes and positions come from the styled widgets, and
    // declared before the fixture, so it outlives it.
    ClientLook look;
    VisitorFixture fixture;
    // One byte past the largest limit in the rows: a 255-byte box refuses the last key, the
    // 127-byte one refuses the 129 keys from the 128th on.
    const QString past = QString(256, QLatin1Char('a'));
    if (which == Box::OrganisationName) {
        QWidget client;
        client.resize(clientSize);
        auto *tree = new OrgTree(&client);
        tree->setGeometry(0, 0, 232, clientSize.height());
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        {
            MenuChooser menus(QStringLiteral("Add Group"));
            QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, clientSize.height() - 50));
        }
        QPointer<Popwindow> window = shownNameWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        type(window->nameEdit(), past);
        QVERIFY2(noteFault(window->nameEdit()).isEmpty(), qPrintable(noteFault(window->nameEdit())));
        window->close();
        return;
    }
    if (which == Box::GuestUnit) {
        QWidget client;
        client.resize(clientSize);
        client.show();
        QPointer<GuestEditWindow> dialog = new GuestEditWindow;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        type(dialog->unitEdit(), past);
        QVERIFY2(noteFault(dialog->unitEdit()).isEmpty(), qPrintable(noteFault(dialog->unitEdit())));
        delete dialog.data();
        return;
    }
    fixture.addDoorRecorder();
    Desk desk(fixture);
    QVERIFY(desk.show());
    desk.page->resize(clientSize);
    AccessOperatorWidget *panel = desk.page->operatorPanel();
    if (held) {
        // Alice matched while the door's recorder is away: the forms tell it under their buttons.
        QVERIFY(setRecorderOnline(fixture, false));
        showFace(fixture, desk, {1}, {95});
        QVERIFY(setRecorderOnline(fixture, true));
        // Checks the row's own ground: without the line on the desk the note would have nothing to
        // cover, and the row would pass without testing it.
        QCOMPARE(desk.heldLine(), DeskTexts::aliceHeldOffline);
    }
    QTextEdit *edit = nullptr;
    QWidget *field = nullptr;
    if (which == Box::RefusalReason) {
        QTest::mouseClick(panel->refuseButton(), Qt::LeftButton);
        edit = panel->refuseDialog()->reasonEdit();
    } else {
        QTest::mouseClick(panel->releaseButton(), Qt::LeftButton);
        AccessRegisterWidget *form = panel->registerForm();
        QTest::keyClick(form->reasonBox(), Qt::Key_Down);
        if (which == Box::ReleaseMemo) {
            edit = form->memoEdit();
        } else {
            QTest::keyClick(form->reasonBox(), Qt::Key_Down);
            if (which == Box::VisitReason)
                edit = form->visitReasonEdit();
            else
                field = form->companyEdit();
        }
    }
    QWidget *target = edit ? static_cast<QWidget *>(edit) : field;
    QVERIFY(target->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    type(target, past);
    QVERIFY2(noteFault(target).isEmpty(), qPrintable(noteFault(target)));
    QTest::keyClick(target, Qt::Key_Escape);
}

QTEST_MAIN(TestVisitorTextLimits)
#include "tst_visitor_text_limits.moc"
