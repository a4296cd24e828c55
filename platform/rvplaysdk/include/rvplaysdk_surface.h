#pragma once
// The device context of the draw callback, for C++ hosts: the picture being
// shown, which the host may read or paint over during the callback.

#include "rvplaysdk.h"

#include <QImage>

struct RVPLAY_Surface
{
    QImage image;
};
