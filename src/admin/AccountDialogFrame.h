#pragma once
// What the user and role dialogs share: the frameless white dialog with its
// thin frame and coloured top strip, dragged by the mouse, and its style sheet;
// the form of a name, the menu and channel rights trees, a remark, Save and
// Cancel; the add or modify mode and the name's refusal of special characters.

#include <QDialog>
#include <QPoint>

#include <functional>

class NameCharacterValidator;
class OrgnizationTree;
class PermissionTree;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class AccountDialogFrame : public QDialog
{
    Q_OBJECT
public:
    explicit AccountDialogFrame(QWidget *parent);

    enum Mode { AddMode = 0, ModifyMode = 1 };
    Mode mode() const { return m_mode; }

    // Every message of the dialogs: the message title and an Ok button.
    void showNotice(const QString &text);
    QString messageTitle() const { return m_messageTitle; }

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *markEdit() const { return m_markEdit; }
    PermissionTree *menuTree() const { return m_menuTree; }
    OrgnizationTree *channelTree() const { return m_channelTree; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

protected:
    // Lays out the form: the name on row 0 (its edit over nameColumns columns),
    // extraRows rows the dialog fills itself, then rights, remark and buttons.
    // kind names the widgets ("user": userNameEdit, saveUserButton, ...). The
    // dialog's own widgets are made by makeExtras right after the name edit,
    // so that Tab walks the form from top to bottom.
    void buildForm(const QString &kind, int extraRows, int nameColumns,
                   const std::function<void()> &makeExtras = {});
    QGridLayout *formGrid() const { return m_grid; }
    // The texts of the shared part of the form, with the name's label.
    void translateForm(const QString &nameLabel);
    // A record shown for adding (id 0) or modifying: trees cleared, name and remark filled.
    void showRecord(int id, const char *name, const char *mark);
    // Cancel: the channel checks, name and remark go.
    void clearForm();
    void setMessageTitle(const QString &title) { m_messageTitle = title; }
    void paintEvent(QPaintEvent *event) override;
    // Each opening starts on the first field the operator may change.
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_messageTitle;
    Mode m_mode = AddMode;
    QGridLayout *m_grid = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
    QLabel *m_markLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    NameCharacterValidator *m_nameValidator = nullptr;
    PermissionTree *m_menuTree = nullptr;
    OrgnizationTree *m_channelTree = nullptr;
    QLineEdit *m_markEdit = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_pressed = false;
    QPoint m_pressPosition;
};
