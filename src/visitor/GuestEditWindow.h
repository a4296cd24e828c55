#pragma once
// The modal dialog that enrols one person: name, sex, organisation, credential,
// unit and a face photo taken from the next face capture of any camera, whose
// feature the logic library extracts. Saving stores the person, writes the
// photo into "facedb" in the data folder and pushes the feature (903); the person
// counts as added only once the face library took the feature.
//
// Captures arrive through the alarm delivery centre; the dialog never opens a
// modal box inside a delivery, it shows its messages once the delivery returned.

#include "core/MessageDispatcher.h"
#include "visitor/FaceFeatureAdd.h"
#include "visitor/VisitorRecords.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class MessageCenter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Label;
class YMenu;

class GuestEditWindow : public QWidget, public MessageDispatcher
{
    Q_OBJECT
public:
    explicit GuestEditWindow(QWidget *parent = nullptr);
    ~GuestEditWindow() override;

    void dispatchAlarmMessage(DEVICENOTICE *notice) override;
    void setBlackMode(bool on);
    // -1 when a check or the store refused the input, 0 otherwise.
    int save(bool keepOpen);
    void saveAndContinue();
    void takePicture();
    void onOrgPicked(const QString &title, const QString &key);

    // Where person photos go: "facedb" in the data folder.
    static QString photoFolder();

signals:
    // A person of that organisation was stored and taken by the face library.
    void personAdded(int org);

public:
    // For tests and the screenshots.
    bool isCaptureArmed() const { return m_captureArmed; }
    bool isFeatureReady() const { return m_featureReady; }
    bool isAwaitingFaceLibrary() const { return m_awaitingFaceLibrary; }
    const perinfo &record() const { return m_record; }
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *numberEdit() const { return m_numberEdit; }
    QLineEdit *unitEdit() const { return m_unitEdit; }
    QComboBox *sexBox() const { return m_sexBox; }
    QComboBox *credentialBox() const { return m_credentialBox; }
    QPushButton *organisationButton() const { return m_orgButton; }
    QPushButton *takePicButton() const { return m_takePicButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *saveAndContinueButton() const { return m_saveContinueButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    YMenu *organisationMenu() const { return m_orgMenu; }
    QLabel *photoFrame() const { return m_photoFrame; }
    Label *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildOrganisationMenu();
    void setTitle(const QString &title);
    void showOrganisation(const QString &name);
    void addChildMenus(YMenu *menu, int orgId, int depth);
    void closeDialog();
    // Posts the stored person's feature and waits for the library's answer, busy meanwhile.
    FaceFeatureAdd::Outcome addToFaceLibrary();
    // Empties the form for the next guest of the same organisation and unit.
    void resetForm();
    void inform(const QString &text);
    void informLater(const QString &text);
    // The capture's picture within the picture limit; false, with a message, otherwise.
    bool decodeCapture(DEVICENOTICE *notice, QImage &image);

    bool m_dragging = false;
    bool m_captureArmed = false;
    bool m_featureReady = false;
    bool m_blackMode = false;
    bool m_awaitingFaceLibrary = false;
    QList<struct ginfo> m_orgList;
    int m_featureLength = 0;
    QString m_sourcePicturePath;
    QImage m_capturedImage;
    QPixmap m_shadow;
    QPoint m_pressOffset;
    YMenu *m_orgMenu = nullptr;
    perinfo m_record;
    // Left on teardown only when the centre is still there.
    QPointer<MessageCenter> m_messageCenter;

    Label *m_title = nullptr;
    QPushButton *m_closeButton = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLabel *m_sexLabel = nullptr;
    QComboBox *m_sexBox = nullptr;
    QLabel *m_orgLabel = nullptr;
    QPushButton *m_orgButton = nullptr;
    QLabel *m_credentialLabel = nullptr;
    QComboBox *m_credentialBox = nullptr;
    QLabel *m_numberLabel = nullptr;
    QLineEdit *m_numberEdit = nullptr;
    QLabel *m_unitLabel = nullptr;
    QLineEdit *m_unitEdit = nullptr;
    QLabel *m_picInfoLabel = nullptr;
    QLabel *m_idCardFrame = nullptr;
    QLabel *m_photoFrame = nullptr;
    QPushButton *m_takePicButton = nullptr;
    QPushButton *m_saveContinueButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};
