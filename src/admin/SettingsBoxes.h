#pragma once
// Boxes of the settings pages whose items carry the stored value as data. A
// stored value that is in no item (an index out of range, a storage root that
// is gone) gets an item of its own, so it is shown and saved back unchanged
// rather than replaced by -1 or the first item.

#include <QString>
#include <QVariant>

class QComboBox;

namespace SettingsBoxes {

// Makes the item whose data equals `stored` current, adding one for it when
// none has it; `shown` is that added item's text.
void selectStored(QComboBox *box, const QVariant &stored, const QString &shown);
void selectStoredIndex(QComboBox *box, int stored);
void selectStoredText(QComboBox *box, const QString &stored);

} // namespace SettingsBoxes
