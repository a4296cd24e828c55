#include "widgets/OperateButton.h"

#include "core/GlobalDataCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

int readNetProfile()
{
    int netProfile = 0;
    GlobalDataCenter::instance()->getNetProfile(netProfile);
    return netProfile;
}

} // namespace

OperateButton::OperateButton(const QString &text, QWidget *parent) : OperateButton(text, readNetProfile(), parent)
{
}

OperateButton::OperateButton(const QString &text, int netProfile, QWidget *parent) : QWidget(parent)
{
    m_caption = new QLabel(text, this);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_caption->setFont(font);
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_caption->setStyleSheet(QStringLiteral("background-color:transparent;"));
    if (netProfile == 0)
        m_caption->resize(40, 30);
    else if (netProfile == 1)
        m_caption->resize(25, 30);

    m_button = new QPushButton(this);
    m_button->setFixedSize(16, 16);
    m_button->setAccessibleName(text);
    m_button->setToolTip(text);

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addStretch();
    m_layout->addWidget(m_caption, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addWidget(m_button, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_layout->addStretch();

    // Queued: the table may rebuild its rows (and delete this button) in answer.
    connect(m_button, &QPushButton::clicked, this, &OperateButton::button_clicked, Qt::QueuedConnection);
}

void OperateButton::setImage(const QString &image)
{
    m_button->setStyleSheet(
        QStringLiteral("QPushButton{background-color:transparent;border-style:hidden;background-image:url(%1);}"
                       "QPushButton:hover{background-color:transparent;border-style:hidden;"
                       "background-image:url(%2_hover);}"
                       "QPushButton:pressed{background-color:transparent;border-style:hidden;"
                       "background-image:url(%3_press);}")
            .arg(image, image, image));
}

void OperateButton::button_clicked()
{
    emit clicked();
}
