#pragma once
// What the match panel's checks share, with the desk alone and in the running
// client: how the matched person's details read as drawn.

#include "text_fit_fixture.h"

#include "visitor/RegistrationPanels.h"

#include <QLabel>
#include <QStringList>

// One line per fault of the details on show: a caption missing or not whole
// with its colon, a label drawn over another or cut at the panel's edges, a
// value that is neither whole nor a head of the expected text ending with "…"
// with the whole text as its tip. Empty when the panel reads right.
inline QStringList matchPanelWordFaults(MatchResultWidget *panel, const QString &name, const QString &sex,
                                        const QString &type, const QString &company)
{
    PersonalInfoWidget *details = panel->personInfo();
    QStringList captions;
    for (QLabel *label : details->findChildren<QLabel *>()) {
        if (!qobject_cast<ElidedLabel *>(label) && label->isVisible())
            captions << label->text();
    }
    captions.sort();
    QStringList faults;
    const QStringList expected{"Company:", "Memo:", "Name:", "Sex:", "Type:"};
    if (captions != expected)
        faults << QStringLiteral("captions: ") + captions.join(QLatin1Char(' '));
    faults << TextFit::cutTexts(panel) << TextFit::overlappingLabels(details);
    const QList<QPair<ElidedLabel *, QString>> values{
        {details->nameValue, name}, {details->sexValue, sex}, {details->typeValue, type}, {details->companyValue, company}};
    for (const auto &value : values) {
        const QString fault = TextFit::elisionFault(value.first, value.second);
        if (!fault.isEmpty())
            faults << fault;
    }
    return faults;
}
