#pragma once
// What the plan wizard's pages share: their buttons, combo look and the cancel question.

#include <QString>

class QPushButton;
class QWidget;

namespace PlanWizardLook {

QPushButton *stepButton(const QString &text, QWidget *parent);
QString comboStyle();
// "Are you sure to cancel?": true on Yes only; a dismissed box keeps the wizard.
bool confirmCancel(QWidget *parent);

} // namespace PlanWizardLook
