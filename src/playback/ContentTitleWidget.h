#pragma once
// The title strip of a collapsible section of the search panels: a title and a
// small toggle button. A click on the button, or a left release anywhere on the
// strip, flips the section and tells the owner, who shows or hides the content.

#include <QWidget>

class PushButton;
class QLabel;

class ContentTitleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ContentTitleWidget(QWidget *parent = nullptr);

    void setTitle(const QString &text);
    // Sets the look without telling anyone.
    void setExpanded(bool expanded);
    bool isExpanded() const;

    QLabel *titleLabel() const { return m_title; }
    PushButton *toggleButton() const { return m_button; }

signals:
    void ExpandContent();
    void CollapseContent();

public slots:
    void toggleButtonClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    PushButton *m_button;
};
