#pragma once
// The dialog that adds or changes a map or a hot zone: name, picture and
// description. Save checks the input, judges the picture by its content, refuses
// a taken name when adding, and copies a new picture into the map picture folder.

#include "emap/MapEditRules.h"
#include "emap/MapPicture.h"

#include "records/SharedRecords.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class EMapEditWidget : public QDialog
{
    Q_OBJECT

public:
    explicit EMapEditWidget(QWidget *parent = nullptr);

    void setAddMode(bool add);
    bool addMode() const { return m_addMode; }
    void setMapInfo(const MapDBInfo &map);
    // Copies name, url and mark; the other fields of out stay as they are.
    void getMapInfo(MapDBInfo &out) const;

    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *pictureEdit() const { return m_pictureEdit; }
    QPlainTextEdit *describeEdit() const { return m_describeEdit; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    static QString problemText(MapEditRules::Problem problem);
    // The picture Save judged, decoded; handed over once, so it is decoded once.
    QImage takeCheckedPicture();

public slots:
    void onSlotClickedChoose();
    void onSlotClickedSave();
    void onSlotClickedCancel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What Save says of a picture refused as too large: the rule it broke;
    // empty for a picture that is usable or no picture at all.
    static QString tooLargeText(MapPicture::Verdict verdict);
    void retranslate();

    MapDBInfo m_mapInfo;
    QImage m_checkedPicture;
    bool m_addMode = true;
    bool m_dragging = false;
    QPoint m_pressPos;
    QLabel *m_nameLabel;
    QLabel *m_pictureLabel;
    QLabel *m_describeLabel;
    QLineEdit *m_nameEdit;
    QLineEdit *m_pictureEdit;
    QPlainTextEdit *m_describeEdit;
    QPushButton *m_chooseButton;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;
};
