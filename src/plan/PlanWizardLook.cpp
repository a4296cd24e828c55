/*
 * Supplies the wizard's pages with one look and one cancel question, through functions that keep
 * no state. Pages create their buttons here, apply the combo style to their own boxes and ask
 * before they give up.
 */
#include "plan/PlanWizardLook.h"

#include "widgets/YMessageBox.h"

#include <QCoreApplication>
#include <QPushButton>

namespace PlanWizardLook {

QPushButton *stepButton(const QString &text, QWidget *parent)
{
    // The parent owns the button and deletes it, so callers only keep a pointer.
    auto *button = new QPushButton(text, parent);
    button->setFixedSize(65, 23);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{border-style:solid;border-width:1px;border-color:lightgray;}"
        "QPushButton:hover{border-style:solid;border-width:1px;border-color:lightgreen;}"
        "QPushButton:pressed{border-style:solid;border-width:1px;border-color:blue;}"));
    return button;
}

QString comboStyle()
{
    return QStringLiteral("QComboBox{border-style:solid;border-width:1px;border-color:lightgray;background-color:white;}"
                          "QComboBox::down-arrow{image:url(:/common/down-arrow_hover);}"
                          "QComboBox::drop-down{border:0px;}");
}

bool confirmCancel(QWidget *parent)
{
    // A free function has no tr() of its own, so the texts are looked up under the fixed context
    // "PlanWizard".
    return YMessageBox::showMessage(parent, QCoreApplication::translate("PlanWizard", "Information"),
                                    QCoreApplication::translate("PlanWizard", "Are you sure to cancel?"),
                                    YMessageBox::Yes | YMessageBox::No)
           == YMessageBox::Yes;
}

} // namespace PlanWizardLook
