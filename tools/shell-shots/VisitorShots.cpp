/*
 * Fills the visitor database with invented persons and visits, then shows the visitor windows on
 * that data and saves a picture of each state. makeLibrary and makeVisits write through the
 * SqlVistorDatabase singleton and leave it alone when they find earlier content, so either entry
 * point can run first and both can run again. Results gather in ok with save() on the left of &&,
 * so a failed picture does not stop the ones after it.
 */
#include "VisitorShots.h"
#include "ShotSupport.h"

#include "visitor/BlackGuestWindow.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/GuestTable.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/Popwindow.h"
#include "visitor/ProFileWidget.h"
#include "visitor/AccessOperatorWidget.h"
#include "visitor/RegistrationPanels.h"
#include "visitor/VisitorLogingQueryWidget.h"
#include "visitor/VisitorMatchRules.h"
#include "visitor/VisitorRegisterWidget.h"
#include "visitor/VisitorSystemWidget.h"
#include "visitor/SqlVistorDatabase.h"
#include "widgets/YTabTitle.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QPainter>
#include <QTextEdit>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>

namespace {

// Two organisations with a sub-organisation, a dozen persons and two blacklisted ones.
void makeLibrary()
{
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    // A next id above 1 means that organisations are already stored. The whole fill is then
    // skipped, persons included, and the names stay in the language they were first stored in.
    if (store->getNextOrgId() > 1)
        return;
    // The two numbers are the id and the parent: Sales (2) belongs to Head office (1), while a
    // parent of 0 puts an organisation at the top level.
    store->addOrg(QCoreApplication::translate("VisitorShots", "Head office").toUtf8(), 1, 0);
    store->addOrg(QCoreApplication::translate("VisitorShots", "Sales").toUtf8(), 2, 1);
    store->addOrg(QCoreApplication::translate("VisitorShots", "Contractors").toUtf8(), 3, 0);
    const char *names[] = {"Ann Lee", "Bo Chen", "Carl Wu", "Dana Xu", "Eli Ma", "Fay Zhou",
                           "Gus Lin", "Hana Sun", "Ivo Tang", "Jia Luo", "Kim Han", "Lu Qian"};
    int personId = 1;
    for (const char *name : names) {
        perinfo person;
        person.personId = personId;
        VisitorText::write(person.name, QString::fromLatin1(name));
        person.sex = personId % 2;
        person.org = 1;
        person.type = 1;
        // The id times 7919 is padded with zeros to ten digits, which gives each person a
        // different number: person 3 gets 23757 and so 33010000023757. The address follows the id
        // too, here 9 Harbour Road.
        VisitorText::write(person.certificate, QStringLiteral("3301%1").arg(personId * 7919, 10, 10, QLatin1Char('0')));
        VisitorText::write(person.company, QStringLiteral("%1 Harbour Road").arg(personId * 3));
        store->addPersonInfo(person, 0);
        ++personId;
    }
    for (const char *name : {"Max Black", "Nia Grey"}) {
        perinfo person;
        // Numbering goes on after the twelve persons above, so these two get ids 13 and 14. The
        // counter has already moved on when the certificate is made: person 13 gets 14 * 1234567,
        // which is E17283938.
        person.personId = personId++;
        VisitorText::write(person.name, QString::fromLatin1(name));
        person.sex = 0;
        person.org = -1;
        person.type = 2;
        VisitorText::write(person.certificate, QStringLiteral("E%1").arg(personId * 1234567));
        VisitorText::write(person.company, QStringLiteral("unknown"));
        store->addPersonInfo(person, 0);
    }
}

} // namespace

bool renderVisitorPages(const std::function<bool(QWidget *, const QString &)> &save)
{
    makeLibrary();
    bool ok = true;
    {
        ProFileWidget profile;
        profile.resize(1220, 670);
        profile.show();
        settle();
        GuestInfoWindow *guests = profile.guestPage();
        guests->orgTree()->expandAll();
        // Organisation 1 is the one that makeLibrary puts all twelve ordinary persons in.
        guests->table()->showOrg(1);
        ok = save(&profile, QStringLiteral("profile-guests")) && ok;

        profile.setWindowMode(true);
        profile.resize(1220, 768);
        settle();
        ok = save(&profile, QStringLiteral("profile-window")) && ok;

        // The same widget serves all three pictures, so window mode and the larger size are undone
        // before the blacklist tab is opened.
        profile.setWindowMode(false);
        profile.resize(1220, 670);
        profile.tabTitle()->tab(1)->click();
        profile.blackPage()->initblack();
        ok = save(&profile, QStringLiteral("profile-blacklist")) && ok;
    }
    {
        auto *dialog = new GuestEditWindow;
        // Set before show(), because Qt ignores a change of modality on a window that is already
        // visible.
        dialog->setWindowModality(Qt::NonModal);
        dialog->nameEdit()->setText(QStringLiteral("Oscar Hu"));
        dialog->numberEdit()->setText(QStringLiteral("330106199001011234"));
        dialog->unitEdit()->setText(QStringLiteral("12 Lake Street"));
        dialog->sexBox()->setCurrentIndex(0);
        // Hands the dialog its organisation directly, without opening a picker. The text is
        // translated in the same context as in makeLibrary, and 1 and 2 are the ids given there to
        // Head office and Sales.
        dialog->onOrgPicked(QCoreApplication::translate("VisitorShots", "Sales"), OrganisationKey::make(1, 2));
        dialog->show();
        ok = save(dialog, QStringLiteral("person-dialog")) && ok;
        dialog->takePicture();
        ok = save(dialog, QStringLiteral("person-dialog-taking")) && ok;
        // The dialog has no parent to delete it, and it is still needed for the second picture
        // after takePicture().
        delete dialog;
    }
    {
        auto *window = new Popwindow;
        window->nameEdit()->setText(QCoreApplication::translate("VisitorShots", "Contractors"));
        window->show();
        ok = save(window, QStringLiteral("organisation-name")) && ok;
        delete window;
    }
    return ok;
}

namespace {

// A face-like picture for the capture panels.
QImage face(int shade)
{
    QImage image(352, 288, QImage::Format_RGB32);
    image.fill(QColor(60, 70, 80));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the green part depends on shade: 0, 30 and 60 give 200, 170 and 140, so the faces can
    // be told apart. A shade above 200 would make the colour invalid.
    painter.setBrush(QColor(230, 200 - shade, 170));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(176, 140), 70, 90);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPoint(150, 120), 9, 6);
    painter.drawEllipse(QPoint(202, 120), 9, 6);
    painter.drawRect(160, 185, 32, 6);
    return image;
}

void makeVisits()
{
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    // Counts with a default-constructed query; a single hit is enough to keep the visits that are
    // there.
    if (store->countVistorRecords(VistorDBInfo()) > 0)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const char *names[] = {"Ann Lee", "Bo Chen", "Carl Wu", "Dana Xu", "Eli Ma", "Fay Zhou", "Gus Lin"};
    int minutes = 0;
    for (const char *name : names) {
        vistorinfo visit;
        // The counter is both the person's id and the age of the visit in steps of 600 seconds:
        // Ann Lee is person 1, ten minutes ago, and Gus Lin person 7, seventy minutes ago. The
        // names must keep the order of makeLibrary, or the ids would point to other persons.
        visit.personId = ++minutes;
        VisitorText::write(visit.name, QString::fromLatin1(name));
        visit.passReason = VisitorMatch::AutoRecognition;
        VisitorText::write(visit.visitTime, VisitorMatch::visitTimeText(now.addSecs(-600 * minutes)));
        VisitorText::write(visit.visitReason, QStringLiteral("recognised at the gate"));
        store->addVistorInfo(visit);
    }
}

} // namespace

bool renderVisitorDesk(const std::function<bool(QWidget *, const QString &)> &save)
{
    makeLibrary();
    makeVisits();
    bool ok = true;
    {
        VisitorSystemWidget desk;
        desk.resize(1220, 670);
        desk.show();
        settle();
        VisitorRegisterWidget *page = desk.registerPage();
        // Gives times from 09:00:12 to 09:02:12 and shades 0, 30 and 60. The pattern has room for
        // one digit, so index must stay below 10. The capture panel then repeats the last entry,
        // with the same shade and time.
        for (int index = 0; index < 3; ++index)
            page->registerList()->addPicture(QStringLiteral("2026:03:01:09:0%1:12").arg(index), face(index * 30));
        page->capturePanel()->showPicture(face(60));
        page->capturePanel()->setCaptureInfo(QStringLiteral("2026:03:01:09:02:12"),
                                             QCoreApplication::translate("VisitorRegisterWidget", "Go out"));
        perinfo person;
        // Id 3 is Carl Wu in makeLibrary, which therefore has to run before this lookup.
        SqlVistorDatabase::instance()->getPersonInfoById(person, 3);
        page->matchResult()->showPersonInfo(person);
        page->matchResult()->setMemoText(QStringLiteral("similarity:%95"));
        page->matchResult()->setStatusText(
            QCoreApplication::translate("VisitorRegisterWidget", "Audit through, please release!"));
        ok = save(&desk, QStringLiteral("visitor-registration")) && ok;

        desk.ctrlBar()->recordButton()->click();
        VisitorLogingQueryWidget *records = desk.queryPage();
        // The visits from makeVisits are stored as at most seventy minutes old, so a start one day
        // back takes them in.
        records->startEdit()->setDateTime(QDateTime::currentDateTime().addDays(-1));
        records->onclickedSearchLoginInfo();
        ok = save(&desk, QStringLiteral("visitor-records")) && ok;

        desk.setWindowMode(true);
        desk.resize(1220, 768);
        ok = save(&desk, QStringLiteral("visitor-window")) && ok;
    }
    {
        AccessRegisterWidget form;
        form.reasonBox()->setCurrentIndex(AccessRegisterWidget::ForeignVisitor);
        form.visitorEdit()->setText(QStringLiteral("Walk-in"));
        form.employeeEdit()->setText(QStringLiteral("Ann Lee"));
        form.show();
        ok = save(&form, QStringLiteral("visitor-manual-pass")) && ok;
        RefuseAccessWidget refuse;
        refuse.show();
        ok = save(&refuse, QStringLiteral("visitor-refusal")) && ok;
    }
    return ok;
}
