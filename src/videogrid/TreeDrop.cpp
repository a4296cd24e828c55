/*
 * Turns the text of a drag into an Item, checking the key's length and its two numbers before its
 * kind; input failing a check yields kind None.
 */
#include "videogrid/TreeDrop.h"

#include "core/TreeItemKey.h"

#include <QMimeData>

namespace TreeDrop {

namespace {

bool isNumber(const QStringRef &text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace

Item read(const QString &key)
{
    Item item;
    // "%06d%06d%01d": two six-place numbers and the kind.
    if (key.size() != 13 || !isNumber(key.midRef(0, 6)) || !isNumber(key.midRef(6, 6)))
        return item;
    // The checks above leave the kind itself untested, so other kinds fall to default and stay
    // None.
    switch (TreeItemKey::kind(key)) {
    case TreeItemKey::Channel:
        item.kind = Item::Channel;
        item.deviceId = TreeItemKey::firstNumber(key);
        item.channelId = TreeItemKey::secondNumber(key);
        break;
    case TreeItemKey::Group:
        item.kind = Item::Group;
        // Only the second number is read for a group; deviceId and channelId stay 0.
        item.groupId = TreeItemKey::secondNumber(key);
        break;
    default:
        break;
    }
    return item;
}

Item read(const QMimeData *data)
{
    if (!data || !data->hasFormat(QLatin1String(kFormat)))
        return Item();
    return read(QString::fromUtf8(data->data(QLatin1String(kFormat))));
}

} // namespace TreeDrop
