#pragma once
// The e-map work area: the map view beside a device tree, the mode buttons and
// the editing buttons below. View mode only looks, pans and zooms; edit mode
// shows the editing buttons, lets items move and takes channels dropped from the tree.

#include <QWidget>

class EMapGraphicsView;
class EmapDeviceTree;
class QPushButton;
class QSplitter;
class QVBoxLayout;

class EMapMainWidget : public QWidget
{
    Q_OBJECT

public:
    enum Button { ViewMode, EditMode, EditMap, DeleteMap, AddHotzone, EditHotzone, DeleteHotzone, DeleteDevice,
                  ButtonCount };

    explicit EMapMainWidget(QWidget *parent = nullptr);

    EMapGraphicsView *view() const { return m_view; }
    EmapDeviceTree *deviceTree() const { return m_tree; }
    QSplitter *splitter() const { return m_splitter; }
    QPushButton *button(Button which) const { return m_buttons[which]; }
    bool isEditMode() const { return m_editMode; }

public slots:
    void onClickedPreviewMap();
    void onClickedEditMap();
    void onMapIsNull(bool isNull);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void setEditButtonsVisible(bool visible);

    QVBoxLayout *m_layout;
    QSplitter *m_splitter;
    EMapGraphicsView *m_view;
    QWidget *m_sidePanel;
    QWidget *m_buttonBar;
    EmapDeviceTree *m_tree;
    QPushButton *m_buttons[ButtonCount];
    bool m_editMode = false;
};
