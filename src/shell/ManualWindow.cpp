#include "shell/ManualWindow.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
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
    if (!page.isFile() || !page.isReadable())
        return false;
    // The style sheet the PDF is rendered with lies beside the page.
    QFile style(page.dir().filePath(QStringLiteral("manual.css")));
    if (style.open(QIODevice::ReadOnly))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(style.readAll()));
    // Relative picture names resolve against the page's own folder.
    m_browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    return !m_browser->document()->isEmpty();
}

void ManualWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("User's manual"));
    QWidget::changeEvent(event);
}
