#pragma once
// A menu that reports a left press together with its object name and title;
// a press on an entry that opens another YMenu reports that menu instead. An
// entry of its own that carries a key (addKeyedEntry) reports its key and text
// when it is chosen, by mouse or keyboard.

#include <QMenu>

class YMenu : public QMenu
{
    Q_OBJECT
public:
    explicit YMenu(QWidget *parent = nullptr);
    // The title and the entries' texts show as given, "&" included, and are
    // reported so.
    YMenu(const QString &title, QWidget *parent = nullptr);

    // An entry without a sub-menu: drawn and highlighted as a plain entry.
    QAction *addKeyedEntry(const QString &text, const QString &key);
    // The key of an entry made by addKeyedEntry; empty for any other.
    static QString keyOf(const QAction *entry);

signals:
    void signalPressed(QString name, QString title);
    void signalClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    static bool isKeyed(const QAction *entry);
    QString givenTitle() const { return m_title.isNull() ? title() : m_title; }

    QString m_title;
};
