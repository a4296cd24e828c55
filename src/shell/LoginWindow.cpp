/*
 * Shows a frameless login dialog and turns its fields into one login attempt. The constructor
 * builds, labels and connects the widgets; initLogin then presets them from the config file and
 * may start the attempt itself, while button clicks and Return end up in the same loginRightNow.
 * That method pauses in a local event loop, asks LoginAuthenticator, and on success writes the
 * config line and hands the user over before it accepts the dialog. m_passwordMasked runs through
 * all of this: it tells whether the password box holds typed text or only a placeholder for a kept
 * password, so each way of changing the box has to keep it right.
 */
#include "shell/LoginWindow.h"

#include "shell/LoginAuthenticator.h"
#include "shell/LoginConfigFile.h"
#include "widgets/Theme.h"
#include "widgets/YMessageBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const int DialogWidth = 630;
const int DialogHeight = 355;
const int HeaderHeight = 80;
// Long enough for the disabled "LOGGING" button to be painted before the check.
const int LoggingPauseMs = 200;
// The shipped theme file's sub title, here so that the translation tools find it.
const char *const ShippedSubTitle = QT_TRANSLATE_NOOP("LoginWindow", "Video Surveillance Client");
// Stands for a kept password; never a password itself.
const QString PasswordMask(8, QLatin1Char('*'));

bool isReturnKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether the key would change a line edit's text.
bool changesText(const QKeyEvent *key)
{
    // These keys are named one by one because their text is empty or a control character, which
    // the isPrint test below turns down. Arrow keys, Return and Ctrl+A fall through to false, so
    // moving about in the box or confirming it leaves a mask in place.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste)
        || key->matches(QKeySequence::Cut))
        return true;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

LoginWindow::LoginWindow(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    // Without a system frame there is no title bar, so the dialog brings its own close and
    // minimize buttons and moves itself through startDrag and dragTo.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(DialogWidth, DialogHeight);
    // Closing the dialog also deletes it, which is why loginRightNow guards itself with a QPointer
    // across its pause.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFont(Theme::instance()->getSubTitleFont());

    // Set up before buildWidgets, which copies this palette into the edits and the check box.
    m_textPalette = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        m_textPalette.setColor(group, QPalette::Text, Qt::gray);

    // The widgets must exist before anything below runs: translateLanguage, connectWidgets and the
    // filters use the member pointers without a null check.
    buildWidgets();
    m_userLabel->setText(QStringLiteral("Username:"));
    m_passwordLabel->setText(QStringLiteral("Password:"));
    translateLanguage();
    connectWidgets();

    // The dialog filters its own events too. A key that a focused child leaves unaccepted climbs
    // to the dialog and meets eventFilter there, before QDialog's own key handling.
    installEventFilter(this);
    m_closeButton->installEventFilter(this);
    m_userLabel->installEventFilter(this);
    m_passwordLabel->installEventFilter(this);
    m_passwordEdit->installEventFilter(this);
}

void LoginWindow::buildWidgets()
{
    // The rows are placed by integer division of the height: with 355, h / 4 is 88 and h / 2 is
    // 177, so the user edit starts at y 113, the password edit at 172, the check boxes at 232 and
    // the login button at 275.
    const int h = DialogHeight;

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Ends flush with the right edge (590 + 40 = 630 = DialogWidth); the minimize button fills the
    // 40 pixels to its left. A new DialogWidth needs new numbers here.
    m_closeButton->setGeometry(590, 0, 40, 30);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:transparent;background-image:url(:/sysButton/close);border-style:hidden}"
        "QPushButton:hover{border-style:hidden;background-image:url(:/sysButton/close_hover)}"
        "QPushButton:pressed{border-style:hidden;background-image:url(:/sysButton/close_pressed)}"));

    m_minButton = new QPushButton(this);
    m_minButton->setObjectName(QStringLiteral("minButton"));
    m_minButton->setGeometry(550, 0, 40, 30);
    m_minButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:transparent;background-image:url(:/sysButton/min);border-style:hidden}"
        "QPushButton:hover{background-image:url(:/sysButton/min_hover);border-style:hidden}"
        "QPushButton:pressed{background-image:url(:/sysButton/min_pressed);border-style:hidden}"));

    // The labels' own style sheet carries the size, so the client's style sheet keeps it.
    const QString labelStyle = QStringLiteral("color:gray;font-size:16px;");
    m_userLabel = new QLabel(this);
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    m_userLabel->setGeometry(110, h / 4 + 20, 100, 50);
    m_userLabel->setStyleSheet(labelStyle);
    m_passwordLabel = new QLabel(this);
    m_passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_passwordLabel->setGeometry(110, h / 2 - 10, 100, 50);
    m_passwordLabel->setStyleSheet(labelStyle);

    const QString editStyle = QStringLiteral(
        "QLineEdit{font-size:15px;padding-left:6px;}QLineEdit:hover{border: 1px solid blue;}");
    m_userEdit = new QLineEdit(this);
    m_userEdit->setObjectName(QStringLiteral("userEdit"));
    m_userEdit->setGeometry(230, h / 4 + 25, 240, 45);
    m_userEdit->setStyleSheet(editStyle);
    m_userEdit->setPalette(m_textPalette);
    m_userEdit->setFocus();
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_passwordEdit->setGeometry(230, h / 2 - 5, 240, 45);
    m_passwordEdit->setStyleSheet(editStyle);
    m_passwordEdit->setPalette(m_textPalette);
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    const QString boxStyle = QStringLiteral(
        "QCheckBox{color:gray;font-size:12px;}"
        "QCheckBox::indicator:unchecked{image:url(:/common/checkbox);}"
        "QCheckBox::indicator:checked{image:url(:/common/checkbox_checked);}");
    m_keepBox = new QCheckBox(this);
    m_keepBox->setObjectName(QStringLiteral("keepBox"));
    // Only moved, not sized: the width depends on the caption, so translateLanguage calls
    // adjustSize after setting the text.
    m_keepBox->move(230, h / 2 + 55);
    m_keepBox->setStyleSheet(boxStyle);
    m_autoBox = new QCheckBox(this);
    m_autoBox->setObjectName(QStringLiteral("autoBox"));
    m_autoBox->move(360, h / 2 + 55);
    m_autoBox->setStyleSheet(boxStyle);
    m_autoBox->setPalette(m_textPalette);

    m_loginButton = new QPushButton(this);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setGeometry(210, h - 80, 270, 50);
    const QColor colour = Theme::instance()->getColor();
    m_loginButton->setStyleSheet(
        QStringLiteral("background-color:rgb(%1,%2,%3);color:white;font:bold 18px;border-radius:8")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue()));
    m_loginButton->setCursor(Qt::PointingHandCursor);

    // Return and Enter reach the dialog's key handling whatever has the focus.
    for (QPushButton *button : {m_closeButton, m_minButton, m_loginButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_minButton->setFocusPolicy(Qt::NoFocus);
}

void LoginWindow::connectWidgets()
{
    connect(m_userEdit, &QLineEdit::textChanged, this, &LoginWindow::usernameTextChanged, Qt::QueuedConnection);
    connect(m_userEdit, &QLineEdit::textEdited, this, &LoginWindow::onUserEdited);
    connect(m_userEdit, &QLineEdit::cursorPositionChanged, this, &LoginWindow::posChanged, Qt::QueuedConnection);
    connect(m_closeButton, &QPushButton::clicked, this, &LoginWindow::closeWindow, Qt::QueuedConnection);
    connect(m_minButton, &QPushButton::clicked, this, &LoginWindow::minWindow, Qt::QueuedConnection);
    // Queued, so the slot starts from the event loop once the button has finished handling its
    // click; the local event loop in loginRightNow then does not run inside that handling.
    connect(m_loginButton, &QPushButton::clicked, this, &LoginWindow::loginRightNow, Qt::QueuedConnection);
    connect(m_autoBox, &QCheckBox::stateChanged, this, &LoginWindow::stateChangedSlot, Qt::QueuedConnection);
    connect(m_keepBox, &QCheckBox::stateChanged, this, &LoginWindow::rememberChangedSlot, Qt::QueuedConnection);
    connect(m_passwordEdit, &QLineEdit::cursorPositionChanged, this, &LoginWindow::posChanged);
    // Text put into the masked box by other means than a key (a paste from the
    // context menu) replaces the mask as a typed password.
    connect(m_passwordEdit, &QLineEdit::textEdited, this, [this] { m_passwordMasked = false; });
}

// Sets the texts again from the current state, so it can run at any time, not just at start. The
// login button's caption follows m_loggingIn first and m_autoLoginCaption second: a language
// change during an attempt still shows "LOGGING".
void LoginWindow::translateLanguage()
{
    m_userLabel->setText(tr("UserName: "));
    m_passwordLabel->setText(tr("PassWord: "));
    m_keepBox->setText(tr("Keep Password"));
    m_autoBox->setText(tr("Auto Login"));
    m_keepBox->adjustSize();
    m_autoBox->adjustSize();
    m_userEdit->setPlaceholderText(tr("ACCOUNT"));
    m_passwordEdit->setPlaceholderText(tr("PASSWORD"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_minButton->setToolTip(tr("Minimize"));
    m_minButton->setAccessibleName(tr("Minimize"));
    if (m_loggingIn)
        m_loginButton->setText(tr("LOGGING"));
    else
        m_loginButton->setText(m_autoLoginCaption ? tr("Auto Login") : tr("Login"));
}

void LoginWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        translateLanguage();
        update(); // the painted sub title
    }
    QDialog::changeEvent(event);
}

// Presets the dialog in steps that depend on each other: boxes first, then name and mask, then the
// automatic login. With "11alice" and an existing alice both boxes are ticked, the name and the
// mask are filled in and loginRightNow runs. If alice is gone, the edits stay empty and the result
// is 0.
int LoginWindow::initLogin()
{
    const LoginConfigFile::Flags flags = LoginConfigFile().read();
    if (flags.autoLogin) {
        // Both boxes are set by hand, as the slots that tie them together are queued and would run
        // only later.
        m_keepBox->setChecked(true);
        m_autoBox->setChecked(true);
        m_autoLoginCaption = true;
        m_loginButton->setText(tr("Auto Login"));
    } else {
        m_keepBox->setChecked(flags.keepPassword);
        m_autoBox->setChecked(false);
    }

    // userExists is also false when the store fails, so an unreadable store leaves the name empty
    // and thereby stops the automatic login below.
    if (m_keepBox->isChecked() && LoginAuthenticator::userExists(flags.userName)) {
        m_userEdit->setText(flags.userName);
        showMaskedPassword(flags.userName);
    }

    if (m_autoBox->isChecked() && !m_userEdit->text().isEmpty())
        return loginRightNow();
    return 0;
}

// Fills the box with setText, which does not emit textEdited; the handler that ends the masked
// state on an edit is therefore not triggered by the mask itself.
void LoginWindow::showMaskedPassword(const QString &userName)
{
    m_rememberedName = userName;
    m_passwordEdit->setText(PasswordMask);
    m_passwordMasked = true;
}

// Flag and text go together: a mask left in the box with the flag off would be checked as if it
// had been typed. A typed password is not touched, because the first test returns.
void LoginWindow::dropPasswordMask()
{
    if (!m_passwordMasked)
        return;
    m_passwordMasked = false;
    m_passwordEdit->clear();
}

// Reached through textEdited, so only when the operator edits the name, not when initLogin sets
// it. Without it, the mask kept for "alice" would let "bob" in unchecked, since login skips the
// password check for a remembered one.
void LoginWindow::onUserEdited(const QString &text)
{
    // The mask stands for the remembered user's password only.
    if (m_passwordMasked && text != m_rememberedName)
        dropPasswordMask();
}

void LoginWindow::showMessage(const QString &title, const QString &text)
{
    YMessageBox::showMessage(nullptr, title, text, YMessageBox::Ok);
}

// Also ends the "Auto Login" caption for good, so that a later language change shows "Login"
// again.
void LoginWindow::restoreLoginButton()
{
    m_autoLoginCaption = false;
    m_loginButton->setText(tr("Login"));
    m_loginButton->setEnabled(true);
}

// Runs one attempt from start to end. m_loggingIn is set before the pause and cleared after the
// check, and a Return pressed in between comes back here and leaves with 0 at the first test. Each
// refusal shows a message and leaves the dialog open for another try.
int LoginWindow::loginRightNow()
{
    if (m_loggingIn)
        return 0;
    const QString name = m_userEdit->text();
    if (name.isEmpty()) {
        showMessage(tr("Alarm"), tr("User name can not be empty!"));
        return 0;
    }

    m_loggingIn = true;
    m_loginButton->setText(tr("LOGGING"));
    m_loginButton->setEnabled(false);
    // Becomes null if the dialog is deleted while the pause below handles events.
    QPointer<LoginWindow> self(this);
    {
        // A local loop instead of a sleep: paint events still get through, so the disabled button
        // becomes visible. The timer ends the loop.
        QEventLoop pause;
        QTimer::singleShot(LoggingPauseMs, &pause, &QEventLoop::quit);
        pause.exec();
    }
    // Closed during the pause: the operator chose to leave, not to log in.
    if (!self || m_closedWhileLogging) {
        if (self)
            m_loggingIn = false;
        return 0;
    }

    const LoginAuthenticator::Result result =
        LoginAuthenticator::login(name, m_passwordEdit->text(), m_passwordMasked);
    // Cleared before the outcomes are handled, as the message boxes below run while the dialog is
    // ready for a new attempt.
    m_loggingIn = false;
    restoreLoginButton();

    switch (result.outcome) {
    case LoginAuthenticator::Outcome::LoggedIn:
    case LoginAuthenticator::Outcome::FirstUserCreated:
        // Writes the stored name from the result, not the typed text, so the next start looks up
        // the name as the users table has it.
        LoginConfigFile().write(m_keepBox->isChecked(), m_autoBox->isChecked(), result.userName);
        LoginAuthenticator::handOver(result);
        accept();
        return 1;
    case LoginAuthenticator::Outcome::EmptyName:
        showMessage(tr("Alarm"), tr("User name can not be empty!"));
        break;
    case LoginAuthenticator::Outcome::NameTooLong:
        showMessage(tr("Tip"), tr("User name is too long, at most %1 bytes are allowed!")
                                   .arg(LoginAuthenticator::MaxNameBytes));
        break;
    case LoginAuthenticator::Outcome::PasswordTooLong:
        showMessage(tr("Tip"), tr("PassWord is too long, at most %1 bytes are allowed!")
                                   .arg(LoginAuthenticator::MaxPasswordBytes));
        break;
    case LoginAuthenticator::Outcome::FirstPasswordEmpty:
        // A mask is no password to create a user with. Dropping it makes the next attempt count as
        // typed.
        dropPasswordMask();
        showMessage(tr("Tip"), tr("Please set a password for the first user!"));
        break;
    case LoginAuthenticator::Outcome::FirstNameRefused:
        showMessage(tr("Tip"), tr("Can't contains special characters!"));
        break;
    case LoginAuthenticator::Outcome::StoreFailure:
        showMessage(tr("Tip"), tr("The user database can not be read, login is not possible!"));
        break;
    case LoginAuthenticator::Outcome::UnknownUser:
        // The flag is reset by hand: clear() does not emit textEdited, so neither onUserEdited nor
        // the password box's handler would do it.
        m_passwordMasked = false;
        m_userEdit->clear();
        m_passwordEdit->clear();
        showMessage(tr("Tip"), tr("UserName is invalid!"));
        break;
    case LoginAuthenticator::Outcome::WrongPassword:
        // The name stays, so only the password has to be typed again.
        m_passwordMasked = false;
        m_passwordEdit->clear();
        showMessage(tr("Tip"), tr("PassWord is invalid!"));
        break;
    }
    return 0;
}

void LoginWindow::usernameTextChanged(const QString &text)
{
    Q_UNUSED(text)
    m_userEdit->setPalette(m_textPalette);
}

void LoginWindow::passwdTextChanged(const QString &text)
{
    const QString caption = tr("PASSWORD");
    if (text.isEmpty()) {
        m_passwordEdit->setText(caption);
        m_passwordEdit->setCursorPosition(0);
        m_passwordEdit->setEchoMode(QLineEdit::Normal);
    } else if (text.size() > caption.size() && text.endsWith(caption)) {
        m_passwordEdit->setText(text.left(1));
        m_passwordEdit->setEchoMode(QLineEdit::Password);
    }
}

void LoginWindow::posChanged(int oldPosition, int newPosition)
{
    Q_UNUSED(oldPosition)
    Q_UNUSED(newPosition)
    const QString user = m_userEdit->text();
    if (user == tr("ACCOUNT") || user == tr("Username"))
        m_userEdit->setCursorPosition(0);
    const QString password = m_passwordEdit->text();
    if (password == tr("PASSWORD") || password == tr("Password"))
        m_passwordEdit->setCursorPosition(0);
}

void LoginWindow::closeWindow()
{
    // Set before reject, so that a loginRightNow still waiting in its pause gives up instead of
    // logging in behind a closed dialog.
    if (m_loggingIn)
        m_closedWhileLogging = true;
    reject();
}

void LoginWindow::minWindow()
{
    showMinimized();
    emit minimizedWnd();
}

void LoginWindow::closeLoginWnd()
{
    hide();
    m_loginButton->setEnabled(true);
}

// Together with rememberChangedSlot this keeps the rule that automatic login implies a kept
// password: ticking "Auto Login" ticks "Keep Password", and unticking "Keep Password" unticks
// "Auto Login". The two do not chase each other, as setChecked emits nothing when the state stays
// the same.
void LoginWindow::stateChangedSlot(int state)
{
    if (state == Qt::Checked)
        m_keepBox->setChecked(true);
}

void LoginWindow::rememberChangedSlot(int state)
{
    if (state == Qt::Unchecked && m_autoBox->isChecked())
        m_autoBox->setChecked(false);
}

// Sees events of the dialog, the close button, both labels and the password edit before they do.
// Keys serve the login and the mask; mouse events on the labels move the window. True means
// handled here, false lets the receiver go on.
bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_passwordEdit) {
            // A key that changes the masked box starts a new password.
            if (m_passwordMasked && changesText(key))
                dropPasswordMask();
            // The edit still gets the key: typing "a" over the mask first empties the box, then
            // inserts "a". Return is not used up by the edit, so it climbs to the dialog and comes
            // back through this filter to start the login.
            return false;
        }
        if (isReturnKey(key->key())) {
            loginRightNow();
            return true;
        }
        // Swallowed, because QDialog would otherwise reject itself on Escape.
        if (key->key() == Qt::Key_Escape)
            return true;
        return false;
    }

    if (watched == m_userLabel || watched == m_passwordLabel) {
        auto *label = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            startDrag(mouse->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            m_dragging = false;
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_dragging)
                dragTo(mouse->globalPos());
            // Mouse positions arrive in the label's coordinates, while updateCursor compares with
            // the button's geometry in the dialog, hence mapTo.
            updateCursor(label->mapTo(this, mouse->pos()));
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginWindow::startDrag(const QPoint &globalPosition)
{
    m_dragging = true;
    m_pressPosition = globalPosition;
    m_windowPosition = pos();
}

void LoginWindow::dragTo(const QPoint &globalPosition)
{
    // Measured from the press, not from the last move, so no rounding or lost event adds up.
    // Window at (100,100), pressed at (150,120), mouse now at (170,125): the window goes to
    // (120,105). Global positions are needed because local ones shift with the moving window.
    move(m_windowPosition + (globalPosition - m_pressPosition));
}

void LoginWindow::updateCursor(const QPoint &position)
{
    // A margin of 3 pixels around the login button also shows the hand: x 207 to 482 and y 272 to
    // 327.
    const QRect nearButton = m_loginButton->geometry().adjusted(-3, -3, 3, 3);
    setCursor(nearButton.contains(position) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Serves presses on the dialog's own surface; those on the two labels are handled in eventFilter
// and do not get here.
void LoginWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        startDrag(event->globalPos());
    QDialog::mousePressEvent(event);
}

void LoginWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void LoginWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        dragTo(event->globalPos());
    updateCursor(event->pos());
    QDialog::mouseMoveEvent(event);
}

void LoginWindow::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    Theme *theme = Theme::instance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor colour = theme->getColor();
    painter.setPen(colour);
    painter.setBrush(colour);
    // The outline of drawRect reaches one pixel beyond the rectangle's size to the right and
    // below, so the rectangle is made one smaller: 629 by 79 fills the header's 630 by 80 pixels
    // exactly.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 1, HeaderHeight - 1)).adjusted(0, 0, -1, -1));

    QFont mainFont = theme->getMainTitleFont();
    mainFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    painter.setFont(mainFont);
    painter.setPen(theme->getMainTitleColor());
    painter.drawText(theme->getMainTitlePos(), theme->getMainTitle());

    painter.setFont(theme->getSubTitleFont());
    painter.setPen(theme->getSubTitleColor());
    painter.drawText(theme->getSubTitlePos(), subTitleText());
}

QString LoginWindow::subTitleText()
{
    const QString title = Theme::instance()->getSubTitle();
    // The title itself is the lookup key, and translate returns the key when it finds no entry.
    // The context must stay "LoginWindow", as in the ShippedSubTitle entry, or the shipped title
    // loses its translation.
    return QCoreApplication::translate("LoginWindow", title.toUtf8().constData());
}
