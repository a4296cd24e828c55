#pragma once
// Precompiled once and reused by every target: the Qt headers nearly every file includes.
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtSql>
#endif
