/*
 * Builds the e-map work area and switches it between viewing and editing. The constructor creates
 * the widgets, names the buttons, wires them up, and then enters view mode through the same slot
 * the mode button uses. The two mode slots keep the mode flag, the view's panning, scroll bars and
 * edit state, and the editing buttons in step. Editing commands go straight from their buttons to
 * slots of the map view, which reports back through its null-map signal.
 */
#include "emap/EMapMainWidget.h"

#include "emap/EMapGraphicsView.h"
#include "emap/EmapDeviceTree.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const char kButtonStyle[] =
    "QPushButton{min-width:80px; min-height:25px; border:1px solid #888888; border-radius: 3;color:#383838;"
    "background:#c8c9cd; }QPushButton::hover{ color:#333333;background:#888888; }";

} // namespace

// The initialisers run in the order the members are declared, so the splitter exists before the
// view and side panel that take it as parent, and the panel before the tree.
EMapMainWidget::EMapMainWidget(QWidget *parent)
    : QWidget(parent, Qt::SubWindow | Qt::FramelessWindowHint),
      m_layout(new QVBoxLayout(this)),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_view(new EMapGraphicsView(m_splitter)),
      m_sidePanel(new QWidget(m_splitter)),
      m_buttonBar(new QWidget(this)),
      m_tree(new EmapDeviceTree(m_sidePanel))
{
    resize(1024, 670);
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_splitter);
    m_layout->addWidget(m_buttonBar, 0, Qt::AlignBottom);

    // Adding the view first makes it index 0 and the panel index 1, which the stretch factor and
    // handle calls below rely on.
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_sidePanel);
    m_splitter->setHandleWidth(5);
    m_splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setStretchFactor(0, 1);
    // Handle 1 lies between the two panes; disabling it stops the user dragging it.
    m_splitter->handle(1)->setEnabled(false);

    // The panel keeps this width and the view takes the rest: at 1024 wide, 1024 - 12 for margins
    // - 5 for the handle - 200 leaves 807.
    m_sidePanel->setFixedWidth(200);
    auto *side = new QVBoxLayout(m_sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addWidget(m_tree);

    // The loop variable is a reference to the pointer, so each new button is stored in the array.
    for (QPushButton *&button : m_buttons) {
        button = new QPushButton(m_buttonBar);
        button->setStyleSheet(QLatin1String(kButtonStyle));
    }
    auto *bar = new QHBoxLayout(m_buttonBar);
    bar->addWidget(m_buttons[ViewMode]);
    bar->addWidget(m_buttons[EditMode]);
    // The stretch keeps the mode buttons at the left and pushes the editing buttons to the right.
    bar->addStretch();
    for (Button which : {DeleteDevice, EditMap, DeleteMap, AddHotzone, EditHotzone, DeleteHotzone})
        bar->addWidget(m_buttons[which]);
    m_buttonBar->setAttribute(Qt::WA_StyledBackground);
    m_buttonBar->setStyleSheet(QStringLiteral("QWidget{ background:#ffffff; }"));
    retranslate();

    connect(m_buttons[ViewMode], &QPushButton::clicked, this, &EMapMainWidget::onClickedPreviewMap);
    connect(m_buttons[EditMode], &QPushButton::clicked, this, &EMapMainWidget::onClickedEditMap);
    connect(m_view, &EMapGraphicsView::signalMapIsNull, this, &EMapMainWidget::onMapIsNull);
    connect(m_buttons[EditMap], &QPushButton::clicked, m_view, &EMapGraphicsView::onSlotModMap);
    connect(m_buttons[DeleteMap], &QPushButton::clicked, m_view, &EMapGraphicsView::onSlotDelMap);
    connect(m_buttons[AddHotzone], &QPushButton::clicked, m_view, &EMapGraphicsView::onSlotAddHotzone);
    connect(m_buttons[EditHotzone], &QPushButton::clicked, m_view, &EMapGraphicsView::onSlotModHotzone);
    connect(m_buttons[DeleteHotzone], &QPushButton::clicked, m_view, &EMapGraphicsView::onSlotDelHotzone);
    connect(m_buttons[DeleteDevice], &QPushButton::clicked, m_view, &EMapGraphicsView::onSlotDelDevice);

    onClickedPreviewMap();
    // The view was built before its signal was connected, so its state is asked for directly here.
    if (m_view->isMapNull()) {
        m_buttons[ViewMode]->hide();
        m_buttons[EditMode]->hide();
    }
}

void EMapMainWidget::retranslate()
{
    // The order must match the Button enum, since the index picks the button. The texts are only
    // marked here and looked up by tr() on each call, so a language change takes effect.
    static const char *const texts[ButtonCount] = {
        QT_TR_NOOP("View model"),    QT_TR_NOOP("Edit model"),   QT_TR_NOOP("Edit map"),
        QT_TR_NOOP("Delete map"),    QT_TR_NOOP("Add hotzone"),  QT_TR_NOOP("Edit hotzone"),
        QT_TR_NOOP("Delete hotzone"), QT_TR_NOOP("Delete device"),
    };
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setText(tr(texts[i]));
}

void EMapMainWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void EMapMainWidget::setEditButtonsVisible(bool visible)
{
    for (Button which : {EditMap, DeleteMap, AddHotzone, EditHotzone, DeleteHotzone, DeleteDevice})
        m_buttons[which]->setVisible(visible);
}

void EMapMainWidget::onClickedPreviewMap()
{
    m_editMode = false;
    m_view->clearSelection();
    m_view->setPanEnabled(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditButtonsVisible(false);
    m_view->setEditMode(false);
}

void EMapMainWidget::onClickedEditMap()
{
    m_editMode = true;
    m_view->setPanEnabled(false);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setEditButtonsVisible(true);
    m_view->setEditMode(true);
}

void EMapMainWidget::onMapIsNull(bool isNull)
{
    // Runs for either value of isNull, so a map appearing also ends edit mode.
    onClickedPreviewMap();
    m_buttons[ViewMode]->setVisible(!isNull);
    m_buttons[EditMode]->setVisible(!isNull);
}

void EMapMainWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#f1f1f1")));
}
