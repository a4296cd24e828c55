/*
 * Builds the home dashboard from two static tables, one row per tile, and keeps its texts, chart
 * and look current. The constructor makes the panels first, because the texts, connections, skin
 * and first chart all reach into widgets the panels create. The range selector and the timer share
 * one path: onSlotTimerEvent turns the selected index and today's date into a range, and
 * onSlotShowHistogram queries the alarm store for it and hands the chart one value per bar. A skin
 * change runs onSlotInitSkin, which ends in applyTextLook; a language change runs
 * translateLanguage.
 */
#include "shell/ContentWidget.h"

#include "core/GlobalDataCenter.h"
#include "db/SqlEventDatabase.h"
#include "shell/BarChart.h"
#include "shell/SkinButtonWidget.h"
#include "shell/SkinToolButton.h"
#include "shell/StatisticRange.h"
#include "widgets/TextContrast.h"
#include "widgets/Theme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The texts are untranslated keys, looked up when they are shown. The member pointer names the
// signal to emit, so one loop can connect every tile.
struct BusinessTileInfo
{
    const char *title;
    const char *description;
    const char *defaultPicture;
    const char *skinPicture;
    void (ContentWidget::*signal)();
};

// The same middle text goes to every business tile.
const char kIntroduction[] = QT_TRANSLATE_NOOP("ContentWidget", "function summary");

// Indexed by BusinessTile, so the rows must keep the enum's order. A row forgotten at the end
// would still compile and leave null pointers there. The last two rows name one picture twice, as
// these tiles look the same in every skin.
const BusinessTileInfo kBusinessTiles[ContentWidget::BusinessTileCount] = {
    {QT_TRANSLATE_NOOP("ContentWidget", "Monitor"), QT_TRANSLATE_NOOP("ContentWidget", "real video,alarm roll"),
     ":/toolWidget/monitor", ":/skin_toolWidget/monitor", &ContentWidget::showRealMonitorDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Event"), QT_TRANSLATE_NOOP("ContentWidget", "alarm event,log event"),
     ":/toolWidget/center", ":/skin_toolWidget/evtcenter", &ContentWidget::showEventCenterDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Playback"),
     QT_TRANSLATE_NOOP("ContentWidget", "record query,record playback"), ":/toolWidget/playback",
     ":/skin_toolWidget/playback", &ContentWidget::showRecordPlaybackDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Handle"), QT_TRANSLATE_NOOP("ContentWidget", "event handle,event query"),
     ":/toolWidget/eventpro", ":/skin_toolWidget/evtdeal", &ContentWidget::showEventDealwithDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Planning"),
     QT_TRANSLATE_NOOP("ContentWidget", "video planning,alarm planning"), ":/toolWidget/ressetup",
     ":/skin_toolWidget/ressetup", &ContentWidget::showPlanningConfigDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Resource"), QT_TRANSLATE_NOOP("ContentWidget", "device manage,device group"),
     ":/toolWidget/resource", ":/skin_toolWidget/resource", &ContentWidget::showResourseConfigDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Vistors Registration"), QT_TRANSLATE_NOOP("ContentWidget", "Access Management"),
     ":/toolWidget/vistor", ":/toolWidget/vistor", &ContentWidget::showVistorDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Profile"), QT_TRANSLATE_NOOP("ContentWidget", "Access Management"),
     ":/toolWidget/profile", ":/toolWidget/profile", &ContentWidget::showProfileDlg},
};

// Like BusinessTileInfo, but with one picture that serves every skin.
struct ToolkitTileInfo
{
    const char *caption;
    const char *picture;
    void (ContentWidget::*signal)();
};

// Indexed by ToolkitTile; the rows must keep that enum's order.
const ToolkitTileInfo kToolkitTiles[ContentWidget::ToolkitTileCount] = {
    {QT_TRANSLATE_NOOP("ContentWidget", "User manage"), ":/toolWidget/user", &ContentWidget::showUserManageDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Basic setup"), ":/toolWidget/set", &ContentWidget::showBasicSetupDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "File config"), ":/toolWidget/file", &ContentWidget::showFileSetupDlg},
    {QT_TRANSLATE_NOOP("ContentWidget", "Version info"), ":/toolWidget/copyright",
     &ContentWidget::showVersionSetupDlg},
};

// The texts of a skin page: light on a dark skin, dark on a light one.
const QColor kLightText(0xee, 0xf3, 0xf8);
const QColor kDarkText(0x24, 0x38, 0x4f);

// QT_TRANSLATE_NOOP only marks a text for the translation files. The lookup happens here, at each
// call, so the tables can stay constant while the language changes. The context must match the one
// in the marks.
QString translated(const char *text)
{
    return QCoreApplication::translate("ContentWidget", text);
}

const char kSelectorStyle[] =
    "QComboBox{ background:transparent;border:1px solid gray; }"
    "QComboBox::down-arrow{ image:url(:/common/down); }"
    "QComboBox::drop-down{ border:none;background:transparent;width:23px; }"
    // The list draws its own colours in every skin (the combo's text colour
    // follows the skin and would be light on the list's light background);
    // the row under the pointer or picked keeps white on a dark blue.
    "QListView{ background-color:rgb(250,250,250); color:#24384f;"
    " selection-background-color:#1f5f99; selection-color:#ffffff; }";

} // namespace

// The date source is set before the body runs because the first chart, drawn at the end of the
// constructor, already asks it for today.
ContentWidget::ContentWidget(QWidget *parent) : QWidget(parent), m_today([] { return QDate::currentDate(); })
{
    resize(600, 600);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, false);

    QWidget *business = createBusinessPanel();
    QWidget *statistics = createStatisticsPanel();
    QWidget *toolkit = createToolkitPanel();
    // Both right-hand panels are pinned to one width, so the extra width of a larger window goes
    // to the business panel. The toolkit's height is fixed as well, which leaves the spare height
    // of that column to the statistics.
    statistics->setFixedWidth(248);
    toolkit->setFixedWidth(248);

    m_verticalSplitter = new QSplitter(Qt::Vertical, this);
    m_verticalSplitter->addWidget(statistics);
    m_verticalSplitter->addWidget(toolkit);
    m_verticalSplitter->setStretchFactor(0, 40);
    m_verticalSplitter->setStretchFactor(1, 60);

    m_horizontalSplitter = new QSplitter(Qt::Horizontal, this);
    m_horizontalSplitter->addWidget(business);
    m_horizontalSplitter->addWidget(m_verticalSplitter);
    m_horizontalSplitter->setStretchFactor(0, 70);
    m_horizontalSplitter->setStretchFactor(1, 30);
    // Disabled handles cannot be dragged, so the split stays as laid out here. Handle 0 exists for
    // every splitter but Qt keeps it hidden, so including it does no harm.
    for (QSplitter *splitter : {m_verticalSplitter, m_horizontalSplitter}) {
        for (int i = 0; i < splitter->count(); ++i)
            splitter->handle(i)->setEnabled(false);
    }

    m_topLine = new QWidget(this);
    m_topLine->setFixedHeight(1);
    m_bottomLine = new QWidget(this);
    m_bottomLine->setFixedHeight(1);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_topLine);
    layout->addWidget(m_horizontalSplitter);
    layout->addWidget(m_bottomLine);

    translateLanguage();

    // Signal to signal: a tile's click is sent on as this widget's own signal, with no slot
    // between.
    for (int i = 0; i < BusinessTileCount; ++i)
        connect(m_businessTiles[i], &SkinButtonWidget::clicked, this, kBusinessTiles[i].signal);
    for (int i = 0; i < ToolkitTileCount; ++i)
        connect(m_toolkitTiles[i], &SkinToolButton::clicked, this, kToolkitTiles[i].signal);
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ContentWidget::onSlotTimerEvent);
    // textActivated comes from a user's choice, also when the same entry is picked again, but not
    // from setCurrentIndex. Code that changes the range itself must ask for the refresh too.
    connect(m_rangeSelector, &QComboBox::textActivated, this,
            &ContentWidget::onSlotShowStatistic);
    connect(Theme::instance(), &Theme::changedToDefaultSkin, this, &ContentWidget::onSlotInitSkin);

    // The theme's signal tells only of later changes, so the present skin is applied by hand.
    onSlotInitSkin(Theme::instance()->isDefaultSkin());
    // Fills the chart at once; the timer's first tick comes only after kRefreshIntervalMs, which
    // is 300000 ms or five minutes.
    onSlotTimerEvent();
    m_timer->start();
}

ContentWidget::~ContentWidget()
{
    m_timer->stop();
}

// Returns the strip and hands its label back through the reference, so that the caller's member
// can be given texts and colours later. The strip owns the label.
QWidget *ContentWidget::createTitleStrip(QLabel *&label, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAttribute(Qt::WA_StyledBackground);
    // The picture is loaded for its height alone. One that cannot be loaded has height 0, and the
    // strip would then not be seen.
    strip->setFixedHeight(QPixmap(QStringLiteral(":/background/content_title_bg")).height());
    label = new QLabel(strip);
    QFont titleFont = label->font();
    titleFont.setFamily(QStringLiteral("微软雅黑"));
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::Normal);
    label->setFont(titleFont);
    label->setStyleSheet(QStringLiteral("color:rgb(80,88,93)"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(10, 0, 0, 0);
    row->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return strip;
}

// Tiles start hidden and are shown only when the chosen layout places them.
QWidget *ContentWidget::createBusinessPanel()
{
    m_businessPanel = new QWidget(this);
    m_businessPanel->setObjectName(QStringLiteral("businessPanel"));
    m_businessPanel->setAttribute(Qt::WA_StyledBackground);
    m_businessStrip = createTitleStrip(m_businessTitle, m_businessPanel);
    m_businessArea = new QWidget(m_businessPanel);
    m_businessArea->setAttribute(Qt::WA_StyledBackground);

    // Every tile is made, even one the layout leaves out, because the text, skin and connection
    // loops run over the whole array without null checks.
    for (int i = 0; i < BusinessTileCount; ++i) {
        m_businessTiles[i] = new SkinButtonWidget(m_businessArea);
        m_businessTiles[i]->hide();
    }
    m_separator = new QWidget(m_businessArea);
    m_separator->setStyleSheet(QStringLiteral("background-color:#dce4eb;"));
    m_separator->setFixedHeight(1);
    // It spans the row whatever its width; a minimum of its own would make the
    // panel wider than the wide layout's window leaves it and squeeze the tiles.
    m_separator->setMinimumWidth(1);
    m_separator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_separator->hide();

    // Starts at 0, so the six-tile layout is used if the call leaves the value alone. The choice
    // is read once, here, and a change shows only in a newly made dashboard. A further layout
    // needs its own branch below, since unplaced tiles stay hidden.
    int layoutChoice = 0;
    GlobalDataCenter::instance()->getSysLayout(layoutChoice);

    auto *grid = new QGridLayout(m_businessArea);
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
    // Placing and showing go together: a tile put in the grid without show() would stay hidden
    // from the loop above.
    auto place = [&](BusinessTile tile, int row, int column, int rowSpan, int columnSpan) {
        grid->addWidget(m_businessTiles[tile], row, column, rowSpan, columnSpan, cell);
        m_businessTiles[tile]->show();
    };
    // Three rows of two tiles. Column 0 is a margin and each tile spans two columns, so the
    // stretches 1, 2, 1, 2, 1 give margin to tile to tile as 1 : 3 : 3. Of 700 free pixels that is
    // about 100, 300 and 300, before spacing and minimum sizes.
    if (layoutChoice == 0) {
        place(MonitorTile, 0, 1, 1, 2);
        place(EventTile, 0, 3, 1, 2);
        place(PlaybackTile, 1, 1, 1, 2);
        place(HandleTile, 1, 3, 1, 2);
        place(PlanningTile, 2, 1, 1, 2);
        place(ResourceTile, 2, 3, 1, 2);
        const int stretch[] = {1, 2, 1, 2, 1};
        for (int column = 0; column < 5; ++column)
            grid->setColumnStretch(column, stretch[column]);
    } else if (layoutChoice == 1) {
        // All eight tiles, starting in columns 1, 3 and 5, with the separator line between the
        // second and the last row of tiles.
        place(MonitorTile, 0, 1, 1, 1);
        place(EventTile, 0, 3, 1, 1);
        place(PlaybackTile, 0, 5, 1, 1);
        place(HandleTile, 1, 1, 1, 1);
        // Spans columns 3 to 6, so a wide tile does not have to fit in column 3 alone.
        place(VisitorsTile, 1, 3, 1, 4);
        auto *separatorRow = new QHBoxLayout;
        separatorRow->setContentsMargins(0, 0, 0, 0);
        separatorRow->addWidget(m_separator);
        m_separator->show();
        grid->addLayout(separatorRow, 2, 0, 1, 7);
        place(PlanningTile, 3, 1, 1, 1);
        place(ResourceTile, 3, 3, 1, 1);
        place(ProfileTile, 3, 5, 1, 1);
        // One entry for each grid row. The separator's row 2 gets 1 part of 13 and each tile row
        // 4: of 1300 free pixels, about 100 against 400.
        const int stretch[] = {4, 4, 1, 4};
        for (int row = 0; row < 4; ++row)
            grid->setRowStretch(row, stretch[row]);
    }

    auto *layout = new QVBoxLayout(m_businessPanel);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_businessStrip);
    layout->addWidget(m_businessArea, 1);
    return m_businessPanel;
}

QWidget *ContentWidget::createStatisticsPanel()
{
    m_statisticsPanel = new QWidget(this);
    m_statisticsPanel->setObjectName(QStringLiteral("statisticsPanel"));
    m_statisticsPanel->setAttribute(Qt::WA_StyledBackground);
    m_statisticsStrip = createTitleStrip(m_statisticsTitle, m_statisticsPanel);
    m_statisticsContent = new QWidget(m_statisticsPanel);
    m_statisticsContent->setAttribute(Qt::WA_StyledBackground);

    m_rangeSelector = new QComboBox(m_statisticsContent);
    m_rangeSelector->setFixedSize(90, 24);
    m_rangeSelector->setEditable(false);
    // The order of the entries carries the meaning: onSlotTimerEvent passes the index, not the
    // text, to StatisticRange::forSelection. Translated texts therefore do no harm, but inserting
    // or moving an entry changes which range is shown.
    m_rangeSelector->addItem(tr("Today"));
    m_rangeSelector->addItem(tr("Week"));
    m_rangeSelector->addItem(tr("Month"));
    m_rangeSelector->setAccessibleName(tr("Statistics range"));
    // Rows drawn by the list's own style sheet, not in the combo's colours.
    m_rangeSelector->setItemDelegate(new QStyledItemDelegate(m_rangeSelector));
    // Leads to eventFilter below, which drops the selector's mouse moves.
    m_rangeSelector->installEventFilter(this);

    m_chart = new BarChart(m_statisticsContent);

    auto *content = new QVBoxLayout(m_statisticsContent);
    content->setContentsMargins(4, 6, 6, 4);
    content->addWidget(m_rangeSelector, 0, Qt::AlignRight);
    content->addWidget(m_chart, 1);
    content->addStretch();

    auto *layout = new QVBoxLayout(m_statisticsPanel);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_statisticsStrip);
    layout->addWidget(m_statisticsContent, 1);
    return m_statisticsPanel;
}

QWidget *ContentWidget::createToolkitPanel()
{
    m_toolkitPanel = new QWidget(this);
    m_toolkitPanel->setObjectName(QStringLiteral("toolkitPanel"));
    m_toolkitPanel->setAttribute(Qt::WA_StyledBackground);
    m_toolkitPanel->setFixedHeight(300);
    m_toolkitStrip = createTitleStrip(m_toolkitTitle, m_toolkitPanel);
    m_toolkitTitle->setText(tr("Toolkit"));
    m_toolkitList = new QWidget(m_toolkitPanel);
    m_toolkitList->setAttribute(Qt::WA_StyledBackground);

    auto *list = new QVBoxLayout(m_toolkitList);
    list->setSpacing(1);
    list->setContentsMargins(30, 20, 0, 20);
    // The pictures are set once here and onSlotInitSkin leaves them alone. The captions come
    // later, from translateLanguage.
    for (int i = 0; i < ToolkitTileCount; ++i) {
        m_toolkitTiles[i] = new SkinToolButton(m_toolkitList);
        m_toolkitTiles[i]->setIconName(QLatin1String(kToolkitTiles[i].picture));
        list->addWidget(m_toolkitTiles[i], 0, i == 0 ? Qt::AlignLeft : (Qt::AlignLeft | Qt::AlignVCenter));
    }

    auto *layout = new QVBoxLayout(m_toolkitPanel);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolkitStrip);
    layout->addWidget(m_toolkitList, 1);
    return m_toolkitPanel;
}

// Runs once from the constructor and again at each language change. It starts from the
// untranslated keys in the tables, never from the texts on show, so it can be repeated freely.
void ContentWidget::translateLanguage()
{
    m_businessTitle->setText(translated(QT_TRANSLATE_NOOP("ContentWidget", "Business")));
    m_statisticsTitle->setText(translated(QT_TRANSLATE_NOOP("ContentWidget", "Statistics")));
    for (int i = 0; i < BusinessTileCount; ++i) {
        m_businessTiles[i]->setTexts(translated(kBusinessTiles[i].title), translated(kIntroduction),
                                     translated(kBusinessTiles[i].description));
    }
    for (int i = 0; i < ToolkitTileCount; ++i)
        m_toolkitTiles[i]->setText(translated(kToolkitTiles[i].caption));
}

// The text is ignored; the refresh reads the selector's index, which already holds the new choice
// when this signal arrives.
void ContentWidget::onSlotShowStatistic(const QString &)
{
    onSlotTimerEvent();
}

// The range is worked out anew at each call, so a dashboard left open over midnight moves to the
// new day at the next tick, at most five minutes later. m_today must hold a function: calling an
// empty one throws.
void ContentWidget::onSlotTimerEvent()
{
    const StatisticRange range = StatisticRange::forSelection(m_rangeSelector->currentIndex(), m_today());
    onSlotShowHistogram(range.start, range.end);
}

void ContentWidget::onSlotShowHistogram(const QString &tmStart, const QString &tmEnd)
{
    // One grouped query for every family; the chart shows zeros as zeros, so a
    // range without alarms never keeps the bars of the range shown before.
    const QMap<int, int> counts = SqlEventDatabase::instance()->getAlarmHistogramByType(tmStart, tmEnd);
    QMap<int, double> histogram;
    // The chart's own key list decides what is passed on. A key the query did not return becomes
    // 0, a negative count such as -1 is raised to 0, and counts under other keys are dropped.
    for (int key : BarChart::kBarKeys)
        histogram.insert(key, qMax(0, counts.value(key, 0)));
    m_chart->onSlotUpdateHistogram(histogram);
}

// Sets each sheet, width and picture for both cases, so switching back and forth leaves nothing
// over from the other skin. It needs all panels, splitters and lines to exist.
void ContentWidget::onSlotInitSkin(bool bDefault)
{
    const QString transparent = QStringLiteral("background:transparent;");
    const QString titleStrip = bDefault ? QStringLiteral("background:rgb(241,245,251)") : transparent;
    const QString white = QStringLiteral("background:rgb(255,255,255)");
    const QString panel = QStringLiteral("background:rgb(237,230,218)");

    // The default skin separates the panels by a 5-pixel transparent gap, any other by a 1-pixel
    // grey line.
    for (QSplitter *splitter : {m_horizontalSplitter, m_verticalSplitter}) {
        splitter->setHandleWidth(bDefault ? 5 : 1);
        splitter->setStyleSheet(bDefault ? QStringLiteral("QSplitter::handle{ background:transparent; }")
                                         : QStringLiteral("QSplitter::handle{ background-color:#dddddd; }"));
    }
    m_businessStrip->setStyleSheet(titleStrip);
    m_businessArea->setStyleSheet(bDefault ? white : transparent);
    m_businessPanel->setStyleSheet(bDefault ? white : transparent);
    m_statisticsStrip->setStyleSheet(titleStrip);
    m_statisticsContent->setStyleSheet(bDefault ? white : QString());
    m_statisticsPanel->setStyleSheet(bDefault ? panel : QString());
    m_toolkitStrip->setStyleSheet(titleStrip);
    m_toolkitList->setStyleSheet(bDefault ? white : transparent);
    m_toolkitPanel->setStyleSheet(bDefault ? panel : transparent);
    for (QWidget *line : {m_topLine, m_bottomLine}) {
        line->setStyleSheet(bDefault ? QString() : QStringLiteral("border:1px solid #dddddd"));
        line->setVisible(!bDefault);
    }
    // Relies on the enum's order: Monitor to Resource have a picture of their own for skins, while
    // Visitors and Profile, in the next loop, keep the default one. A new tile must go into the
    // matching part.
    for (int i = MonitorTile; i <= ResourceTile; ++i) {
        m_businessTiles[i]->setIconName(
            QLatin1String(bDefault ? kBusinessTiles[i].defaultPicture : kBusinessTiles[i].skinPicture));
    }
    for (int i = VisitorsTile; i <= ProfileTile; ++i)
        m_businessTiles[i]->setIconName(QLatin1String(kBusinessTiles[i].defaultPicture));

    // Must come after the panel sheets above: where a backing is needed it replaces them, and
    // setting them later would wipe it out.
    applyTextLook(bDefault);
    update();
}

// Chooses one text colour and one backing and spreads them over titles, tiles, selector and chart.
// In the default skin the look holds an invalid colour and a fully transparent backing, so the
// titles and the chart are given fixed colours instead and the panel sheets stay untouched.
void ContentWidget::applyTextLook(bool bDefault)
{
    // In a skin the panels are see-through, so the texts stand on the skin
    // picture: they take the colour that reads on it, and where no colour reads
    // on every part of it (a busy picture of the operator's), the panels get a
    // backing just dense enough.
    const TextContrast::Look look =
        bDefault ? TextContrast::Look{QColor(), QColor(Qt::transparent)}
                 : TextContrast::lookOver(Theme::instance()->getSkinPixmap(false).toImage(), kLightText, kDarkText);

    // name() writes the colour as #rrggbb: if kLightText is chosen, the titles get
    // "color:#eef3f8".
    const QString titleStyle =
        bDefault ? QStringLiteral("color:rgb(80,88,93)") : QStringLiteral("color:%1").arg(look.text.name());
    for (QLabel *title : {m_businessTitle, m_statisticsTitle, m_toolkitTitle})
        title->setStyleSheet(titleStyle);
    for (SkinButtonWidget *tile : m_businessTiles)
        tile->setTextColour(look.text);
    for (SkinToolButton *tile : m_toolkitTiles)
        tile->setTextColour(look.text);

    // Starts from the constant each time, so repeated skin changes do not pile up colour rules.
    // The added rule names QComboBox only, and the list keeps the colours of its own rule.
    QString selectorStyle = QLatin1String(kSelectorStyle);
    if (!bDefault) {
        selectorStyle += QStringLiteral("QComboBox{ color:%1; }").arg(look.text.name());
    }
    m_rangeSelector->setStyleSheet(selectorStyle);
    m_chart->setTextLook(bDefault ? QColor(Qt::black) : look.text, look.backing);

    // An alpha of 0 means the text reads without help, and the sheets from onSlotInitSkin stay.
    // Otherwise a backing of, say, black with alpha 120 gives "#businessPanel{
    // background:rgba(0,0,0,120); }". The object names set when the panels were made are what
    // these selectors match.
    if (look.backing.alpha() > 0) {
        const QString backing = QStringLiteral("rgba(%1,%2,%3,%4)")
                                    .arg(look.backing.red())
                                    .arg(look.backing.green())
                                    .arg(look.backing.blue())
                                    .arg(look.backing.alpha());
        // By name: a sheet without selector would lay the backing again under every child.
        for (QWidget *panel : {m_businessPanel, m_statisticsPanel, m_toolkitPanel})
            panel->setStyleSheet(QStringLiteral("#%1{ background:%2; }").arg(panel->objectName(), backing));
    }
}

// Returning true ends the event here, so the selector never sees a mouse move. Its other events,
// and those of its popup list, which is a separate widget, pass as usual.
bool ContentWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rangeSelector && event->type() == QEvent::MouseMove)
        return true;
    return QWidget::eventFilter(watched, event);
}

void ContentWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

void ContentWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_separator exists by now: Qt holds back the resize event of a widget not yet shown, so the
    // resize at the top of the constructor does not arrive here before the panels are made.
    m_separator->resize(width(), 1);
}

void ContentWidget::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed. The base class still gets it
    // afterwards, as it does every other change.
    if (event->type() == QEvent::LanguageChange)
        translateLanguage();
    QWidget::changeEvent(event);
}
