// Shows the common widgets with sample content. With --screenshot FILE it renders
// everything (with the message boxes) into one PNG and ends, also offscreen.

#include "GalleryFixture.h"

#include "widgets/BusyWidget.h"
#include "widgets/GroupPosTree.h"
#include "widgets/IrRegularButton.h"
#include "widgets/Label.h"
#include "widgets/LayoutPushButton.h"
#include "widgets/MsgBox.h"
#include "widgets/SearchButton.h"
#include "widgets/SwitchButtonWidget.h"
#include "widgets/SwitchCtrlBar.h"
#include "widgets/Theme.h"
#include "widgets/WidgetSetup.h"
#include "widgets/YMessageBox.h"
#include "widgets/YTabTitle.h"
#include "widgets/YTurnPage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The entries on the right are plain labels with pictures and tooltips; clicking them does
// nothing.
QWidget *titleStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setFixedHeight(40);
    // A child widget does not paint its palette's window colour by itself, so without this the
    // theme colour set below would not show.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Theme::instance()->getColor());
    strip->setPalette(palette);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(0);
    auto *logo = new QLabel(strip);
    logo->setPixmap(Theme::instance()->getLogo(true));
    layout->addWidget(logo);
    // The stretch takes the spare width, keeping the logo at the left edge and the pictures at the
    // right.
    layout->addStretch();
    for (const char *name : {"skin", "user", "lock", "help", "min", "max", "close"}) {
        auto *button = new QLabel(strip);
        const QString base = QStringLiteral(":/sysButton/") + name;
        // Only "lock" is drawn with its hover picture, ":/sysButton/lock_hover"; the others use
        // the base name, such as ":/sysButton/skin".
        button->setPixmap(QPixmap(qstrcmp(name, "lock") == 0 ? base + "_hover" : base));
        button->setToolTip(QString::fromLatin1(name));
        layout->addWidget(button);
    }
    return strip;
}

// Stacks the controls from top to bottom in a box layout. The caller later reaches that layout
// through the returned widget to append one more button.
QWidget *controlsColumn(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    layout->addWidget(new Label(QStringLiteral("Search"), column));
    auto *search = new QLineEdit(column);
    search->setPlaceholderText(QStringLiteral("Channel name"));
    // This button is not placed in the layout; the line edit handed to it is its only link to the
    // column.
    new SearchButton(search);
    layout->addWidget(search);

    layout->addWidget(new Label(QStringLiteral("Picture buttons"), column));
    auto *row = new QHBoxLayout;
    auto *left = new LayoutPushButton(column);
    left->setImage(QStringLiteral(":/resourceManage/left"));
    auto *right = new LayoutPushButton(column);
    right->setImage(QStringLiteral(":/resourceManage/right_hover"));
    auto *ptz = new IrRegularButton(column);
    ptz->setImageNames(QStringLiteral(":/resourceManage/right_press"), QStringLiteral(":/resourceManage/right_hover"),
                       QStringLiteral(":/resourceManage/right_press"));
    row->addWidget(left);
    row->addWidget(right);
    row->addWidget(ptz);
    row->addWidget(new SwitchButtonWidget(column));
    row->addStretch();
    layout->addLayout(row);

    auto *bar = new SwitchCtrlBar(column);
    bar->setToolTip(QStringLiteral("Fold the panel"));
    layout->addWidget(bar);

    layout->addWidget(new Label(QStringLiteral("Tabs and pages"), column));
    auto *tabs = new YTabTitle(column);
    tabs->setTabCount(2);
    tabs->setTabText(0, QStringLiteral("Guest"));
    tabs->setTabText(1, QStringLiteral("Black"));
    tabs->setFixedWidth(200);
    layout->addWidget(tabs);
    auto *pager = new YTurnPage(column);
    // This needs the pager to have installed its layout by the end of its constructor, since
    // layout() returns null for a widget without one.
    pager->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pager);
    // Spare height collects here, so the controls stay packed at the top. The message box button
    // that main appends afterwards lands below this stretch, at the bottom of the column.
    layout->addStretch();
    return column;
}

// The gallery window plus the boxes, side by side, in one picture.
QImage composeScreenshot(QWidget *gallery)
{
    // The boxes are local objects opened with show(), which returns at once, so all four are on
    // screen together and stay alive until the picture is finished.
    YMessageBox question;
    question.setTitle(QStringLiteral("Notice Message"));
    question.setText(QStringLiteral("Delete the selected device and all of its channels?"));
    question.addButtons(YMessageBox::Yes | YMessageBox::No);
    question.show();

    YMessageBox notice;
    notice.setTitle(QStringLiteral("Information"));
    notice.setText(QStringLiteral("保存成功 Saved successfully"));
    notice.addButtons(YMessageBox::Ok);
    notice.show();

    MsgBox attention;
    attention.setInfo(QStringLiteral("Tip"), QStringLiteral("Please select a window and a record first."),
                      QPixmap(QStringLiteral(":/icon/attention")), true, true);
    attention.show();

    BusyWidget busy;
    busy.startBusy(1000);
    // The picture is advanced by hand, as this function does not wait in an event loop for time to
    // pass.
    for (int i = 0; i < 4; ++i)
        busy.changePicture();
    busy.show();
    // Handles the events that showing the boxes has queued, before their sizes are read and their
    // contents grabbed.
    QApplication::processEvents();

    const QList<QWidget *> boxes{&question, &notice, &attention, &busy};
    int boxesWidth = 0;
    int boxesHeight = 0;
    for (QWidget *box : boxes) {
        boxesWidth = qMax(boxesWidth, box->width());
        // Each box counts with a 16 pixel gap below it; four boxes 100 high make 464. The drawing
        // loop steps by the same amount, so both must change together.
        boxesHeight += box->height() + 16;
    }
    const QPixmap window = gallery->grab();
    // The extra 48 in width is three strips of 16: left of the window, between window and boxes,
    // and right of the boxes. The height follows the taller side: a window 420 high beside a
    // boxesHeight of 464 gives max(420, 480) + 32 = 512.
    QImage image(window.width() + boxesWidth + 48, qMax(window.height(), boxesHeight + 16) + 32,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x5b, 0x6b, 0x7c));
    QPainter painter(&image);
    painter.drawPixmap(16, 16, window);
    int y = 16;
    for (QWidget *box : boxes) {
        // The boxes start 32 right of the window's width: the 16 it is shifted by plus the 16 gap.
        // A window 1200 wide puts them at x = 1232.
        painter.drawPixmap(window.width() + 32, y, box->grab());
        y += box->height() + 16;
    }
    // The painter must let go of the image before it is returned.
    painter.end();
    busy.stopBusy();
    return image;
}

} // namespace

// Sets up the application, builds the window column by column, then either runs the event loop or
// takes the picture and ends. The window is declared after the application, so it and its children
// are destroyed first, as Qt requires of widgets.
int main(int argc, char *argv[])
{
    initWidgetResources();
    installFontSubstitutions();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("talvex-gallery"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save a PNG of the gallery and end."),
                                  QStringLiteral("file"));
    QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Data folder with Theme/tc.ini."),
                            QStringLiteral("folder"), QStringLiteral(TALVEX_GALLERY_DATA));
    parser.addOption(screenshot);
    parser.addOption(data);
    // Ends the program itself for --help and for unknown options, so the code below sees only
    // valid arguments.
    parser.process(app);

    // The path is made absolute before the working folder changes below. Started in /tmp,
    // "--screenshot a.png" means /tmp/a.png; resolved later, it would land in the data folder.
    const QString screenshotPath = parser.isSet(screenshot) ? QFileInfo(parser.value(screenshot)).absoluteFilePath()
                                                            : QString();
    // A data folder that does not exist is passed over, and the program goes on in the folder it
    // was started from.
    if (QDir(parser.value(data)).exists())
        QDir::setCurrent(parser.value(data));
    // Loaded after the change of folder, so that relative paths are looked up in the data folder.
    app.setStyleSheet(loadStyleSheet());

    QWidget gallery;
    gallery.setWindowTitle(QStringLiteral("Talvex widgets"));
    // The selector limits the background to the widget with this object name; a bare rule would
    // also apply to its children. WA_StyledBackground below makes the plain widget paint it.
    gallery.setStyleSheet(QStringLiteral("#gallery{background:#eef2f6;}"));
    gallery.setObjectName(QStringLiteral("gallery"));
    gallery.setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(&gallery);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(titleStrip(&gallery));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    auto *treeColumn = new QVBoxLayout;
    treeColumn->addWidget(new Label(QStringLiteral("Channels"), &gallery));
    auto *tree = new GroupPosTree(&gallery);
    fillSampleTree(tree);
    tree->setFixedWidth(220);
    treeColumn->addWidget(tree);
    body->addLayout(treeColumn);

    auto *tableColumn = new QVBoxLayout;
    tableColumn->addWidget(new Label(QStringLiteral("Devices"), &gallery));
    auto *table = new QTableWidget(&gallery);
    fillSampleTable(table);
    table->setFixedWidth(660);
    tableColumn->addWidget(table);
    body->addLayout(tableColumn);

    auto *controls = controlsColumn(&gallery);
    controls->setFixedWidth(240);
    body->addWidget(controls);
    outer->addLayout(body);
    gallery.resize(1200, 420);

    auto *openBox = new QPushButton(QStringLiteral("Message box..."), controls);
    openBox->setFixedSize(120, 25);
    controls->layout()->addWidget(openBox);
    // Clicking only demonstrates the box: the answer is dropped and nothing is deleted.
    QObject::connect(openBox, &QPushButton::clicked, [] {
        YMessageBox::showMessage(nullptr, QStringLiteral("Notice Message"),
                                 QStringLiteral("Delete the selected device and all of its channels?"),
                                 YMessageBox::Yes | YMessageBox::No);
    });

    gallery.show();
    if (screenshotPath.isEmpty())
        return app.exec();

    // Lets the window finish its pending layout and paint work before it is grabbed.
    QApplication::processEvents();
    const QImage image = composeScreenshot(&gallery);
    // The format is named outright, so the file is a PNG whatever its suffix. A failed save
    // becomes exit code 1.
    return image.save(screenshotPath, "PNG") ? 0 : 1;
}
