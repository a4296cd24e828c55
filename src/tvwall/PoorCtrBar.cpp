/*
 * Builds the control bar and turns its clicks into signals; the only outside data it reads is the
 * wall list of TvWallManage. initUi has to run before initConnections and refreshTvWallList, which
 * use the widgets it creates. The split buttons and kSplits run in parallel, so one index serves
 * both. While the selector is refilled, m_refilling keeps its index changes from going out as wall
 * changes.
 */
#include "tvwall/PoorCtrBar.h"

#include "tvwall/TvWallManage.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>


namespace {

QString pictureSheet(const QString &normal, const QString &hover, bool framed)
{
    const QString frame = framed ? QStringLiteral("border:none;background:rgb(67,67,67);")
                                 : QStringLiteral("border:none;background:transparent;");
    // The three texts go in with one arg call, which fills both uses of %3 and never reads a
    // percent sign inside a path as a placeholder. A pressed button shows the hover picture.
    return QStringLiteral("QPushButton{%1image:url(%2);}"
                          "QPushButton:hover{image:url(%3);}"
                          "QPushButton:pressed{image:url(%3);}")
        .arg(frame, normal, hover);
}

QPushButton *pictureButton(QWidget *parent, const QString &normal, const QString &hover, bool framed)
{
    auto *button = new QPushButton(parent);
    button->setStyleSheet(pictureSheet(normal, hover, framed));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PoorCtrBar::PoorCtrBar(QWidget *parent) : QWidget(parent)
{
    // A QWidget subclass paints a background from a style sheet only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
}

void PoorCtrBar::initUi()
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(30, 0, 30, 0);
    row->setSpacing(10);

    m_selector = new QComboBox(this);
    m_selector->setFixedWidth(100);
    m_selector->setStyleSheet(
        QStringLiteral("QComboBox{background:#323232;border:none;border-radius:10px;color:#b5b5b6;padding-left:8px;}"
                       "QComboBox::drop-down{border:none;width:18px;}"
                       "QComboBox::down-arrow{image:url(:/realCtrlBar/down_arrow1);}"
                       "QComboBox::down-arrow:hover{image:url(:/realCtrlBar/down_arrow_hover1);}"));
    row->addWidget(m_selector);

    for (int count : kSplits) {
        // Count 4 gives ":/realCtrlBar/spt4-normal" and ":/realCtrlBar/spt4-hover".
        const QString base = QStringLiteral(":/realCtrlBar/spt%1").arg(count);
        QPushButton *button = pictureButton(this, base + QStringLiteral("-normal"), base + QStringLiteral("-hover"),
                                            false);
        button->setFixedSize(24, 19);
        // Appending in kSplits order is what lets the other methods find a button's count at the
        // same index.
        m_splitButtons.append(button);
        row->addWidget(button);
    }
    row->addStretch();

    m_back = pictureButton(this, QStringLiteral(":/poorbar/poorbar_back"), QStringLiteral(":/poorbar/poorbar_back_over"),
                           true);
    m_clear = pictureButton(this, QStringLiteral(":/poorbar/poorbar_clear"),
                            QStringLiteral(":/poorbar/poorbar_clear_over"), true);
    m_send = pictureButton(this, QStringLiteral(":/poorbar/poorbar_stop"), QStringLiteral(":/poorbar/poorbar_stop_over"),
                           true);
    for (QPushButton *button : {m_back, m_clear, m_send}) {
        button->setFixedSize(30, 30);
        row->addWidget(button);
    }
    // This comes last because retranslate touches every button and the selector without checking
    // them.
    retranslate();
}

void PoorCtrBar::retranslate()
{
    m_back->setToolTip(tr("back to Live"));
    m_back->setAccessibleName(tr("back to Live"));
    m_clear->setToolTip(tr("Clear"));
    m_clear->setAccessibleName(tr("Clear"));
    m_send->setToolTip(tr("Send"));
    m_send->setAccessibleName(tr("Send"));
    for (int i = 0; i < m_splitButtons.size(); ++i)
        m_splitButtons[i]->setAccessibleName(tr("%n screen(s)", nullptr, kSplits[i]));
    // Only the placeholder entry has no id, so a single real wall keeps its own name here.
    if (m_selector->count() == 1 && !m_selector->itemData(0).isValid())
        m_selector->setItemText(0, tr("empty tvwall"));
}

void PoorCtrBar::changeEvent(QEvent *event)
{
    // m_back is null until initUi has run; an earlier language change must not reach retranslate.
    if (event->type() == QEvent::LanguageChange && m_back)
        retranslate();
    QWidget::changeEvent(event);
}

void PoorCtrBar::initConnections()
{
    for (int i = 0; i < m_splitButtons.size(); ++i) {
        // The lambda keeps its own copy of the count, as the loop variable is gone by the time of
        // a click.
        const int count = kSplits[i];
        connect(m_splitButtons[i], &QPushButton::clicked, this, [this, count] { emit signalSplitNum(count); });
    }
    connect(m_clear, &QPushButton::clicked, this, &PoorCtrBar::signalClear);
    connect(m_back, &QPushButton::clicked, this, &PoorCtrBar::signalBack);
    connect(m_send, &QPushButton::clicked, this, &PoorCtrBar::signalSend);
    connect(m_selector, qOverload<int>(&QComboBox::currentIndexChanged), this, &PoorCtrBar::slotSwitchTvwall);
}

// For 9 this gives the button at index 4. A count that is not in kSplits gives null, so callers
// that use the result directly must pass a listed one.
QPushButton *PoorCtrBar::splitButton(int count) const
{
    for (int i = 0; i < m_splitButtons.size(); ++i) {
        if (kSplits[i] == count)
            return m_splitButtons[i];
    }
    return nullptr;
}

void PoorCtrBar::refreshTvWallList()
{
    // Every entry added would otherwise load its wall: entering the page loads once.
    m_refilling = true;
    m_selector->clear();
    QList<TVWALLDATA> walls;
    TvWallManage::Instance()->GetAllTvWalls(walls);
    for (const TVWALLDATA &wall : qAsConst(walls)) {
        m_selector->addItem(wall.name(), wall.ID);
        m_selector->setItemData(m_selector->count() - 1, wall.name(), Qt::ToolTipRole);
    }
    // The placeholder carries no user data; wallIdAt turns that into 0 and retranslate recognises
    // the entry by it.
    if (walls.isEmpty())
        m_selector->addItem(tr("empty tvwall"));
    m_refilling = false;
}

int PoorCtrBar::wallIdAt(int index) const
{
    // A combo box without a current entry reports index -1.
    if (index < 0)
        return 0;
    const QVariant data = m_selector->itemData(index, Qt::UserRole);
    return data.isValid() ? data.toInt() : 0;
}

void PoorCtrBar::slotSwitchTvwall(int index)
{
    if (m_refilling)
        return;
    emit signalChangeTvwall(wallIdAt(index));
}
