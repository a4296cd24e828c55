/*
 * Runs the three wizard steps over one wall view, showing and hiding the decoder list and the
 * buttons as the step changes. The chosen screen count goes into the store's edit buffer on
 * leaving step 1 and again at Finish, and the bindings shown in the view are read back from that
 * buffer. Each button changes the state here first and emits signalclicked last, so a listener
 * finds currentStep() already up to date.
 */
#include "tvwall/TvWallSteps.h"

#include "tvwall/DecodingTree.h"
#include "tvwall/RichScreen.h"
#include "tvwall/TvWallManage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TvWallSteps::TvWallSteps(QWidget *parent) : QWidget(parent)
{
    // Must come before the connections, which need the buttons it creates. Called from a
    // constructor, it is this class's version that runs, even for a subclass that overrides it.
    initUi();
    connect(m_buttons[Previous], &QPushButton::clicked, this, &TvWallSteps::onPrevious);
    connect(m_buttons[Next], &QPushButton::clicked, this, &TvWallSteps::onNext);
    connect(m_buttons[Finish], &QPushButton::clicked, this, &TvWallSteps::onFinish);
    connect(m_buttons[Cancel], &QPushButton::clicked, this, [this] { emit signalclicked(Cancel); });

    TvWallManage *store = TvWallManage::Instance();
    // The buffer must be loaded and the mode set before this widget is created, as they are read
    // only once here. The view is split to the stored count first, so that the screens are there
    // when the bindings are shown.
    if (store->GetEditMode() == TvWallManage::ModifyMode) {
        m_view->splitScreen(store->GetCurrentTvSize());
        showBindings();
    }
}

void TvWallSteps::showBindings()
{
    QList<DECODINGDATA> bindings;
    TvWallManage::Instance()->GetCurrentDecodings(bindings);
    m_view->showEditBindings(bindings);
}

void TvWallSteps::initUi()
{
    m_view = new RichScreen(this);
    m_view->setWizardMode(1);
    m_decoders = new DecodingTree(this);
    m_decoders->setFixedWidth(200);
    m_decoders->hide();
    const QString sheet = QStringLiteral(
        "QPushButton{border-style:solid;border-width:1px;border-color:lightgray;}"
        "QPushButton:hover{border-style:solid;border-width:1px;border-color:lightgreen;}"
        "QPushButton:pressed{border-style:solid;border-width:1px;border-color:blue;}");
    // Taken by reference so that the array itself is filled. Its order is that of the Button enum,
    // which is also the order of the buttons from left to right.
    for (QPushButton *&button : m_buttons) {
        button = new QPushButton(this);
        button->setFixedSize(72, 24);
        button->setStyleSheet(sheet);
    }
    // Step 1 starts with Next and Cancel only.
    m_buttons[Previous]->hide();
    m_buttons[Finish]->hide();
    retranslate();

    auto *box = new QVBoxLayout(this);
    box->setSpacing(20);
    box->setContentsMargins(20, 20, 20, 20);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_view, 1);
    top->addWidget(m_decoders);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    for (QPushButton *button : m_buttons)
        buttons->addWidget(button);
    box->addLayout(top, 1);
    box->addLayout(buttons);
}

void TvWallSteps::retranslate()
{
    m_buttons[Previous]->setText(tr("Previous"));
    m_buttons[Next]->setText(tr("Next"));
    m_buttons[Finish]->setText(tr("Finish"));
    m_buttons[Cancel]->setText(tr("Cancel"));
}

void TvWallSteps::changeEvent(QEvent *event)
{
    // The first button stands for all four, since initUi creates them together before it sets any
    // text.
    if (event->type() == QEvent::LanguageChange && m_buttons[0])
        retranslate();
    QWidget::changeEvent(event);
}

void TvWallSteps::onPrevious()
{
    if (m_step == 2) {
        m_step = 1;
        // The keyboard is handed on before the hide, because hiding a focused widget moves the
        // focus at once.
        handOnKeyboard(m_buttons[Previous], m_buttons[Next]);
        m_buttons[Previous]->hide();
        m_decoders->hide();
        m_view->setCtrlBarVisible(true);
    } else if (m_step == 3) {
        m_step = 2;
        m_decoders->show();
        // Next was hidden on entering step 3 and has to be visible again before it can take the
        // keyboard from Finish.
        m_buttons[Next]->show();
        handOnKeyboard(m_buttons[Finish], m_buttons[Next]);
        m_buttons[Finish]->hide();
    }
    emit signalclicked(Previous);
}

void TvWallSteps::onNext()
{
    if (m_step == 1) {
        m_step = 2;
        // The split is settled now: drops the bindings of screens it no longer has,
        // and those screens, when the wall grows again, show no decoder.
        TvWallManage::Instance()->SetCurrentTvSize(m_view->screenCount());
        showBindings();
        m_buttons[Previous]->show();
        m_view->setCtrlBarVisible(false);
        m_decoders->show();
    } else if (m_step == 2) {
        m_step = 3;
        m_buttons[Finish]->show();
        handOnKeyboard(m_buttons[Next], m_buttons[Finish]);
        m_buttons[Next]->hide();
        m_decoders->hide();
    }
    emit signalclicked(Next);
}

void TvWallSteps::handOnKeyboard(QPushButton *going, QPushButton *forward)
{
    // Hidden with the keyboard, it would pass it on to the next button, Cancel.
    if (going->hasFocus())
        forward->setFocus(Qt::TabFocusReason);
}

void TvWallSteps::onFinish()
{
    // Finish leads directly to the wizard's save, which writes the edit buffer, so the buffer must
    // hold the view's count before the signal goes out.
    TvWallManage::Instance()->SetCurrentTvSize(m_view->screenCount());
    emit signalclicked(Finish);
}
