#pragma once
// One look for every tool tip, whatever page it describes. A tip takes the style
// sheets of the widget it describes and of all that widget's parents, so a page
// that paints itself white with a sheet without selector paints its tips white
// too, under the tips' white text. Each tip keeps a sheet of its own instead,
// which no inherited rule overrides.

#include <QColor>
#include <QObject>
#include <QString>

class ToolTipLook : public QObject
{
public:
    // Once per application; later calls do nothing.
    static void install();
    static QString styleSheet();
    static QColor textColour();
    static QColor backgroundColour();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToolTipLook(QObject *parent) : QObject(parent) {}
};
