/*
 * Picks a box's item by its data instead of its position; the int and text forms only choose the
 * label and leave the work to selectStored.
 */
#include "admin/SettingsBoxes.h"

#include <QComboBox>

namespace SettingsBoxes {

void selectStored(QComboBox *box, const QVariant &stored, const QString &shown)
{
    int index = box->findData(stored);
    if (index < 0) {
        box->addItem(shown, stored);
        // New items go to the end: a box of three gets it at index 3.
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void selectStoredIndex(QComboBox *box, int stored)
{
    selectStored(box, stored, QString::number(stored));
}

void selectStoredText(QComboBox *box, const QString &stored)
{
    // An empty text counts as nothing stored, so no blank item is added.
    if (stored.isEmpty()) {
        if (box->count() > 0)
            box->setCurrentIndex(0);
        return;
    }
    selectStored(box, stored, stored);
}

} // namespace SettingsBoxes
