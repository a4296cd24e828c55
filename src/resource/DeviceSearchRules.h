#pragma once
// The search field of the added-devices panel as rules: its placeholder
// ("Search" or "搜索", never a key) and the cursor that steps through the
// matches and wraps around.

#include <QString>

namespace DeviceSearchRules {

bool isPlaceholder(const QString &text);

struct FieldText
{
    QString text;
    bool placeholder = false;
};

// What the field holds after the operator's edit left text in it: an empty
// field shows the placeholder again; typing in front of the placeholder keeps
// only what was typed.
FieldText afterEdit(const QString &text, const QString &placeholder);

// Steps the cursor (0: start over) through count matches and returns the
// 1-based match to select, 0 when there is none.
int nextMatch(int &cursor, int count);

} // namespace DeviceSearchRules
