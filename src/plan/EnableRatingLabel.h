#pragma once
// One legend item of the plan levels: a filled circle in the level's colour over its name.

#include <QWidget>

class EnableRatingLabel : public QWidget
{
    Q_OBJECT
public:
    EnableRatingLabel(const QString &color, const QString &caption, QWidget *parent = nullptr);
};
