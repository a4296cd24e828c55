#include "visitor/GuestEditWindow.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/MessageCenter.h"
#include "visitor/EscapeKey.h"
#include "visitor/FaceFeatureAdd.h"
#include "visitor/OrganisationKey.h"
#include "visitor/PersonPhotoFolder.h"
#include "visitor/PersonRemovals.h"
#include "visitor/VisitorPhoto.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorLogging.h"
#include "visitor/VisitorStyles.h"
#include "widgets/Label.h"
#include "widgets/TextByteLimit.h"
#include "widgets/WindowPlacement.h"
#include "widgets/PlainTextLabels.h"
#include "widgets/YMenu.h"
#include "widgets/YMessageBox.h"

#include "Vellix.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kFirstFaceType = 151;
constexpr int kOrganisationButtonWidth = 100;
constexpr int kLastFaceType = 156;
// Deeper organisation trees can only come from a cycle in the stored parent ids.
constexpr int kMaxMenuDepth = 32;

QLabel *fixedLabel(const QString &text, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(text);
    if (width > 0)
        label->setMinimumWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A face photo is the operator's alone, like the store that names it.
bool writePhoto(const QImage &photo, int personId)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    return buffer.open(QIODevice::WriteOnly) && photo.save(&buffer, "JPG")
        && PersonPhotoFolder::writePhoto(personId, jpeg);
}

} // namespace

GuestEditWindow::GuestEditWindow(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::centreOnFirstShow(this);
    setFixedSize(543, 544);
    setStyleSheet(QString::fromLatin1(VisitorStyles::kEditDialog));
    m_shadow.load(QStringLiteral(":/background/shadow"));
    SqlVistorDatabase::instance()->getOrgList(m_orgList);

    setTitle(tr("Add Guest"));
    m_closeButton = new QPushButton(QStringLiteral("X"), this);
    m_closeButton->setFixedSize(15, 15);
    m_closeButton->move(width() - 22, 10);
    m_closeButton->setStyleSheet(QString::fromLatin1(VisitorStyles::kCloseButton));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));

    m_nameLabel = fixedLabel(tr("Name:"), 40, Qt::AlignLeft);
    m_nameEdit = new QLineEdit;
    m_nameEdit->setFixedWidth(100);
    m_sexLabel = fixedLabel(tr("Gender:"), 0, Qt::AlignRight);
    m_sexBox = new QComboBox;
    m_sexBox->addItems({tr("Male"), tr("Female")});
    // As wide as its longest word, in whatever language and style it is drawn.
    m_sexBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_orgLabel = fixedLabel(tr("Organization:"), 40, Qt::AlignLeft);
    m_orgButton = new QPushButton(tr("Please Select"));
    m_orgButton->setFixedWidth(kOrganisationButtonWidth);
    m_orgMenu = new YMenu(this);
    m_orgButton->setMenu(m_orgMenu);
    m_credentialLabel = fixedLabel(tr("Cred:"), 40, Qt::AlignRight);
    m_credentialBox = new QComboBox;
    m_credentialBox->addItems({tr("ID Card"), tr("Passport"), tr("Driver's license")});
    m_credentialBox->setFixedWidth(100);
    m_numberLabel = fixedLabel(tr("Number:"), 0, Qt::AlignRight);
    m_numberEdit = new QLineEdit;
    m_numberEdit->setFixedWidth(155);
    m_unitLabel = fixedLabel(tr("Unit:"), 40, Qt::AlignLeft);
    m_unitEdit = new QLineEdit;

    TextByteLimit::limitBytes(m_nameEdit, VisitorText::bytesOf(&perinfo::name));
    TextByteLimit::limitBytes(m_numberEdit, VisitorText::bytesOf(&perinfo::certificate));
    TextByteLimit::limitBytes(m_unitEdit, VisitorText::bytesOf(&perinfo::company));

    auto *firstGrid = new QGridLayout;
    firstGrid->setContentsMargins(50, 50, 50, 0);
    firstGrid->setVerticalSpacing(10);
    // Captions right-aligned against their boxes keep a gap from them.
    firstGrid->setHorizontalSpacing(6);
    firstGrid->addWidget(m_nameLabel, 0, 0);
    firstGrid->addWidget(m_nameEdit, 0, 1, Qt::AlignLeft);
    firstGrid->addWidget(m_sexLabel, 0, 2);
    firstGrid->addWidget(m_sexBox, 0, 3, Qt::AlignLeft);
    firstGrid->addWidget(m_orgLabel, 1, 0);
    // The row is the button's alone: a long organisation name may take it up to the unit box's width.
    firstGrid->addWidget(m_orgButton, 1, 1, 1, 3, Qt::AlignLeft);
    firstGrid->addWidget(m_credentialLabel, 2, 0);
    firstGrid->addWidget(m_credentialBox, 2, 1, Qt::AlignLeft);
    firstGrid->addWidget(m_numberLabel, 2, 2);
    firstGrid->addWidget(m_numberEdit, 2, 3, Qt::AlignLeft);
    firstGrid->addWidget(m_unitLabel, 3, 0);
    firstGrid->addWidget(m_unitEdit, 3, 1, 1, 3);

    m_picInfoLabel = new QLabel(tr("Picinfo:"));
    m_idCardFrame = new QLabel;
    m_idCardFrame->setFixedSize(271, 198);
    m_idCardFrame->setStyleSheet(QStringLiteral("border: 2px dashed rgb(200,201,204);"));
    m_idCardFrame->setPixmap(QPixmap(QStringLiteral(":/vistor/idcard")).scaled(m_idCardFrame->size()));
    m_photoFrame = new QLabel;
    m_photoFrame->setFixedSize(160, 200);
    m_photoFrame->setStyleSheet(QStringLiteral("border: 2px dashed rgb(200,201,204);"));
    m_takePicButton = new QPushButton(tr("Take Pic"));
    m_takePicButton->setFixedWidth(54);
    auto *takePicRow = new QHBoxLayout;
    takePicRow->setContentsMargins(0, 10, 0, 10);
    takePicRow->addWidget(m_takePicButton);
    auto *secondGrid = new QGridLayout;
    secondGrid->setContentsMargins(0, 0, 0, 50);
    secondGrid->setSpacing(0);
    secondGrid->addWidget(m_picInfoLabel, 0, 1);
    secondGrid->addWidget(m_idCardFrame, 1, 0);
    secondGrid->addWidget(m_photoFrame, 1, 1);
    secondGrid->addLayout(takePicRow, 2, 1);

    m_saveContinueButton = new QPushButton(tr("Save and Continue"));
    m_saveContinueButton->setFixedSize(128, 24);
    m_saveButton = new QPushButton(tr("Save"));
    m_saveButton->setFixedSize(128, 24);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 20);
    buttonRow->addStretch();
    buttonRow->addWidget(m_saveContinueButton);
    buttonRow->addWidget(m_saveButton);
    buttonRow->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 3, 5, 7);
    outer->addLayout(firstGrid);
    outer->addLayout(secondGrid);
    outer->addLayout(buttonRow);

    buildOrganisationMenu();

    m_messageCenter = MessageCenter::instance();
    m_messageCenter->registerDispatcher(this);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(false); });
    connect(m_saveContinueButton, &QPushButton::clicked, this, &GuestEditWindow::saveAndContinue);
    connect(m_closeButton, &QPushButton::clicked, this, &GuestEditWindow::closeDialog);
    // Escape is the window's "X", and like it waits while the face library is asked.
    EscapeKey::givesUp(this, [this] {
        if (m_closeButton->isEnabled())
            closeDialog();
    });
    connect(m_takePicButton, &QPushButton::clicked, this, &GuestEditWindow::takePicture);
    connect(m_orgMenu, &YMenu::signalPressed, this,
            [this](const QString &key, const QString &title) { onOrgPicked(title, key); });
}

GuestEditWindow::~GuestEditWindow()
{
    // Whatever way the dialog goes, the delivery centre must never call it again.
    if (m_messageCenter)
        m_messageCenter->unregisterDispatcher(this);
}

QString GuestEditWindow::photoFolder()
{
    return PersonPhotoFolder::path();
}

void GuestEditWindow::buildOrganisationMenu()
{
    addChildMenus(m_orgMenu, 0, 0);
}

void GuestEditWindow::addChildMenus(YMenu *menu, int orgId, int depth)
{
    if (depth >= kMaxMenuDepth)
        return;
    for (const ginfo &org : qAsConst(m_orgList)) {
        if (org.parentId != orgId || org.orgId == orgId)
            continue;
        const QString key = OrganisationKey::make(org.parentId, org.orgId);
        // An organisation without children is a plain entry: no arrow to a
        // pop-up that would be empty, and highlighted where the pointer rests.
        // Past the deepest level the menu shows, children are not listed either.
        const bool hasChildren =
            depth + 1 < kMaxMenuDepth && std::any_of(m_orgList.cbegin(), m_orgList.cend(), [&org](const ginfo &other) {
                return other.parentId == org.orgId && other.orgId != org.orgId;
            });
        if (!hasChildren) {
            menu->addKeyedEntry(org.name, key);
            continue;
        }
        auto *child = new YMenu(org.name, menu);
        child->setObjectName(key);
        menu->addMenu(child);
        connect(child, &YMenu::signalPressed, menu, &YMenu::signalPressed);
        addChildMenus(child, org.orgId, depth + 1);
    }
}

void GuestEditWindow::onOrgPicked(const QString &title, const QString &key)
{
    m_orgMenu->close();
    showOrganisation(title);
    m_record.org = OrganisationKey::orgId(key);
}

void GuestEditWindow::setTitle(const QString &title)
{
    // The title strip is sized to its words once: a new title is a new strip.
    delete m_title;
    m_title = new Label(title, this);
    m_title->move(27, 15);
    m_title->setVisible(true);
    setWindowTitle(title);
}

void GuestEditWindow::showOrganisation(const QString &name)
{
    // As wide as the name needs, from the button's own width up to the unit
    // box's; a longer name ends with "…" and reads whole in the tip.
    // A button reads "&" as its shortcut mark; a typed name shows it as typed.
    m_orgButton->setText(withLiteralAmpersands(name));
    m_orgButton->setToolTip(QString());
    const int widest = std::max(kOrganisationButtonWidth, m_unitEdit->width());
    int wanted = m_orgButton->sizeHint().width();
    if (wanted > widest) {
        const QFontMetrics metrics = m_orgButton->fontMetrics();
        const int room = std::max(0, metrics.horizontalAdvance(name) - (wanted - widest));
        m_orgButton->setText(withLiteralAmpersands(metrics.elidedText(name, Qt::ElideRight, room)));
        m_orgButton->setToolTip(name);
        wanted = widest;
    }
    m_orgButton->setFixedWidth(std::max(kOrganisationButtonWidth, wanted));
}

void GuestEditWindow::setBlackMode(bool on)
{
    m_blackMode = on;
    if (!on)
        return;
    setTitle(tr("Add Blacklisted Person"));
    showOrganisation(tr("Black Person"));
    m_record.org = -1;
    m_orgButton->setEnabled(false);
}

void GuestEditWindow::takePicture()
{
    m_captureArmed = !m_captureArmed;
    if (!m_captureArmed)
        return;
    m_featureReady = false;
    m_takePicButton->setText(tr("recing"));
    m_takePicButton->setEnabled(false);
}

bool GuestEditWindow::decodeCapture(DEVICENOTICE *notice, QImage &image)
{
    PictureLimits::Verdict verdict = PictureLimits::Unreadable;
    image = VisitorPhoto::readCapture(*notice, QSize(), &verdict);
    if (verdict == PictureLimits::TooLarge) {
        informLater(PictureLimits::tooLargeText());
        return false;
    }
    if (image.isNull()) {
        informLater(tr("picture load fail!"));
        return false;
    }
    return true;
}

void GuestEditWindow::dispatchAlarmMessage(DEVICENOTICE *notice)
{
    // A capture arriving while a save waits for the face library would change the
    // person being saved under it.
    if (!m_captureArmed || m_awaitingFaceLibrary || !notice || notice->type != NTF_SMART_ALARM || notice->subType < kFirstFaceType
        || notice->subType > kLastFaceType)
        return;
    QImage picture;
    if (!decodeCapture(notice, picture))
        return;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    CCommon *bridge = CCommon::Instance();
    const long long reported = bridge->getFaceFeatureLength();
    const int count = acceptedFeatureCount(reported);
    m_featureLength = count;
    if (reported > perinfo::kMaxFeatureCount) {
        // The library would write past the record's field.
        qCWarning(lcVisitor) << "face feature length not supported" << reported;
        informLater(tr("Feature is too long!"));
        return;
    }
    if (count <= 0)
        return;
    QByteArray feature(count * 4, '\0');
    // A capture without a picture file is extracted from its decoded pixels.
    const bool byPixels = notice->text3.isEmpty();
    const int result = bridge->extractFaceFeature(notice->text3, byPixels ? rgb.constBits() : nullptr, 0, 0,
                                                  rgb.width(), rgb.height(), int(rgb.sizeInBytes()),
                                                  feature.data());
    if (result != 1)
        return;
    m_featureReady = true;
    m_sourcePicturePath = notice->text3;
    m_capturedImage = picture;
    m_photoFrame->setPixmap(QPixmap::fromImage(picture).scaled(m_photoFrame->size()));
    m_captureArmed = false;
    m_takePicButton->setText(tr("Take Pic"));
    m_takePicButton->setEnabled(true);
    std::memset(m_record.characterCode, 0, sizeof m_record.characterCode);
    std::memcpy(m_record.characterCode, feature.constData(), size_t(feature.size()));
    informLater(tr("Recognition Successfull!"));
}

int GuestEditWindow::save(bool keepOpen)
{
    const struct
    {
        bool failed;
        QString text;
    } checks[] = {
        {m_nameEdit->text().isEmpty(), tr("Name is empty!")},
        {m_numberEdit->text().isEmpty(), tr("Number is empty!")},
        {m_unitEdit->text().isEmpty(), tr("Unit is empty!")},
        {m_record.org == -2, tr("Organization is empty!")},
        {!m_featureReady || m_featureLength <= 0, tr("Feature is empty!")},
    };
    for (const auto &check : checks) {
        if (check.failed) {
            inform(check.text);
            return -1;
        }
    }
    SqlVistorDatabase *store = SqlVistorDatabase::instance();
    // A person outside every listed organisation could be admitted but never found.
    if (!m_blackMode && !store->hasOrg(m_record.org)) {
        inform(tr("Organization is empty!"));
        return -1;
    }
    VisitorText::write(m_record.name, m_nameEdit->text());
    m_record.sex = m_sexBox->currentIndex();
    m_record.type = m_credentialBox->currentIndex() + 1;
    VisitorText::write(m_record.certificate, m_numberEdit->text());
    VisitorText::write(m_record.company, m_unitEdit->text());

    m_record.personId = store->getNextPersonId();
    const QString photoPath = PersonPhotoFolder::photoOf(m_record.personId);
    QDir().mkpath(photoFolder());
    QImage photo;
    if (!m_sourcePicturePath.isEmpty())
        photo = VisitorPhoto::readFile(m_sourcePicturePath);
    if (photo.isNull())
        photo = m_capturedImage;
    if (photo.isNull() || !writePhoto(photo, m_record.personId)) {
        // A person whose photo path names no file would show an empty face everywhere.
        qCWarning(lcVisitor) << "person photo not written" << photoPath;
        QFile::remove(photoPath);
        inform(tr("The photo could not be written!"));
        return -1;
    }
    VisitorText::write(m_record.picturePath, photoPath);

    if (store->addPersonInfo(m_record, m_featureLength) != 0) {
        // Nothing was stored: the operator keeps the form and may try again.
        QFile::remove(photoPath);
        inform(tr("The person could not be stored!"));
        return -1;
    }
    const int personId = m_record.personId;
    QPointer<GuestEditWindow> alive(this);
    const FaceFeatureAdd::Outcome outcome = addToFaceLibrary();
    if (outcome != FaceFeatureAdd::Accepted) {
        // Not in the face library, the person could never be matched at the door:
        // nothing of them stays stored (even when the window went meanwhile), the
        // form keeps what was entered for another try.
        // The store goes with the visitor area: ask again rather than trust `store`.
        if (SqlVistorDatabase::hasInstance() && SqlVistorDatabase::instance()->delPersonInfo(personId) != 0)
            qCWarning(lcVisitor) << "person" << personId << "not taken back after the face library failed";
        else // an unanswered face may have gone in, under an id the next enrolment hands out again
            emit PersonRemovals::instance()->personsRemoved();
        QFile::remove(photoPath);
        if (!alive)
            return -1;
        inform(outcome == FaceFeatureAdd::NoAnswer
                   ? tr("The face library did not answer: the person was not added!")
                   : tr("The face library refused the face: the person was not added!"));
        return -1;
    }
    if (!alive)
        return -1;
    emit personAdded(m_record.org);
    inform(tr("Add Successfull!"));
    if (!keepOpen)
        closeDialog();
    return 0;
}

FaceFeatureAdd::Outcome GuestEditWindow::addToFaceLibrary()
{
    // Busy until the library answered: no second save, no capture, no close.
    m_awaitingFaceLibrary = true;
    const QList<QPushButton *> buttons{m_saveButton, m_saveContinueButton, m_closeButton, m_takePicButton};
    QList<bool> enabled;
    for (QPushButton *button : buttons) {
        enabled << button->isEnabled();
        button->setEnabled(false);
    }
    QPointer<GuestEditWindow> alive(this);
    FaceFeatureAdd add;
    const FaceFeatureAdd::Outcome outcome = add.addAndWait(m_record.personId, m_record.characterCode);
    if (!alive)
        return outcome;
    m_awaitingFaceLibrary = false;
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setEnabled(enabled[i]);
    return outcome;
}

void GuestEditWindow::closeEvent(QCloseEvent *event)
{
    // The person is half stored until the face library answered.
    if (m_awaitingFaceLibrary) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void GuestEditWindow::saveAndContinue()
{
    if (save(true) == -1)
        return;
    resetForm();
}

void GuestEditWindow::resetForm()
{
    // The next person needs a capture of their own.
    m_featureReady = false;
    m_featureLength = 0;
    m_sourcePicturePath.clear();
    m_capturedImage = QImage();
    m_photoFrame->clear();
    // Guests come in groups: the next one is most often of the same
    // organisation and unit, which the operator would otherwise pick again.
    const int organisation = m_record.org;
    m_record = perinfo();
    m_record.org = organisation;
    m_nameEdit->clear();
    m_sexBox->setCurrentIndex(0);
    m_numberEdit->clear();
    if (m_blackMode)
        setBlackMode(true);
}

void GuestEditWindow::closeDialog()
{
    if (m_messageCenter)
        m_messageCenter->unregisterDispatcher(this);
    close();
}

void GuestEditWindow::inform(const QString &text)
{
    YMessageBox::showMessage(this, tr("Information"), text, YMessageBox::Ok);
}

void GuestEditWindow::informLater(const QString &text)
{
    // Shown once the delivery that brought the capture has returned.
    QTimer::singleShot(0, this, [this, text] { inform(text); });
}

void GuestEditWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    if (!m_shadow.isNull())
        qDrawBorderPixmap(&painter, rect(), QMargins(5, 3, 5, 7), m_shadow);
    painter.fillRect(QRect(QPoint(5, 3), QPoint(width() - 6, 5)), QColor(7, 130, 237));
    painter.fillRect(QRect(QPoint(5, 5), QPoint(width() - 6, height() - 6)), Qt::white);
}

void GuestEditWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressOffset = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void GuestEditWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_pressOffset);
    QWidget::mouseMoveEvent(event);
}

void GuestEditWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
