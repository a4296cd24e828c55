/*
 * Builds a strip of four page buttons, a page box, a count label and two export buttons, and lends
 * its owner helpers for table style, export path and outline. The owner drives it: showCount()
 * stores the numbers and writes the label, while setPageNumber() writes only the box, so a page
 * change needs both calls. The stored numbers let a language change rebuild the label without
 * asking the owner again. Button clicks are not handled here.
 */
#include "event/TablePagerBar.h"

#include "event/EventExport.h"
#include "widgets/ExportFileDialog.h"
#include "widgets/LayoutPushButton.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

TablePagerBar::TablePagerBar(QWidget *parent) : QWidget(parent)
{
    // The QWidget selector also reaches the children, which is why the export buttons carry a
    // sheet of their own for a white background.
    setStyleSheet(QStringLiteral("QWidget{ background:#f2f5fc; }"));
    auto *pager = new QHBoxLayout(this);
    const char *icons[4] = {":/common/first-page", ":/common/prev-page", ":/common/next-page", ":/common/last-page"};
    // The icon order has to match the values of First, Previous, Next and Last: index 1 loads
    // prev-page, so Previous must be 1, or a button would show the wrong arrow.
    for (int i = 0; i < 4; ++i) {
        m_pageButtons[i] = new LayoutPushButton(this);
        m_pageButtons[i]->setImages(QStringLiteral(":/common/pageto"), QString::fromLatin1(icons[i]));
        m_pageButtons[i]->setShowIcon(true);
    }
    m_pageBox = new QLineEdit(QStringLiteral("1"), this);
    m_pageBox->setFixedWidth(50);
    m_pageBox->setAlignment(Qt::AlignCenter);
    // Disabled, so the box displays the page but takes no typing.
    m_pageBox->setEnabled(false);
    m_pageLabel = new QLabel(this);
    m_exportPage = new QPushButton(this);
    m_exportPage->setFixedWidth(86);
    m_exportAll = new QPushButton(this);
    m_exportAll->setFixedWidth(74);
    for (QPushButton *button : {m_exportPage, m_exportAll})
        button->setStyleSheet(QStringLiteral("QPushButton{ background:#ffffff; border:1px solid #c8c9cd;"
                                             "border-radius:3px;min-height:23px; }QPushButton::hover{ color:#ff0000; }"));
    pager->addWidget(m_pageButtons[First]);
    pager->addWidget(m_pageButtons[Previous]);
    pager->addWidget(m_pageBox);
    pager->addWidget(m_pageButtons[Next]);
    pager->addWidget(m_pageButtons[Last]);
    pager->addWidget(m_pageLabel);
    pager->addStretch();
    pager->addWidget(m_exportPage);
    pager->addWidget(m_exportAll);
    // Comes last because it dereferences the buttons created above.
    translateLanguage();
}

void TablePagerBar::translateLanguage()
{
    m_pageButtons[First]->setToolTip(tr("First"));
    m_pageButtons[Previous]->setToolTip(tr("PrevPage"));
    m_pageButtons[Next]->setToolTip(tr("NextPage"));
    m_pageButtons[Last]->setToolTip(tr("Last"));
    // Copies the tooltips just set, so it has to follow them; otherwise assistive tools would read
    // out the previous language.
    for (LayoutPushButton *button : m_pageButtons)
        button->setAccessibleName(button->toolTip());
    m_exportPage->setText(tr("Export Page"));
    m_exportAll->setText(tr("Export All"));
    // Before the first showCount() the label stays empty instead of claiming there are no records.
    if (m_countShown)
        showCountText();
}

void TablePagerBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}

void TablePagerBar::showCount(int page, int pages, qint64 total)
{
    m_countShown = true;
    m_page = page;
    m_pages = pages;
    m_total = total;
    showCountText();
}

void TablePagerBar::showCountText()
{
    // Page 2 of 7 with 130 records gives "page 2 of 7, total 130"; a total of 0 or less gives "no
    // records" whatever the page numbers are.
    m_pageLabel->setText(m_total <= 0 ? tr("no records")
                                      : tr("page %1 of %2, total %3").arg(m_page).arg(m_pages).arg(m_total));
}

void TablePagerBar::setPageNumber(int page)
{
    m_pageBox->setText(QString::number(page));
}

QString TablePagerBar::pageText() const
{
    return m_pageLabel->text();
}

QString TablePagerBar::pageBoxText() const
{
    return m_pageBox->text();
}

QString TablePagerBar::askExportPath(QWidget *parent, const FileChooser &chooser)
{
    // The proposal is the local time without a suffix, such as ./20240305140709 for 14:07:09 on 5
    // March 2024.
    const QString proposed =
        QStringLiteral("./%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
    // A chooser, when given, takes the place of the dialog.
    const QString answer = chooser ? chooser(parent, proposed)
                                   : ExportFileDialog::ask(parent, tr("Save File"), proposed,
                                                           tr("Save Excel Files (*.xlsx)"), QStringLiteral("xlsx"));
    // An empty answer stays empty and gets no suffix, so callers can test for it and write
    // nothing.
    return answer.isEmpty() ? QString() : EventExport::withSuffix(answer);
}

void TablePagerBar::setUpTable(QTableWidget *table, const QString &extraStyle)
{
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->setVisible(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setAlternatingRowColors(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    // Replaces the sheet the table had, so additional rules belong in extraStyle; being appended
    // last, they win over equally specific ones here.
    table->setStyleSheet(QStringLiteral(
        "QHeaderView::section{ min-height:33px; background:#f2f5fc; border:none; border-right:1px solid #c8c9cd;"
        " border-bottom:1px solid #c8c9cd; color:#333333; }"
        "QTableWidget{ alternate-background-color:#eeeff1; selection-background-color:#228833;"
        " selection-color:#ffffff; }") + extraStyle);
}

void TablePagerBar::paintOutline(QWidget *owner) const
{
    // Painting on the owner is only allowed during the owner's own paint event, so this has to be
    // called from there.
    QPainter painter(owner);
    painter.fillRect(owner->rect(), Qt::white);
    painter.setPen(QColor(QStringLiteral("#c8c9cd")));
    // A one-pixel pen draws one pixel beyond the given size: for an owner 200 wide, 199 covers
    // columns 0 to 199, and 200 would lose the right edge.
    painter.drawRect(0, 0, owner->width() - 1, owner->height() - 1);
    // The geometry is relative to the bar's parent, so the line fits only when the owner is that
    // parent.
    const QRect bar = geometry();
    painter.drawLine(bar.left(), bar.top(), bar.right(), bar.top());
}
