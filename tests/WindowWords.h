#pragma once
// Every word a grid window can show, shown in each window of a grid in turn:
// what does not read whole. A word reads whole when its label holds its text
// (wrapped where it needs to), the label lies inside its window, and where only
// the shorter word fits, the label's tip holds the whole text.

#include "text_fit_fixture.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"

#include <QLabel>
#include <QStringList>

struct WindowWords
{
    QStringList faults;
    // Words that showed as their shorter word.
    int shortened = 0;
};

inline WindowWords windowWordsOf(RealTimeMonitor *grid)
{
    WindowWords words;
    for (int kind = 1; kind <= 10; ++kind) {
        const QString whole = SingleScreen::noticeTextOf(kind);
        if (whole.isEmpty())
            continue;
        for (int index = 1; index <= grid->wndNum(); ++index) {
            SingleScreen *window = grid->singleScreen(index);
            grid->showNoticeText(index, kind, true);
            const QLabel *label = window->noticeLabel();
            const QString where =
                QStringLiteral("window %1 (%2 x %3): ").arg(index).arg(window->width()).arg(window->height());
            if (!label->isVisible())
                words.faults << where + QStringLiteral("\"%1\" is not shown").arg(whole);
            for (const QString &cut : TextFit::cutTexts(label))
                words.faults << where + cut;
            if (!window->rect().contains(label->geometry()))
                words.faults << where + QStringLiteral("\"%1\" lies outside it").arg(label->text());
            if (label->text() != whole) {
                ++words.shortened;
                if (label->text() != SingleScreen::noticeShortTextOf(kind) || label->toolTip() != whole)
                    words.faults << where
                                        + QStringLiteral("\"%1\" with the tip \"%2\" for \"%3\"")
                                              .arg(label->text(), label->toolTip(), whole);
            }
            grid->showNoticeText(index, kind, false);
        }
    }
    return words;
}
