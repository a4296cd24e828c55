#pragma once
// The search / return button at the right end of a search field.

#include <QPushButton>

class QLineEdit;

class SearchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit SearchButton(QLineEdit *edit);

    void setSearchIcon();
    void setReturnIcon();
    // Sets the mode without a signal, e.g. back to false after an empty search.
    void setSearchMode(bool on);
    bool searchMode() const { return m_searchMode; }

signals:
    void searchButtonClicked(bool search);

public slots:
    void clickedslot();

private:
    bool m_searchMode = false;
};
