#include "Veltmoor/ZarHUD/HUDContentType.h"

#include "Veltmoor/ZarHUD/ZarHUDErrorView.h"
#include "Veltmoor/ZarHUD/ZarHUDProgressView.h"
#include "Veltmoor/ZarHUD/ZarHUDRotatingImageView.h"
#include "Veltmoor/ZarHUD/ZarHUDSquareBaseView.h"
#include "Veltmoor/ZarHUD/ZarHUDSuccessView.h"
#include "Veltmoor/ZarHUD/ZarHUDSystemActivityIndicatorView.h"
#include "Veltmoor/ZarHUD/ZarHUDTextView.h"

platform::View* HUDContentType::makeContentView() const
{
    switch (kind) {
    case Kind::image:
        return new ZarHUDSquareBaseView(image);
    case Kind::rotatingImage:
        return new ZarHUDRotatingImageView(image);
    case Kind::labeledSuccess:
        return new ZarHUDSuccessView(title, subtitle);
    case Kind::labeledError:
        return new ZarHUDErrorView(title, subtitle);
    case Kind::labeledProgress:
        return new ZarHUDProgressView(title, subtitle);
    case Kind::labeledImage:
        return new ZarHUDSquareBaseView(image, title, subtitle);
    case Kind::labeledRotatingImage:
        return new ZarHUDRotatingImageView(image, title, subtitle);
    case Kind::label:
        return new ZarHUDTextView(title);
    case Kind::success:
        return new ZarHUDSuccessView;
    case Kind::error:
        return new ZarHUDErrorView;
    case Kind::progress:
        return new ZarHUDProgressView;
    case Kind::systemActivity:
        return new ZarHUDSystemActivityIndicatorView;
    }
    return new ZarHUDSquareBaseView;
}
