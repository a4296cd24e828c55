#include "VisitorShots.h"

#include "visitor/BlackGuestWindow.h"
#include "visitor/GuestEditWindow.h"
#include "visitor/GuestInfoWindow.h"
#include "visitor/GuestTable.h"
#include "visitor/OrgTree.h"
#include "visitor/OrganisationKey.h"
#include "visitor/Popwindow.h"
#include "visitor/ProFileWidget.h"
#include "visitor/SqlVistorDatabase.h"
#include "widgets/YTabTitle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Two organisations with a sub-organisation, a dozen persons and two blacklisted ones.
void makeLibrary()
{
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    if (store->getNextOrgId() > 1)
        return;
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
        VisitorText::write(person.certificate, QStringLiteral("3301%1").arg(personId * 7919, 10, 10, QLatin1Char('0')));
        VisitorText::write(person.company, QStringLiteral("%1 Harbour Road").arg(personId * 3));
        store->addPersonInfo(person, 0);
        ++personId;
    }
    for (const char *name : {"Max Black", "Nia Grey"}) {
        perinfo person;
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
        guests->table()->showOrg(1);
        ok = save(&profile, QStringLiteral("profile-guests")) && ok;

        profile.setWindowMode(true);
        profile.resize(1220, 768);
        settle();
        ok = save(&profile, QStringLiteral("profile-window")) && ok;

        profile.setWindowMode(false);
        profile.resize(1220, 670);
        profile.tabTitle()->tab(1)->click();
        profile.blackPage()->initblack();
        ok = save(&profile, QStringLiteral("profile-blacklist")) && ok;
    }
    {
        auto *dialog = new GuestEditWindow;
        dialog->setWindowModality(Qt::NonModal);
        dialog->nameEdit()->setText(QStringLiteral("Oscar Hu"));
        dialog->numberEdit()->setText(QStringLiteral("330106199001011234"));
        dialog->unitEdit()->setText(QStringLiteral("12 Lake Street"));
        dialog->sexBox()->setCurrentIndex(0);
        dialog->onOrgPicked(QCoreApplication::translate("VisitorShots", "Sales"), OrganisationKey::make(1, 2));
        dialog->show();
        ok = save(dialog, QStringLiteral("person-dialog")) && ok;
        dialog->takePicture();
        ok = save(dialog, QStringLiteral("person-dialog-taking")) && ok;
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
