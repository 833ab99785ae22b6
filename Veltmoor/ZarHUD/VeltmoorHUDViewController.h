#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <optional>

// Colours of a card HUD.
enum class HUDStyle { light, dark };
// What a card HUD reports: a result, or a wait that later turns into one.
enum class HUDType { success, error, loading };

// The card HUD: a rounded card with a large image and a line of text. A result card shows briefly, shrinks into a
// circle around its image and then flies to a point (shrinking to a fifth) or simply goes; a loading card waits
// for its outcome, cross-fades to it and goes two seconds or so later. Made and removed by VeltmoorHUD.
class VeltmoorHUDViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit VeltmoorHUDViewController(QObject* parent = nullptr);
    ~VeltmoorHUDViewController() override;

    static constexpr double shrinkAnimationDuration = 0.3;
    static constexpr double pointAnimationDuration = 0.4;
    static inline const QString successImageName = QStringLiteral("checkmark_big");
    static inline const QString errorImageName = QStringLiteral("x_big");
    static inline const QString loadingImage = QStringLiteral("circle");

    HUDStyle currentStyle = HUDStyle::light;
    HUDType currentType = HUDType::success;
    // Where the card flies at its end, in the root view's coordinates; none: it just goes.
    std::optional<QPointF> destinationCoordinate;
    QString message;

    platform::View* hudContainerView() const { return m_container; }
    platform::Label* hudTitleLabel() const { return m_titleLabel; }
    platform::ImageView* hudImageView() const { return m_imageView; }
    // Insets of the image from the card's top, leading and trailing edges.
    double imgTop() const { return m_imgTop; }
    double imgLeading() const { return m_imgLeading; }
    double imgTrailing() const { return m_imgTrailing; }
    double imgLeadingOriginalConstant() const { return m_imgLeadingOriginalConstant; }
    double containerViewWidth() const { return m_containerViewWidth; }

    // Turns a loading card into its outcome and ends it 2 s later (2.5 s for more than three words).
    void transferFromLoadingToComplete(bool success, const QString& message);
    // Draws the card into a circle around its image, then ends it.
    void shrinkButtonTapped();
    // Flies the card to its destination, or takes it away when it has none.
    void animateToDestination();
    void applyCurrentStyle();

    // Words between single spaces; runs of spaces make no empty words.
    static int wordCount(const QString& text);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

private:
    void layoutCard();
    void finish(bool animated);

    QPointer<platform::View> m_container;
    QPointer<platform::Label> m_titleLabel;
    QPointer<platform::ImageView> m_imageView;
    double m_imgTop = 0;
    double m_imgLeading = 0;
    double m_imgTrailing = 0;
    double m_imgLeadingOriginalConstant = 0;
    double m_containerViewWidth = 0;
    bool m_shouldChangeCornerRadiusInLayoutSubViews = true;
    bool m_insetsSet = false;
    bool m_flying = false;
    bool m_ended = false;
};
