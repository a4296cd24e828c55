#pragma once
// Draws the PTZ speed slider from pictures and lets a left click put the handle
// straight at the clicked step. One instance serves every such slider for the
// application's whole life: sliders come and go with their panels, the style stays.

#include <QCommonStyle>

class MySliderStyle : public QCommonStyle
{
    Q_OBJECT

public:
    // The shared instance, created on first use as a child of the application.
    static MySliderStyle *shared();

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QCommonStyle::polish;
    using QCommonStyle::unpolish;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // Where the handle picture's left edge goes: centred on the handle rectangle's
    // left edge, one pixel further left at the maximum so it stays inside.
    static int handlePictureX(int handleLeft, int pictureWidth, bool atMaximum);

private:
    explicit MySliderStyle(QObject *parent);
};
