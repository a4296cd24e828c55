#include "widgets/SearchButton.h"

#include <QHBoxLayout>
#include <QLineEdit>

SearchButton::SearchButton(QLineEdit *edit) : QPushButton(edit)
{
    setObjectName(QStringLiteral("search"));
    setFixedWidth(35);
    setFixedHeight(edit->sizeHint().height());
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(tr("Search"));
    setToolTip(tr("Search"));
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
    setStyleSheet(QStringLiteral(
        "QPushButton#search{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/search);}"
        "QPushButton#search:hover,pressed{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/search_hover);}"));
}

void SearchButton::setReturnIcon()
{
    setStyleSheet(QStringLiteral(
        "QPushButton#search{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/return);}"
        "QPushButton#search:hover,pressed{background:transparent;background-repeat:no-repeat;"
        "background-image:url(:/deviceTree/return_hover);}"));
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
