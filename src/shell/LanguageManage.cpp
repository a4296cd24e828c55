/*
 * Reads the list of languages once, when the instance is made, and installs the translators of a
 * chosen entry. An entry's position in m_languages is its identity throughout: the setting, the
 * combo box data and m_shownLanguage all hold that index, so reordering the file changes what a
 * stored index means. The text parsing is left to LanguageList.
 */
#include "shell/LanguageManage.h"

#include "core/GlobalDataCenter.h"
#include "db/SingletonLife.h"
#include "shell/LanguageList.h"
#include "shell/ShellLogging.h"
#include "widgets/YMessageBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QTranslator>

namespace {
LanguageManage *s_instance = nullptr;
} // namespace

LanguageManage *LanguageManage::instance()
{
    if (!s_instance) {
        SingletonLife::admitMaking("LanguageManage");
        s_instance = new LanguageManage;
    }
    return s_instance;
}

void LanguageManage::release()
{
    // The translators are children of the instance, and a QTranslator takes itself out of the
    // application when it is destroyed.
    delete s_instance;
    s_instance = nullptr;
}

LanguageManage::LanguageManage(QObject *parent) : QObject(parent)
{
    readLanguageList();
}

QStringList LanguageManage::parseLanguageList(const QString &content)
{
    return LanguageList::parse(content);
}

QString LanguageManage::displayName(const QString &entry)
{
    return LanguageList::displayName(entry);
}

QStringList LanguageManage::translationFiles(const QString &entry)
{
    return LanguageList::translationFiles(entry);
}

QString LanguageManage::languageFolder()
{
    return GlobalDataCenter::instance()->programFolder() + QStringLiteral("/language/");
}

void LanguageManage::reportFailure()
{
    YMessageBox::showMessage(nullptr, tr("error"), tr("Language failed to load!"), YMessageBox::Ok);
}

void LanguageManage::readLanguageList()
{
    // Relative to the working directory, unlike the translation files, which are found through
    // programFolder().
    const QString fileName = QStringLiteral("./language.ini");
    // After a failed read the list stays empty, so every later loadLanguage finds its index out of
    // range and reports again.
    if (!LanguageList::read(fileName, &m_languages)) {
        qCDebug(lcShell) << Q_FUNC_INFO << "cannot open" << fileName;
        reportFailure();
    }
}

void LanguageManage::loadLanguage()
{
    int index = 0;
    GlobalDataCenter::instance()->getSysLang(index);
    loadLanguage(index);
}

bool LanguageManage::loadLanguage(int index)
{
    if (index < 0 || index >= m_languages.size()) {
        reportFailure();
        return false;
    }
    const QString folder = languageFolder();
    // Texts with a count take their English singular and plural forms from a
    // translation; installed first, any language's own forms come before them.
    QStringList files{englishPluralsFile()};
    files += translationFiles(m_languages.at(index));
    for (const QString &file : qAsConst(files)) {
        if (file.isEmpty())
            continue;
        // The application does not take ownership of a translator, so it is given this object as
        // its parent and stays alive until release().
        auto *translator = new QTranslator(this);
        // A missing file leaves its texts in English; it is not reported.
        if (!translator->load(folder + file))
            qCDebug(lcShell) << Q_FUNC_INFO << "cannot load" << folder + file;
        // Qt asks the translator installed last first, so where two files of an entry translate
        // the same text, the later one wins.
        QCoreApplication::installTranslator(translator);
    }
    m_shownLanguage = index;
    return true;
}

int LanguageManage::shownLanguage()
{
    // Reads s_instance directly, so that asking does not create the instance and read the language
    // file.
    return s_instance ? s_instance->m_shownLanguage : -1;
}

void LanguageManage::fillLanguageCombo(QComboBox *box) const
{
    if (!box)
        return;
    // The index goes in as item data, ready to be passed to loadLanguage(int). Items already in
    // the box are kept.
    for (int index = 0; index < m_languages.size(); ++index)
        box->addItem(displayName(m_languages.at(index)), index);
}
