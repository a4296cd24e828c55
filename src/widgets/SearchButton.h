#pragma once
// The search / return button at the right end of a search field. Its name and
// tool tip follow its picture.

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

protected:
    void changeEvent(QEvent *event) override;

private:
    void nameAfterPicture();

    bool m_searchMode = false;
    bool m_showsReturn = false;
};
