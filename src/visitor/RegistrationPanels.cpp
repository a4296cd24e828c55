/*
 * Shows a visitor's capture, a list of recent captures and the details of a matched person, each
 * in a widget of its own. Pictures arrive as files, bytes or images, are decoded through
 * VisitorPhoto and stretched to the size of their label. The match panel arranges itself by its
 * width and gives the picture the height its words leave. Its status and notice setters therefore
 * end up in showScaledPicture(), which does nothing when neither the picture nor its size has
 * changed.
 */
#include "visitor/RegistrationPanels.h"

#include "core/GlobalDataCenter.h"
#include "visitor/VisitorPhoto.h"
#include "visitor/VisitorStyles.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ScrollBarLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QSize kCaptureSize(300, 225);
const QSize kIconPictureSize(200, 150);
// From the top of one icon to the top of the next: 185 px of icon and a gap of 5.
constexpr int kIconStep = 190;
const char *const kFrameStyle = "border-style:solid;border-width:1px;border-color:#dce4eb;";
const char *const kStatusStyle = "background-color:#edf1f7;color:%1;border-style:hidden;";

QPixmap scaledTo(const QPixmap &picture, const QSize &size)
{
    // The target shape wins over the picture's own, so a photo that is not 4:3 is distorted rather
    // than cropped. The fast transformation gives up smoothness for speed.
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

// ---- VisitorCaptureWidget

VisitorCaptureWidget::VisitorCaptureWidget(QWidget *parent) : QWidget(parent), m_font(QStringLiteral("Arial"))
{
    m_font.setPixelSize(14);
    resize(400, 400);
    m_captionLabel = new QLabel(tr("Capture:"));
    m_captionLabel->setFixedSize(100, 20);
    m_captionLabel->setFont(m_font);
    m_captionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pictureLabel = new QLabel;
    m_pictureLabel->setFixedSize(kCaptureSize);
    m_pictureLabel->setStyleSheet(QString::fromLatin1(kFrameStyle));
    m_pictureLabel->setPixmap(scaledTo(QPixmap(QStringLiteral(":/vistor/match")), kCaptureSize));
    m_infoLabel = new QLabel;
    m_infoLabel->setFont(m_font);
    m_infoLabel->setFixedSize(250, 20);
    m_infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_captionLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_pictureLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_infoLabel, 0, Qt::AlignCenter);
}

void VisitorCaptureWidget::setCaptureInfo(const QString &time, const QString &type)
{
    m_infoLabel->setText(tr("Time:") + time + tr(" Type:") + type);
}

QString VisitorCaptureWidget::infoText() const
{
    return m_infoLabel->text();
}

void VisitorCaptureWidget::showPictureFile(const QString &path)
{
    if (path.isEmpty())
        return;
    showPicture(VisitorPhoto::readFile(path));
}

void VisitorCaptureWidget::showPictureData(const unsigned char *bytes, int length)
{
    if (!bytes || length <= 0)
        return;
    showPicture(VisitorPhoto::readData(bytes, length));
}

QSize VisitorCaptureWidget::pictureSize()
{
    return kCaptureSize;
}

void VisitorCaptureWidget::showPicture(const QImage &picture)
{
    // A picture that could not be decoded leaves the former capture in place, whereas
    // RegisterIcon::setPicture() clears its label in that case.
    if (picture.isNull())
        return;
    m_picture = scaledTo(QPixmap::fromImage(picture), kCaptureSize);
    m_pictureLabel->setPixmap(m_picture);
}

// ---- RegisterIcon

RegisterIcon::RegisterIcon(const QString &time, const QString &picturePath, QWidget *parent) : QWidget(parent)
{
    setFixedSize(210, 185);
    m_timeLabel = new QLabel(tr("Time:") + time);
    m_timeLabel->setFixedSize(200, 20);
    m_pictureLabel = new QLabel;
    m_pictureLabel->setFixedSize(kIconPictureSize);
    // Without a path the label stays empty; addPicture() creates its icons this way and fills them
    // through the setters.
    if (!picturePath.isEmpty())
        setPicture(VisitorPhoto::readFile(picturePath));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(m_timeLabel);
    layout->addWidget(m_pictureLabel);
}

void RegisterIcon::setPicture(const QImage &picture)
{
    // An icon taken again for a capture without a picture shows none.
    if (picture.isNull()) {
        m_pictureLabel->clear();
        return;
    }
    m_pictureLabel->setPixmap(scaledTo(QPixmap::fromImage(picture), kIconPictureSize));
}

void RegisterIcon::setTime(const QString &time)
{
    m_timeLabel->setText(tr("Time") + time);
}

QString RegisterIcon::timeText() const
{
    return m_timeLabel->text();
}

// ---- VisitorRegisterListWidget

VisitorRegisterListWidget::VisitorRegisterListWidget(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(232);
    setAutoFillBackground(true);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->verticalScrollBar()->setStyleSheet(ScrollBarLook::thinVertical());
    m_content = new QWidget;
    m_content->setMinimumHeight(800);
    // The scroll area is not set to resize its content, so placeIcons() must size m_content
    // itself; otherwise icons beyond its edge could not be scrolled to.
    m_scrollArea->setWidget(m_content);
    m_scrollArea->resize(size());
}

void VisitorRegisterListWidget::addPictureFile(const QString &time, const QString &path)
{
    append(new RegisterIcon(time, path, m_content));
}

void VisitorRegisterListWidget::addPictureData(const QString &time, const unsigned char *bytes, int length)
{
    addPicture(time, VisitorPhoto::readData(bytes, length));
}

void VisitorRegisterListWidget::addPicture(const QString &time, const QImage &picture)
{
    // Full: the oldest icon is written again and goes to the end, so that a
    // storm of captures does not build and tear down a widget for each one.
    if (m_icons.size() >= kMaxIcons) {
        // This takes the icon off the list only. It stays a visible child of m_content, so it
        // needs no new show() when it is appended again.
        RegisterIcon *icon = m_icons.takeFirst();
        icon->setPicture(picture);
        icon->setTime(time);
        m_icons.append(icon);
        // Every index has moved down by one, so all icons need a new position, not just the reused
        // one.
        placeIcons();
        return;
    }
    auto *icon = new RegisterIcon(QString(), QString(), m_content);
    icon->setPicture(picture);
    icon->setTime(time);
    append(icon);
}

// The icon must already be a child of m_content, since placeIcons() positions it in that widget's
// coordinates. addPicture() comes here only while there is room; addPictureFile() always does, so
// the deletion below serves that path.
void VisitorRegisterListWidget::append(RegisterIcon *icon)
{
    // A child created while its parent is already on screen stays hidden until it is shown
    // explicitly.
    icon->show();
    m_icons.append(icon);
    // Full: the oldest capture makes room, so the list always shows the latest ones.
    while (m_icons.size() > kMaxIcons)
        delete m_icons.takeFirst();
    placeIcons();
}

void VisitorRegisterListWidget::placeIcons()
{
    // Three icons ask for 3 * 190 + 10 = 580 px, which the minimum height of the content raises to
    // 800; their tops lie at 5, 195 and 385.
    m_content->resize(width(), kIconStep * m_icons.size() + 10);
    for (int index = 0; index < m_icons.size(); ++index)
        m_icons[index]->move(6, 5 + kIconStep * index);
}

void VisitorRegisterListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the scroll area, so it has to follow the panel's size by hand.
    m_scrollArea->resize(size());
    placeIcons();
}

// ---- PersonalInfoWidget

namespace {
// A first and last name, whole.
constexpr int kValueRoom = 160;
} // namespace

PersonalInfoWidget::PersonalInfoWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personinfowidget"));
    setStyleSheet(QStringLiteral("QWidget#personinfowidget{background-color:gray;border-style:solid;border-width:1px;"
                                 "border-color:#dce4eb;}"));
    m_grid = new QGridLayout(this);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(5);
    m_grid->setContentsMargins(0, 0, 0, 0);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    int row = 0;
    // Holds row by reference, so each call fills the next grid row, and the order of the calls
    // below is the order on screen. It must not be used after the constructor ends.
    auto addLine = [this, &row](const QString &captionText, QWidget *value, Qt::Alignment captionAlignment) {
        auto *caption = new QLabel(captionText);
        // Never narrower than its words, in whatever language and style they are drawn.
        caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        caption->setAlignment(captionAlignment);
        m_grid->addWidget(caption, row, 0, captionAlignment);
        m_grid->addWidget(value, row, 1);
        ++row;
    };
    auto value = [] {
        auto *label = new ElidedLabel;
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMinimumHeight(20);
        return label;
    };
    nameValue = value();
    sexValue = value();
    typeValue = value();
    companyValue = value();
    memo = new QTextEdit;
    memo->setMinimumSize(80, 40);
    memo->setMaximumHeight(60);
    // Tab goes on to the next box; a note needs no tab characters.
    memo->setTabChangesFocus(true);
    memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addLine(tr("Name:"), nameValue, right);
    addLine(tr("Sex:"), sexValue, right);
    addLine(tr("Type:"), typeValue, right);
    addLine(tr("Company:"), companyValue, right);
    addLine(tr("Memo:"), memo, Qt::AlignRight | Qt::AlignTop);
    m_grid->setColumnStretch(1, 1);
    // By now row is one past the last line. The stretch goes to that empty row, which takes up
    // spare height below the lines.
    m_grid->setRowStretch(row, 1);
}

// The width at which a usual name is seen whole: the widest caption, the gap and kValueRoom. With
// a widest caption of 60 px that is 60 + 6 + 160 = 226. arrangeMiddle() uses it to decide whether
// the picture fits beside the details.
int PersonalInfoWidget::comfortableWidth() const
{
    int captions = 0;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        // The stretch row at the end counts in rowCount() but holds no item, so the lookup gives
        // null there.
        if (QLayoutItem *item = m_grid->itemAtPosition(row, 0))
            captions = std::max(captions, item->sizeHint().width());
    }
    return captions + m_grid->horizontalSpacing() + kValueRoom;
}

// ---- MatchResultWidget

namespace {
// The picture beside the details grows with the panel from this width; above
// them, where the panel is narrow, it is smaller to leave the height to the words.
constexpr int kBesidePictureWidth = 200;
constexpr int kAbovePictureWidth = 160;
// Where the panel is short, the picture gives up height before any words do, down to this.
constexpr int kSmallestPictureHeight = 60;
} // namespace

MatchResultWidget::MatchResultWidget(QWidget *parent) : QWidget(parent), m_font(QStringLiteral("Arial"))
{
    resize(800, 600);
    m_titleLabel = new QLabel(tr("Match result:"));
    m_titleLabel->setFixedSize(100, 20);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pictureLabel = new QLabel;
    m_pictureLabel->setFixedSize(200, 150);
    m_pictureLabel->setStyleSheet(QString::fromLatin1(kFrameStyle));
    // Kept unscaled, so that each new size is computed from the original and not from a copy that
    // has already lost detail.
    m_picture = QPixmap(QStringLiteral(":/vistor/match"));
    m_pictureLabel->setPixmap(scaledTo(m_picture, QSize(200, 150)));
    m_personInfo = new PersonalInfoWidget;
    m_statusLabel = new QLabel;
    m_statusLabel->setAlignment(Qt::AlignCenter);
    // Two lines where the panel is narrow, rather than words cut at its edges.
    m_statusLabel->setMinimumHeight(60);
    m_statusLabel->setWordWrap(true);
    QFont statusFont(QStringLiteral("Arial"));
    statusFont.setPixelSize(30);
    m_statusLabel->setFont(statusFont);
    m_statusLabel->setStyleSheet(QString::fromLatin1(kStatusStyle).arg(QStringLiteral("green")));

    m_doorNoticeLabel = new QLabel;
    m_doorNoticeLabel->setAlignment(Qt::AlignCenter);
    m_doorNoticeLabel->setWordWrap(true);
    QFont noticeFont(QStringLiteral("Arial"));
    noticeFont.setPixelSize(16);
    m_doorNoticeLabel->setFont(noticeFont);
    m_doorNoticeLabel->setStyleSheet(QStringLiteral("color:#b03a2e;"));
    // A hidden label takes no line in the layout, and pictureRoom() leaves it out of its sum;
    // setDoorNotice() shows it once there is text.
    m_doorNoticeLabel->hide();
    m_heldNoticeLabel = new QLabel;
    m_heldNoticeLabel->setAlignment(Qt::AlignCenter);
    m_heldNoticeLabel->setWordWrap(true);
    m_heldNoticeLabel->setFont(noticeFont);
    m_heldNoticeLabel->setStyleSheet(QStringLiteral("color:#b03a2e;"));
    m_heldNoticeLabel->hide();

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_titleLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_middle = new QBoxLayout(QBoxLayout::LeftToRight);
    m_middle->setContentsMargins(0, 0, 0, 0);
    m_middle->setSpacing(10);
    m_middle->addWidget(m_pictureLabel, 0, Qt::AlignCenter);
    m_middle->addWidget(m_personInfo, 1);
    auto *bottom = new QHBoxLayout;
    int passTip = 0;
    GlobalDataCenter::instance()->getPassTip(passTip);
    // Only 0 places the verdict in the panel. The label exists in the other cases too, so
    // setStatusText() and statusText() keep working without a check.
    if (passTip == 0)
        bottom->addWidget(m_statusLabel);
    else if (passTip == 1)
        m_statusLabel->hide();
    auto *main = new QVBoxLayout(this);
    main->setSpacing(10);
    main->setContentsMargins(20, 10, 20, 10);
    main->addLayout(top);
    main->addLayout(m_middle);
    main->addLayout(bottom);
    // Shown whatever "system/passtip" says: it concerns the automatic door too.
    main->addWidget(m_doorNoticeLabel);
    main->addWidget(m_heldNoticeLabel);
}

void MatchResultWidget::showPersonInfo(const perinfo &person)
{
    // Values too long for the panel end with an ellipsis and are whole on hovering.
    m_personInfo->nameValue->setFullText(VisitorText::read(person.name));
    m_personInfo->sexValue->setFullText(person.sex == 0 ? tr("Male") : tr("Female"));
    switch (person.type) {
    case 1:
        m_personInfo->typeValue->setFullText(tr("ID"));
        break;
    case 2:
        m_personInfo->typeValue->setFullText(tr("Passport"));
        break;
    case 3:
        m_personInfo->typeValue->setFullText(tr("License"));
        break;
    default:
        break;
    }
    m_personInfo->companyValue->setFullText(VisitorText::read(person.company));
    // Set as plain text, so that markup characters in a stored note appear as they were typed.
    m_personInfo->memo->setPlainText(VisitorText::read(person.note));
}

void MatchResultWidget::setMemoText(const QString &text)
{
    m_personInfo->memo->setPlainText(text);
}

void MatchResultWidget::setStatusText(const QString &text, StatusTone tone)
{
    m_statusLabel->setText(text);
    // A longer verdict may wrap onto another line and leave less height, so the picture is fitted
    // again before the early return below.
    showScaledPicture(false);
    // Setting a style sheet makes Qt work out the label's style anew, so it is done only when the
    // tone changes.
    if (tone == m_statusTone)
        return;
    m_statusTone = tone;
    m_statusLabel->setStyleSheet(
        QString::fromLatin1(kStatusStyle).arg(tone == StatusTone::Alarm ? QStringLiteral("red") : QStringLiteral("green")));
}

QString MatchResultWidget::statusText() const
{
    return m_statusLabel->text();
}

void MatchResultWidget::clearPersonInfo()
{
    for (ElidedLabel *value : {m_personInfo->nameValue, m_personInfo->sexValue, m_personInfo->typeValue,
                               m_personInfo->companyValue})
        value->setFullText(QString());
    m_personInfo->memo->clear();
}

void MatchResultWidget::setPicture(const QString &path)
{
    // A photo that can't be read shows the blank face: the one before belongs
    // to someone else.
    const QImage loaded = VisitorPhoto::readFile(path);
    m_picture = loaded.isNull() ? QPixmap(QStringLiteral(":/vistor/match")) : QPixmap::fromImage(loaded);
    // The new picture may need the same size as the last one, so true forces the scaling that
    // would otherwise be skipped.
    showScaledPicture(true);
}

void MatchResultWidget::setDoorNotice(const QString &text)
{
    m_doorNoticeLabel->setText(text);
    // An empty text takes the line away, and the call below lets the picture grow into the height
    // this frees.
    m_doorNoticeLabel->setVisible(!text.isEmpty());
    showScaledPicture(false);
}

void MatchResultWidget::setHeldNotice(const QString &text)
{
    m_heldNoticeLabel->setText(text);
    m_heldNoticeLabel->setVisible(!text.isEmpty());
    showScaledPicture(false);
}

QSize MatchResultWidget::pictureSize() const
{
    return m_pictureLabel->size();
}

// Gives the width of the stacked arrangement even while the picture stands beside the details. The
// layout's own hint would ask for both side by side, and a parent that respects it might never let
// the panel become narrow enough for arrangeMiddle() to stack them.
QSize MatchResultWidget::minimumSizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    const int widest = std::max({kAbovePictureWidth, m_personInfo->minimumSizeHint().width(),
                                 m_titleLabel->minimumSizeHint().width(), m_statusLabel->minimumSizeHint().width()});
    return QSize(margins.left() + widest + margins.right(), QWidget::minimumSizeHint().height());
}

int MatchResultWidget::besidePictureWidth() const
{
    // The quarter takes over above 800 px: a panel 1000 px wide gives 250, one of 600 px gives
    // 200.
    return std::max(kBesidePictureWidth, width() / 4);
}

// The height left for the picture after margins, title, visible lines and, when stacked, the
// details. It can be negative in a short panel, so the caller has to set a lower bound.
int MatchResultWidget::pictureRoom() const
{
    // The cast relies on the constructor having installed a QVBoxLayout as the panel's layout.
    const auto *main = static_cast<const QBoxLayout *>(layout());
    const QMargins margins = main->contentsMargins();
    const int inner = width() - margins.left() - margins.right();
    int words = margins.top() + m_titleLabel->height() + main->spacing() + margins.bottom();
    // isVisibleTo() tells whether a line would show along with the panel, so the sum also holds
    // while the panel itself is hidden.
    for (const QLabel *line : {m_statusLabel, m_doorNoticeLabel, m_heldNoticeLabel}) {
        // Wrapped text counts with the height it needs at the inner width, but never with less
        // than the label's minimum, such as the verdict's 60 px.
        if (line->isVisibleTo(this))
            words += main->spacing() + std::max(line->minimumHeight(), line->heightForWidth(inner));
    }
    // Side by side, the details stand next to the picture and take none of its height.
    if (m_middle->direction() == QBoxLayout::TopToBottom)
        words += m_middle->spacing() + m_personInfo->minimumSizeHint().height();
    return height() - words;
}

void MatchResultWidget::showScaledPicture(bool pictureChanged)
{
    // The width comes first and the height may then cut it down. Stacked, the picture starts at
    // 160 x 120; with 90 px of room it becomes 120 x 90, and with 30 px the lower bound makes it
    // 80 x 60.
    const int side = m_middle->direction() == QBoxLayout::LeftToRight ? besidePictureWidth() : kAbovePictureWidth;
    QSize size(side, side * 3 / 4);
    // The person's details, the verdict and the notices keep their lines.
    const int room = std::max(kSmallestPictureHeight, pictureRoom());
    if (size.height() > room)
        size = QSize(room * 4 / 3, room);
    // Each resize step and each new text comes through here, so an unchanged result stops before
    // the costly scaling.
    if (!pictureChanged && size == m_scaledSize)
        return;
    // Changing the fixed size makes the layout run again, so it is left alone when only the
    // picture is new.
    if (m_pictureLabel->size() != size)
        m_pictureLabel->setFixedSize(size);
    m_pictureLabel->setPixmap(scaledTo(m_picture, size));
    m_scaledSize = size;
}

void MatchResultWidget::arrangeMiddle()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    // With a comfortable width of 226 px, side by side needs 200 + 10 + 226 = 436. A panel 800 px
    // wide has 760 inside its margins and qualifies; one of 470 px has 430 and is stacked.
    const bool sideBySide = room >= besidePictureWidth() + m_middle->spacing() + m_personInfo->comfortableWidth();
    const QBoxLayout::Direction direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_middle->direction() != direction)
        m_middle->setDirection(direction);
}

void MatchResultWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The direction must be settled first: showScaledPicture() takes both the picture's width and
    // the room left for it from that direction.
    arrangeMiddle();
    showScaledPicture(false);
}
