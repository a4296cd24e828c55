/*
 * Finds the item view around a cell widget by walking up its parents, then asks that view's
 * selection and palette how the widget should look. Nothing is cached, so each call reflects the
 * present state.
 */
#include "widgets/CellSelection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace CellSelection {

namespace {

const QAbstractItemView *viewAndViewport(const QWidget *widget, const QWidget **viewport)
{
    // Begins at the parent, because the widget must lie inside the viewport and not be it. The
    // viewport is written only on a match.
    for (const QWidget *inner = widget->parentWidget(); inner; inner = inner->parentWidget()) {
        const auto *view = qobject_cast<const QAbstractItemView *>(inner->parentWidget());
        if (view && view->viewport() == inner) {
            *viewport = inner;
            return view;
        }
    }
    return nullptr;
}

} // namespace

const QAbstractItemView *viewOf(const QWidget *widget)
{
    const QWidget *viewport = nullptr;
    return viewAndViewport(widget, &viewport);
}

bool isSelected(const QWidget *widget)
{
    const QWidget *viewport = nullptr;
    const QAbstractItemView *view = viewAndViewport(widget, &viewport);
    if (!view || !view->selectionModel())
        return false;
    // indexAt expects viewport coordinates; mapTo is valid here because the walk proved the
    // viewport to be an ancestor.
    const QModelIndex index = view->indexAt(widget->mapTo(viewport, widget->rect().center()));
    return index.isValid() && view->selectionModel()->isSelected(index);
}

QColor textColour(const QWidget *widget)
{
    const QAbstractItemView *view = viewOf(widget);
    const QPalette &colours = view ? view->palette() : widget->palette();
    return colours.color(isSelected(widget) ? QPalette::HighlightedText : QPalette::Text);
}

} // namespace CellSelection
