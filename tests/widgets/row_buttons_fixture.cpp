/*
 * Drives the buttons inside table rows and judges from rendered pixels how they look. The input
 * helpers send their events to whatever lies at the given point or holds the focus, so a covered
 * or unfocused button is not reached by accident. The focus helpers tie the focused cell widget to
 * its row and to the view's selection, and tabUntil checks the two against each other after each
 * Tab. The colour helpers grab the viewport, take the pixels of a word, picture or focus frame and
 * compare contrast ratios. Problems found by tabUntil and the table-wide checks come back as text,
 * empty when there are none.
 */
#include "row_buttons_fixture.h"

#include "text_fit_fixture.h"
#include "widgets/OperateButton.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/TextContrast.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QStyleHints>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace RowButtons {

// childAt finds children only, so the result is also false where nothing but the bare window lies
// under the word. Whatever is found gets the click in its own coordinates.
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

void doubleClickTheWord(OperateButton *button, bool settleBetween)
{
    doubleClickAt(button, button->captionRect().center(), settleBetween);
}

void doubleClickAt(QWidget *widget, const QPoint &inWidget, bool settleBetween)
{
    // Window and point are fixed before the first press and the widget is not touched again: the
    // first click may move or delete it, and the second must still land on the same spot.
    QWidget *window = widget->window();
    QWindow *handle = window->windowHandle();
    const QPoint at = widget->mapTo(window, inWidget);
    const QPointF global = window->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        // Close in time: the second press makes a double click of the two.
        qt_handleMouseEvent(handle, at, global, held, Qt::LeftButton, type, Qt::NoModifier,
                            ++QTest::lastMouseTimestamp);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Several turns, because work done in one turn can queue more for the next.
    if (settleBetween) {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // Later pointer events of the test are not taken for a third click.
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
    QCoreApplication::processEvents();
}

bool keyOnFocus(int key)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return false;
    QTest::keyClick(focused, Qt::Key(key));
    return true;
}

int focusedRow(const QAbstractItemView *view)
{
    const QWidget *focused = QApplication::focusWidget();
    const QAbstractItemModel *model = view->model();
    for (int row = 0; focused && row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QWidget *cell = view->indexWidget(model->index(row, column));
            // The focus may sit on a child of the cell widget, such as one button of a group, so
            // an ancestor counts too.
            if (cell && (cell == focused || cell->isAncestorOf(focused)))
                return row;
        }
    }
    return -1;
}

int selectedRow(const QAbstractItemView *view)
{
    // selectedRows lists a row only when all its columns are selected, so a single selected cell
    // in a wider table counts as no row.
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

QString tabUntil(const QAbstractItemView *view, const QWidget *wanted, int maxSteps)
{
    for (int step = 1; step <= maxSteps; ++step) {
        if (!keyOnFocus(Qt::Key_Tab))
            return QStringLiteral("nothing has the focus");
        // A focus outside the view's cell widgets gives -1 and passes unchecked. The row is
        // checked before the wanted widget, so the last step has to meet the same conditions.
        const int focused = focusedRow(view);
        if (focused >= 0) {
            const QRect shown = view->visualRect(view->model()->index(focused, 0));
            if (selectedRow(view) != focused)
                return QStringLiteral("Tab %1: the focus on row %2, row %3 highlighted")
                    .arg(step)
                    .arg(focused)
                    .arg(selectedRow(view));
            if (!view->viewport()->rect().contains(shown))
                return QStringLiteral("Tab %1: row %2 out of sight").arg(step).arg(focused);
        }
        if (QApplication::focusWidget() == wanted)
            return QString();
    }
    return QStringLiteral("not reached in %1 Tabs").arg(maxSteps);
}

double focusFrameContrast(OperateButton *button)
{
    // Relies on the button sitting in a cell widget directly inside the viewport. The viewport is
    // grabbed, not the button, so that the row behind it is in both pictures. The button must have
    // the focus on entry, or there is no frame to compare.
    QWidget *viewport = button->parentWidget()->parentWidget();
    const QRect area(button->mapTo(viewport, QPoint(0, 0)), button->size());
    const QImage focused = viewport->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    button->clearFocus();
    const QImage plain = viewport->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    button->setFocus(Qt::TabFocusReason);
    return changedContrast(focused, plain);
}

double changedContrast(const QImage &withImage, const QImage &withoutImage)
{
    const QImage with = withImage.convertToFormat(QImage::Format_RGB32);
    const QImage without = withoutImage.convertToFormat(QImage::Format_RGB32);
    // Each pixel that changed, against what lay there before.
    QVector<double> ratios;
    for (int y = 0; y < qMin(with.height(), without.height()); ++y) {
        for (int x = 0; x < qMin(with.width(), without.width()); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ratios.append(TextContrast::ratio(QColor(with.pixel(x, y)), QColor(without.pixel(x, y))));
        }
    }
    if (ratios.isEmpty())
        return 1.0;
    // The median keeps a few blended edge pixels from deciding the result. With an even count it
    // is the upper of the middle two: 1.2, 2, 3, 5 gives index 2, so 3.
    std::sort(ratios.begin(), ratios.end());
    return ratios.at(ratios.size() / 2);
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
            const QList<QPair<QString, QRect>> parts{{QStringLiteral("word"), wordRect(button, viewport)},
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
    // An empty list must mean that something was measured and all of it read, so a column without
    // visible buttons is itself a finding.
    if (measured == 0)
        found << QStringLiteral("no row buttons in column %1").arg(column);
    return found;
}

QStringList offColourWords(QTableWidget *table, int column, int textColumn)
{
    QWidget *viewport = table->viewport();
    const QImage shown = viewport->grab().toImage();
    QStringList found;
    for (int row = 0; row < table->rowCount(); ++row) {
        auto *group = qobject_cast<OperatorGroupButton *>(table->cellWidget(row, column));
        if (!group)
            continue;
        // The row's own text is the measure, not a fixed colour, so a selected row is judged by
        // the ink it has while selected.
        const QColor rowInk = renderedInk(shown, table->visualRect(table->model()->index(row, textColumn)));
        for (OperateButton *button : {group->deleteButton(), group->modifyButton(), group->operateButton()}) {
            if (!button->isVisible())
                continue;
            const QColor wordInk = renderedInk(shown, wordRect(button, viewport));
            // Glyph cores of short words need not reach the full ink: close is the same colour.
            if (TextContrast::ratio(wordInk, rowInk) > 1.5)
                found << QStringLiteral("row %1 %2: %3 beside %4").arg(row).arg(button->text(), wordInk.name(), rowInk.name());
        }
    }
    return found;
}

QRect wordRect(const OperateButton *button, const QWidget *ancestor)
{
    // The word's own line, not the whole height of the button.
    const int lineHeight = button->fontMetrics().height();
    const QRect caption = button->captionRect();
    // With a caption from 0 to 29 and a line height of 16, the centre is 14 and the word's
    // rectangle runs from 6 to 21.
    const QRect word(caption.left(), caption.center().y() - lineHeight / 2, caption.width(), lineHeight);
    return word.translated(button->mapTo(ancestor, QPoint(0, 0)));
}

QColor renderedInk(const QImage &image, const QRect &rect)
{
    const QVector<QColor> pixels = TextFit::pixelsByLuminance(image, rect);
    if (pixels.isEmpty())
        return QColor();
    // The pixels come ordered by luminance, so the middle one is the background as long as that
    // fills more than half of the rectangle: with 80 white and 20 black pixels, index 50 is white
    // and black is returned.
    const QColor background = pixels.at(pixels.size() / 2);
    return *std::max_element(pixels.cbegin(), pixels.cend(), [&background](const QColor &a, const QColor &b) {
        return TextContrast::ratio(a, background) < TextContrast::ratio(b, background);
    });
}

} // namespace RowButtons
