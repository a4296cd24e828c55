#pragma once
// The user's manual shown by the client itself, from the HTML pages it ships
// beside the PDF manuals: for a desktop that has nothing to open a PDF with.

#include <QPoint>
#include <QString>
#include <QWidget>

class QDir;
class QTextBrowser;

class ManualWindow : public QWidget
{
    Q_OBJECT

public:
    // The HTML manual of a language (0 English, 1 Chinese) in the data folder.
    static QString htmlManual(const QString &dataFolder, int language);

    explicit ManualWindow(QWidget *parent = nullptr);

    // Shows the page; false when it cannot be read or holds no text, and then
    // the page on show stays. The page on show read again keeps the reader's place.
    bool showPage(const QString &htmlPath);
    QTextBrowser *browser() const { return m_browser; }

protected:
    void changeEvent(QEvent *event) override;

private:
    // A picture given only a width keeps its own height in a text document:
    // the height is scaled with the width, as a browser does.
    void scalePictureHeights(const QDir &pageFolder);
    void scrollTo(const QPoint &place);

    QTextBrowser *m_browser = nullptr;
};
