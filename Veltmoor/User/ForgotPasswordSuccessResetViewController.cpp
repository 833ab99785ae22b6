#include "Veltmoor/User/ForgotPasswordSuccessResetViewController.h"

#include "Veltmoor/User/AuthScreenStyle.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include <algorithm>

namespace {

QString text(const char* english)
{
    const QString key = QString::fromUtf8(english);
    return platform::localized(key, key);
}

} // namespace

ForgotPasswordSuccessResetViewController::ForgotPasswordSuccessResetViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void ForgotPasswordSuccessResetViewController::loadView()
{
    auto* root = AuthScreenStyle::makeRootView([this] { layoutRoot(); }, QStringLiteral("ForgotPasswordSuccessView"));

    m_titleLabel = AuthScreenStyle::makeTitleLabel(text("Reset password"));
    m_doneButton = AuthScreenStyle::makeLinkButton(text("DONE"), QStringLiteral("ForgotPasswordSuccessDone"));
    auto* mark = new platform::ImageView;
    if (const auto image = UIImage::named(QStringLiteral("checkmark_big")))
        mark->setImage(*image);
    mark->setContentMode(platform::ContentMode::scaleAspectFit);
    mark->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    mark->setTintColor(QColor(38, 41, 46));
    m_mark = mark;
    m_headlineLabel = AuthScreenStyle::makeTitleLabel(text("Check your e-mail"));
    m_messageLabel = AuthScreenStyle::makeBodyLabel(
        text("If an account uses this address, a link to reset your password is on its way. It may take a few "
             "minutes to arrive."));
    for (QWidget* view :
        std::initializer_list<QWidget*> { m_titleLabel, m_doneButton, m_mark, m_headlineLabel, m_messageLabel })
        root->addSubview(view);
    AuthScreenStyle::onTap(m_doneButton, this, [this] { backButtonTapped(); });
    setView(root);
}

void ForgotPasswordSuccessResetViewController::layoutRoot()
{
    platform::View* root = viewIfLoaded();
    if (!root)
        return;
    const double width = root->frame().width();
    const double height = root->frame().height();
    const platform::EdgeInsets safe = safeAreaInsets();
    const double headerTop = safe.top;
    m_titleLabel->setFrame(QRectF(80, headerTop, std::max(0.0, width - 160), AuthScreenStyle::headerHeight));
    m_doneButton->setFrame(QRectF(width - 80, headerTop + 6, 72, 44));
    const double formWidth = AuthScreenStyle::formWidth(width);
    const double left = (width - formWidth) / 2;
    const double blockHeight = 64 + 28 + 30 + 12 + 88;
    const double headerBottom = headerTop + AuthScreenStyle::headerHeight;
    const double top = std::max(headerBottom + 40, (height - blockHeight) / 2 - 40);
    m_mark->setFrame(QRectF((width - 64) / 2, top, 64, 64));
    m_headlineLabel->setFrame(QRectF(left, top + 64 + 28, formWidth, 30));
    m_messageLabel->setFrame(QRectF(left, top + 64 + 28 + 30 + 12, formWidth, 88));
}

void ForgotPasswordSuccessResetViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    AuthScreenStyle::leaveNavigationBreadcrumb(this);
}

void ForgotPasswordSuccessResetViewController::backButtonTapped()
{
    platform::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    const QList<platform::ViewController*> stack = navigation->viewControllers();
    platform::ViewController* second = stack.size() >= 2 ? stack.at(1) : nullptr;
    platform::ViewController* target = nullptr;
    if (second) {
        // The settings screen is matched by name: its subsystem need not be linked into the sign-in flow.
        if (UserManager::sharedManager().currentUser())
            target = platform::dynamicTypeName(*second) == QLatin1String("SettingsViewController") ? second : nullptr;
        else
            target = dynamic_cast<SigninViewController*>(second) ? second : nullptr;
    }
    if (target)
        navigation->popToViewController(target, true);
    else
        navigation->popToRootViewController(true);
}
