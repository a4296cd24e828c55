#include "widgets/SearchButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>

SearchButton::SearchButton(QLineEdit *edit) : QPushButton(edit)
{
    setObjectName(QStringLiteral("search"));
    setFixedWidth(35);
    setFixedHeight(edit->sizeHint().height());
    // The stop of Tab right after its field (made later, it would come last):
    // Space presses it, searching or, on a filtered list, showing all again.
    setFocusPolicy(Qt::TabFocus);
    setTabOrder(edit, this);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(edit);
    layout->setContentsMargins(0, 0, 0, 3);
    layout->addStretch();
    layout->addWidget(this);
    edit->setTextMargins(0, 1, 35, 1);
    setSearchIcon();
    connect(this, &QPushButton::clicked, this, &SearchButton::clickedslot, Qt::QueuedConnection);
}

void SearchButton::setSearchIcon()
{
    m_showsReturn = false;
    nameAfterPicture();
    setStyleSheet(QStringLiteral(
        "QPushButton#search{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/search);}"
        "QPushButton#search:hover,pressed{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/search_hover);}"));
}

void SearchButton::setReturnIcon()
{
    m_showsReturn = true;
    nameAfterPicture();
    setStyleSheet(QStringLiteral(
        "QPushButton#search{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/return);}"
        "QPushButton#search:hover,pressed{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/return_hover);}"));
}

void SearchButton::nameAfterPicture()
{
    // The picture alone says what a press does; the name and tip say it in words.
    const QString name = m_showsReturn ? tr("Show all") : tr("Search");
    setAccessibleName(name);
    setToolTip(name);
}

void SearchButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        nameAfterPicture();
    QPushButton::changeEvent(event);
}

void SearchButton::setSearchMode(bool on)
{
    m_searchMode = on;
}

void SearchButton::clickedslot()
{
    m_searchMode = !m_searchMode;
    emit searchButtonClicked(m_searchMode);
}
