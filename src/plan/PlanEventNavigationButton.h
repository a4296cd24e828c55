#pragma once
// One step of the wizard's step strip: number picture, caption, current or not.

#include <QPixmap>
#include <QWidget>

class PlanEventNavigationButton : public QWidget
{
    Q_OBJECT
public:
    explicit PlanEventNavigationButton(const QString &text, QWidget *parent = nullptr);

    bool loadPixmap(const QString &path);
    void setSelected();
    void setUnselected();
    void setText(const QString &text);
    bool isSelected() const { return m_selected; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_icon;
    QString m_text;
    bool m_selected = false;
};
