/*
 * Switches one panel between a device tree and a view-plan list, each with its own search box.
 * Only the shown pair sits in the layout, and m_shown records which pair that is, so the two show
 * slots must keep layout, visibility and that field in step. A search button reports true to start
 * a search and false to go back to the full list. The remaining connections pass signals between
 * the lists and this panel's own signals, most of them queued.
 */
#include "live/RealVideoWidget.h"

#include "core/CCommon.h"
#include "videogrid/DeviceTree.h"
#include "videogrid/ViewWidget.h"
#include "widgets/SearchButton.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

RealVideoWidget::RealVideoWidget(QWidget *parent) : QWidget(parent)
{
    // The font is set before makeSearchBox runs, because that method gives the boxes a copy of it.
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(12);

    m_viewButton = new QRadioButton(this);
    m_deviceButton = new QRadioButton(this);
    m_viewButton->setFont(m_font);
    m_deviceButton->setFont(m_font);
    // Matches the initial m_shown of DeviceList. setChecked does not emit clicked, so no switch is
    // triggered here.
    m_deviceButton->setChecked(true);

    m_deviceBox = makeSearchBox(QStringLiteral("search_lineEdit"));
    m_viewBox = makeSearchBox(QStringLiteral("search_lineEdit_view"));
    // The search buttons are constructed on the boxes, so the boxes must exist first.
    m_deviceSearch = new SearchButton(m_deviceBox);
    m_viewSearch = new SearchButton(m_viewBox);

    m_deviceTree = new DeviceTree(this);
    m_viewList = new ViewWidget(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_deviceButton);
    buttons->addWidget(m_viewButton);
    m_layout = new QVBoxLayout(this);
    m_layout->addLayout(buttons);
    m_layout->addWidget(m_deviceBox);
    m_layout->addWidget(m_deviceTree);
    // The view pair is left out of the layout as well as hidden; showView adds it on the first
    // switch.
    m_viewBox->hide();
    m_viewSearch->hide();
    m_viewList->hide();

    // clicked comes from the user's click and not from setChecked, so the setChecked calls in the
    // two show slots cannot start another switch.
    connect(m_viewButton, &QRadioButton::clicked, this, &RealVideoWidget::showView, Qt::QueuedConnection);
    connect(m_deviceButton, &QRadioButton::clicked, this, &RealVideoWidget::showDeviceTree, Qt::QueuedConnection);
    connect(this, &RealVideoWidget::wasSelected, m_deviceTree, &DeviceTree::wasSelected, Qt::QueuedConnection);
    // A queued signal stores a copy of its arguments, so PLAYDATA has to be a type that Qt's
    // meta-type system knows.
    connect(m_deviceTree, &DeviceTree::play, this, &RealVideoWidget::play, Qt::QueuedConnection);
    connect(m_deviceTree, &DeviceTree::rightKeyPlay, this, &RealVideoWidget::rightKeyPlay, Qt::QueuedConnection);
    // Not queued, unlike its neighbours: within one thread the panel's signal goes out before the
    // list's emit returns.
    connect(m_viewList, &ViewWidget::planviewDoubleClicked, this, &RealVideoWidget::planviewDoubleClicked);
    connect(m_viewList, &ViewWidget::currentSelectPlanviewId, this, &RealVideoWidget::currentSelectPlanviewId,
            Qt::QueuedConnection);
    connect(this, &RealVideoWidget::isPlayingMsg, m_deviceTree, &DeviceTree::isPlayingMsg, Qt::QueuedConnection);
    connect(m_deviceSearch, &SearchButton::searchButtonClicked, this, &RealVideoWidget::searchSlot,
            Qt::QueuedConnection);
    connect(m_viewSearch, &SearchButton::searchButtonClicked, this, &RealVideoWidget::viewSearchSlot,
            Qt::QueuedConnection);
    connect(m_deviceTree, &DeviceTree::selectChannel, this, &RealVideoWidget::selectChannel);

    retranslate();
}

// The object name doubles as the style sheet's id selector: "search_lineEdit" gives
// "QLineEdit#search_lineEdit{...}", which limits the border to that box. The panel is the box's
// parent and so deletes it.
QLineEdit *RealVideoWidget::makeSearchBox(const QString &objectName)
{
    // The box's own placeholder: the hint is never part of the typed text.
    auto *box = new QLineEdit(this);
    box->setObjectName(objectName);
    box->setFixedHeight(26);
    box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->setFont(m_font);
    box->setStyleSheet(QStringLiteral("QLineEdit#%1{border-style:solid;border-width:1px;border-color:lightgray;}")
                           .arg(objectName));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::PlaceholderText, Qt::lightGray);
    box->setPalette(palette);
    return box;
}

void RealVideoWidget::setTreeType(int type) { m_deviceTree->setTreeType(type); }

// An empty function brings back the message box, since showMessage tests the sink on each call.
void RealVideoWidget::setMessageSink(std::function<void(const QString &, const QString &)> sink)
{
    m_messageSink = std::move(sink);
}

void RealVideoWidget::showView()
{
    // A click on the button that is already checked still emits clicked; without this test the
    // pair would be taken out and added again.
    if (m_shown == ViewList)
        return;
    // removeWidget ends the layout's control but leaves the widget a visible child of the panel,
    // hence the separate hide calls below. addWidget appends, so the box must be added before the
    // list to stand above it.
    m_layout->removeWidget(m_deviceTree);
    m_layout->removeWidget(m_deviceBox);
    m_layout->addWidget(m_viewBox);
    m_layout->addWidget(m_viewList);
    m_deviceBox->hide();
    m_deviceSearch->hide();
    m_deviceTree->hide();
    m_viewList->show();
    m_viewBox->show();
    m_viewSearch->show();
    // Keeps the radio button right when the slot is called from code and not by a click.
    m_viewButton->setChecked(true);
    m_shown = ViewList;
}

void RealVideoWidget::showDeviceTree()
{
    // Also returns on a call made right after construction, as m_shown starts as DeviceList.
    if (m_shown == DeviceList)
        return;
    m_layout->removeWidget(m_viewList);
    m_layout->removeWidget(m_viewBox);
    m_layout->addWidget(m_deviceBox);
    m_layout->addWidget(m_deviceTree);
    m_viewBox->hide();
    m_viewSearch->hide();
    m_viewList->hide();
    m_deviceTree->show();
    m_deviceBox->show();
    m_deviceSearch->show();
    m_deviceButton->setChecked(true);
    m_shown = DeviceList;
}

// Returns true when the key was refused, and the caller must then stop. Only a zero-length key
// counts as empty; a key of spaces goes on to the search.
bool RealVideoWidget::refuseEmptyKey(const QString &key, SearchButton *button)
{
    if (!key.isEmpty())
        return false;
    // The button is ready to search again, not to return.
    button->setSearchMode(false);
    showMessage(tr("Alarm"), tr("The key can't be NULL!"));
    return true;
}

void RealVideoWidget::searchSlot(bool on)
{
    CCommon *bridge = CCommon::Instance();
    if (on) {
        // The key is read and checked before anything changes, so a refused search leaves the tree
        // as it was.
        const QString key = m_deviceBox->text();
        if (refuseEmptyKey(key, m_deviceSearch))
            return;
        m_deviceSearch->setReturnIcon();
        m_deviceTree->setSearchText(true, key);
        bridge->filterTree(m_deviceTree, key);
        return;
    }
    // Going back undoes the search in full: typed key, icon, the tree's stored key and the filter.
    m_deviceBox->clear();
    m_deviceSearch->setSearchIcon();
    m_deviceTree->setSearchText(false, QString());
    bridge->showAllTreeItems(m_deviceTree);
}

void RealVideoWidget::viewSearchSlot(bool on)
{
    if (on) {
        const QString key = m_viewBox->text();
        if (refuseEmptyKey(key, m_viewSearch))
            return;
        m_viewSearch->setReturnIcon();
        m_viewList->setSearchText(true, key);
        // Unlike the device tree, which the shared CCommon object filters, the view list refills
        // itself from the key.
        m_viewList->fillViewTree(true, key);
        return;
    }
    m_viewBox->clear();
    m_viewSearch->setSearchIcon();
    m_viewList->setSearchText(false, QString());
    m_viewList->fillViewTree(false, QString());
}

void RealVideoWidget::showMessage(const QString &title, const QString &text)
{
    if (m_messageSink)
        m_messageSink(title, text);
    else
        YMessageBox::showMessage(this, title, text, YMessageBox::Ok);
}

// Runs at construction and again on a language change. It touches labels and placeholders, so a
// typed key survives.
void RealVideoWidget::retranslate()
{
    m_viewButton->setText(tr("view"));
    m_deviceButton->setText(tr("point"));
    m_deviceBox->setPlaceholderText(tr("Search"));
    m_viewBox->setPlaceholderText(tr("Search"));
}

void RealVideoWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
