/*
 * Lets the user edit one map record and keeps the result until the caller fetches it. The caller
 * sets the mode and, for a change, the old record before running the dialog, and reads the record
 * and the decoded picture back once it was accepted. The boxes reach m_mapInfo at the very end of
 * Save, after the rules, the import of the picture file and the length of the stored path have
 * passed. A refusal shows a message, drops the decoded picture and leaves the dialog open with
 * what was typed.
 */
#include "emap/EMapEditWidget.h"

#include "emap/EMapPanelLook.h"
#include "emap/MapPicture.h"
#include "emap/MapPictureFolder.h"
#include "emap/MapText.h"

#include "db/SqlDeviceDatabase.h"
#include "widgets/PictureLimits.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const char kButtonStyle[] =
    "QPushButton{min-width:80px;min-height:25px;border:1px solid #888888;border-radius: 3;color:#353535;"
    "background:#c8c9cd; }QPushButton::hover{ color:#333333;background:#888888; }";

// The name goes into the filter through the same MapText::copy that Save uses for the record, so
// the lookup compares the form that would be stored.
bool nameIsStored(const QString &name)
{
    MapDBInfo filter;
    MapText::copy(filter.name, name);
    return SqlDeviceDatabase::instance()->isExistsMap(filter);
}

} // namespace

EMapEditWidget::EMapEditWidget(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_nameLabel(new QLabel(this)),
      m_pictureLabel(new QLabel(this)),
      m_describeLabel(new QLabel(this)),
      m_nameEdit(new QLineEdit(this)),
      m_pictureEdit(new QLineEdit(this)),
      m_describeEdit(new QPlainTextEdit(this)),
      m_chooseButton(new QPushButton(this)),
      m_saveButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this))
{
    // Tab goes on to the next box; a description needs no tab characters.
    m_describeEdit->setTabChangesFocus(true);
    // With a translucent, frameless window there is no background of its own; paintEvent draws the
    // panel that is seen.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(500, 300);
    setStyleSheet(QStringLiteral("QWidget{border-radius: 3px;}"));

    auto *grid = new QGridLayout;
    for (QLabel *label : {m_nameLabel, m_pictureLabel, m_describeLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_nameEdit, 0, 1);
    grid->addWidget(m_pictureLabel, 1, 0);
    grid->addWidget(m_pictureEdit, 1, 1);
    grid->addWidget(m_chooseButton, 1, 2);
    grid->addWidget(m_describeLabel, 2, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(m_describeEdit, 2, 1, 1, 2);
    m_nameLabel->setBuddy(m_nameEdit);
    m_pictureLabel->setBuddy(m_pictureEdit);
    m_describeLabel->setBuddy(m_describeEdit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 30, 20, 30);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    for (QPushButton *button : {m_chooseButton, m_saveButton, m_cancelButton})
        button->setStyleSheet(QLatin1String(kButtonStyle));
    // Enter in the name or picture box presses Save; in the description box it starts a new line.
    m_saveButton->setDefault(true);
    retranslate();

    connect(m_chooseButton, &QPushButton::clicked, this, &EMapEditWidget::onSlotClickedChoose);
    connect(m_saveButton, &QPushButton::clicked, this, &EMapEditWidget::onSlotClickedSave);
    connect(m_cancelButton, &QPushButton::clicked, this, &EMapEditWidget::onSlotClickedCancel);
}

void EMapEditWidget::retranslate()
{
    m_nameLabel->setText(tr("Map Name:"));
    m_pictureLabel->setText(tr("Select Picture:"));
    m_describeLabel->setText(tr("Describe:"));
    m_chooseButton->setText(tr("Browser"));
    m_saveButton->setText(tr("Save"));
    m_cancelButton->setText(tr("Cancel"));
}

void EMapEditWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Besides being handed to the rules, the mode decides about the picture: when adding, Save imports
// the file in any case; otherwise an unchanged path is left alone.
void EMapEditWidget::setAddMode(bool add)
{
    m_addMode = add;
}

// The whole record is kept, not just the three texts, because Save compares the picture box with
// the old url.
void EMapEditWidget::setMapInfo(const MapDBInfo &map)
{
    m_mapInfo = map;
    m_nameEdit->setText(MapText::read(map.name));
    m_pictureEdit->setText(MapText::read(map.url));
    m_describeEdit->setPlainText(MapText::read(map.mark));
}

// The arrays are copied whole. After a cancelled dialog they still hold what setMapInfo put there.
void EMapEditWidget::getMapInfo(MapDBInfo &out) const
{
    memcpy(out.name, m_mapInfo.name, sizeof out.name);
    memcpy(out.url, m_mapInfo.url, sizeof out.url);
    memcpy(out.mark, m_mapInfo.mark, sizeof out.mark);
}

// An empty result makes Save fall back on problemText. The limit is shown in whole megabytes, so
// 20971520 bytes would read as 20.
QString EMapEditWidget::tooLargeText(MapPicture::Verdict verdict)
{
    switch (verdict) {
    case MapPicture::FileTooLarge:
        return tr("The picture file is too large, please choose one of at most %1 MB!")
            .arg(MapPicture::kMaxFileBytes / (1024 * 1024));
    case MapPicture::TooManyPixels:
        return PictureLimits::tooLargeText();
    case MapPicture::SideTooLong:
        return tr("The picture is too long, please choose one whose sides are at most %1 pixels!")
            .arg(MapPicture::kMaxSide);
    case MapPicture::Usable:
    case MapPicture::NotAPicture:
        break;
    }
    return QString();
}

// The move leaves the member null, so a second call returns a null image;
// EMapGraphicsView::loadMapPicture then reads the file itself.
QImage EMapEditWidget::takeCheckedPicture()
{
    return std::move(m_checkedPicture);
}

QString EMapEditWidget::problemText(MapEditRules::Problem problem)
{
    switch (problem) {
    case MapEditRules::NothingGiven:
        return tr("Map can't be null!");
    case MapEditRules::NoPicture:
        return tr("Url can't be null!");
    case MapEditRules::NoName:
        return tr("Map name can't be null!");
    case MapEditRules::NameTooLong:
        return tr("name is too long!");
    case MapEditRules::NotAPicture:
        return tr("Pictures are not supported,please choose another!");
    case MapEditRules::NameTaken:
        return tr("Hot zone already exists!");
    case MapEditRules::NoProblem:
        break;
    }
    return QString();
}

void EMapEditWidget::onSlotClickedChoose()
{
    // A cancelled file dialog returns an empty string, and the path already in the box stays. The
    // chosen file is not judged before Save.
    const QString file = QFileDialog::getOpenFileName(this, tr("Select a map"), QStringLiteral("."),
                                                      tr("Image Files(*.jpg *.bmp *.png)"));
    if (!file.isEmpty())
        m_pictureEdit->setText(file);
}

void EMapEditWidget::onSlotClickedSave()
{
    const QString name = m_nameEdit->text();
    const QString picture = m_pictureEdit->text();
    // This start value counts when the rules stop before calling isPicture: tooLargeText is then
    // empty and the plain problem text is shown.
    MapPicture::Verdict verdict = MapPicture::NotAPicture;
    const auto isPicture = [this, &verdict](const QString &path) {
        m_checkedPicture = MapPicture::read(path, &verdict);
        return !m_checkedPicture.isNull();
    };
    // An image from an earlier attempt must not be handed out for the path now in the box.
    m_checkedPicture = QImage();
    const MapEditRules::Problem problem = MapEditRules::check(name, picture, m_addMode, isPicture, &nameIsStored);
    if (problem != MapEditRules::NoProblem) {
        m_checkedPicture = QImage();
        const QString title =
            problem == MapEditRules::NotAPicture ? tr("Information") : tr("Notice Message");
        // The rules know just one kind of bad picture; the verdict caught by the lambda tells a
        // file that is too large from one that is no picture.
        const QString tooLarge = problem == MapEditRules::NotAPicture ? tooLargeText(verdict) : QString();
        YMessageBox::showMessage(this, title, tooLarge.isEmpty() ? problemText(problem) : tooLarge, YMessageBox::Ok);
        return;
    }
    // An unchanged picture keeps its stored copy.
    QString storedPath = picture;
    if (m_addMode || picture != MapText::read(m_mapInfo.url)) {
        const MapPictureFolder::Import copied = MapPictureFolder::import(picture);
        if (!copied.ok) {
            m_checkedPicture = QImage();
            YMessageBox::showMessage(this, tr("Information"), tr("img save fail!"), YMessageBox::Ok);
            return;
        }
        storedPath = copied.storedPath;
    }
    // The field must also hold the closing zero, hence >=: in a field of 256 bytes a path of 255
    // bytes passes and one of 256 is refused. Bytes of UTF-8 are counted, since a character can
    // take more than one.
    if (storedPath.toUtf8().size() >= int(sizeof m_mapInfo.url)) {
        m_checkedPicture = QImage();
        YMessageBox::showMessage(this, tr("Information"), tr("img save fail!"), YMessageBox::Ok);
        return;
    }
    // Up to here the record is untouched, so a failed Save followed by Cancel changes nothing.
    MapText::copy(m_mapInfo.url, storedPath);
    MapText::copy(m_mapInfo.name, name);
    MapText::copy(m_mapInfo.mark, m_describeEdit->toPlainText());
    accept();
}

void EMapEditWidget::onSlotClickedCancel()
{
    reject();
}

void EMapEditWidget::paintEvent(QPaintEvent *event)
{
    EMapPanelLook::paint(this);
    QDialog::paintEvent(event);
}

void EMapEditWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The press point is relative to the dialog, so subtracting it from the global pointer
        // gives the new top-left corner: pressed at (40, 10) with the pointer now at (640, 310),
        // the dialog goes to (600, 300).
        m_pressPos = event->pos();
    }
    QDialog::mousePressEvent(event);
}

void EMapEditWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_pressPos);
    QDialog::mouseMoveEvent(event);
}

void EMapEditWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
