#include "row_buttons_fixture.h"

#include "text_fit_fixture.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/TextContrast.h"

#include <QTableWidget>
#include <QTest>

namespace RowButtons {

bool clickTheWord(OperateButton *button)
{
    QWidget *window = button->window();
    const QPoint inWindow = button->mapTo(window, button->captionRect().center());
    QWidget *there = window->childAt(inWindow);
    if (!there)
        return false;
    QTest::mouseClick(there, Qt::LeftButton, Qt::NoModifier, there->mapFrom(window, inWindow));
    return true;
}

QStringList unreadable(QTableWidget *table, int column)
{
    QWidget *viewport = table->viewport();
    const QImage shown = viewport->grab().toImage();
    QStringList found;
    int measured = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        auto *group = qobject_cast<OperatorGroupButton *>(table->cellWidget(row, column));
        if (!group)
            continue;
        for (OperateButton *button : {group->deleteButton(), group->modifyButton(), group->operateButton()}) {
            if (!button->isVisible())
                continue;
            const QPoint origin = button->mapTo(viewport, QPoint(0, 0));
            // The word's own line, not the whole height of the button.
            const int lineHeight = button->fontMetrics().height();
            QRect word = button->captionRect();
            word = QRect(word.left(), word.center().y() - lineHeight / 2, word.width(), lineHeight);
            const QList<QPair<QString, QRect>> parts{{QStringLiteral("word"), word.translated(origin)},
                                                     {QStringLiteral("picture"), button->pictureRect().translated(origin)}};
            for (const auto &part : parts) {
                ++measured;
                const double contrast = TextFit::renderedContrast(shown, part.second);
                if (contrast < TextContrast::ReadableRatio)
                    found << QStringLiteral("row %1 %2 %3: %4:1")
                                 .arg(row)
                                 .arg(button->text(), part.first)
                                 .arg(contrast, 0, 'f', 2);
            }
        }
    }
    if (measured == 0)
        found << QStringLiteral("no row buttons in column %1").arg(column);
    return found;
}

} // namespace RowButtons
