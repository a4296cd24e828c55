#pragma once
// The languages the client can show, listed in "./language.ini" (one entry a
// line: display name and translation files joined by "-", "#" lines skipped),
// and the translators of the one chosen in config.ini "system/syslang".

#include <QObject>
#include <QStringList>

class QComboBox;

class LanguageManage : public QObject
{
    Q_OBJECT
public:
    static LanguageManage *instance();
    // Deletes the instance and with it the translators it installed.
    static void release();

    explicit LanguageManage(QObject *parent = nullptr);

    // Installs the translators of the entry chosen in "system/syslang".
    void loadLanguage();
    // Installs the translators of one entry; false (with a message) when there is none.
    bool loadLanguage(int index);
    void fillLanguageCombo(QComboBox *box) const;

    QStringList languageList() const { return m_languages; }
    // The entry whose translators were installed last, which is the language on
    // screen until the next start whatever "system/syslang" says by now; -1
    // while none was installed.
    static int shownLanguage();
    // Folder the translation files are read from: "language" in the data folder.
    static QString languageFolder();
    // The English singular and plural forms of the texts with a count, in that
    // folder: installed under every language.
    static QString englishPluralsFile() { return QStringLiteral("talvex_en.qm"); }

    // The entries of the file's text: every line not starting with "#", empty ones too.
    static QStringList parseLanguageList(const QString &content);
    static QString displayName(const QString &entry);
    // Parts 1 to n-1 of the entry, empty parts kept (they install nothing).
    static QStringList translationFiles(const QString &entry);

private:
    void readLanguageList();
    static void reportFailure();

    QStringList m_languages;
    int m_shownLanguage = -1;
};
