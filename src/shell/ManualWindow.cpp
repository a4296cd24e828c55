#include "shell/ManualWindow.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QAbstractTextDocumentLayout>
#include <QImageReader>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

QString ManualWindow::htmlManual(const QString &dataFolder, int language)
{
    return dataFolder + (language == 1 ? QStringLiteral("/manual/manual.zh_CN.html")
                                       : QStringLiteral("/manual/manual.en.html"));
}

ManualWindow::ManualWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("User's manual"));
    resize(900, 700);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("manualBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

bool ManualWindow::showPage(const QString &htmlPath)
{
    const QFileInfo page(htmlPath);
    QFile html(page.absoluteFilePath());
    if (!page.isFile() || !html.open(QIODevice::ReadOnly))
        return false;
    // A page without text leaves the one on show as it is.
    QTextDocument probe;
    probe.setHtml(QString::fromUtf8(html.readAll()));
    if (probe.isEmpty())
        return false;
    // The style sheet the PDF is rendered with lies beside the page.
    QFile style(page.dir().filePath(QStringLiteral("manual.css")));
    if (style.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
    // The page read again (Help pressed with the manual open) stays where the
    // reader was, also after following a link within it.
    const QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
    const bool samePage = m_browser->source().matches(url, QUrl::RemoveFragment);
    const QPoint place(m_browser->horizontalScrollBar()->value(), m_browser->verticalScrollBar()->value());
    // Relative picture names resolve against the page's own folder.
    m_browser->setSource(url);
    scalePictureHeights(page.dir());
    if (samePage)
        scrollTo(place);
    return !m_browser->document()->isEmpty();
}

void ManualWindow::scrollTo(const QPoint &place)
{
    // The document is laid out lazily; the scroll range is whole only once its end is laid out.
    QTextDocument *document = m_browser->document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    m_browser->horizontalScrollBar()->setValue(place.x());
    m_browser->verticalScrollBar()->setValue(place.y());
}

void ManualWindow::scalePictureHeights(const QDir &pageFolder)
{
    struct Picture
    {
        int position;
        QTextImageFormat format;
    };
    // Gathered first: a new format may merge fragments under an iterator.
    QList<Picture> pictures;
    QTextDocument *document = m_browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            if (picture.width() <= 0 || picture.height() > 0)
                continue;
            const QSize size = QImageReader(pageFolder.filePath(picture.name())).size();
            if (size.isEmpty())
                continue;
            picture.setHeight(picture.width() * size.height() / size.width());
            // One character stands for each picture.
            for (int i = 0; i < fragment.length(); ++i)
                pictures.append({fragment.position() + i, picture});
        }
    }
    QTextCursor cursor(document);
    for (const Picture &picture : pictures) {
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
}

void ManualWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("User's manual"));
    QWidget::changeEvent(event);
}
