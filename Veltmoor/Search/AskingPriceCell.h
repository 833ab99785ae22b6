#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <QPointer>

#include <optional>

class AskingPriceCell;
class SearchModel;

// What an asking-price row reports to its owner.
class AskingPriceCellDelegate : public platform::Delegate
{
public:
    virtual ~AskingPriceCellDelegate() = default;
    // A field began editing; always true.
    virtual void askingPriceCell(AskingPriceCell* cell, bool isEditing) = 0;
    // A field ended editing with this amount; none when it holds no digits.
    virtual void askingPriceCellDidSetMinimumPrice(AskingPriceCell* cell, std::optional<qint64> price) = 0;
    virtual void askingPriceCellDidSetMaximumPrice(AskingPriceCell* cell, std::optional<qint64> price) = 0;
    // A field could not be left because the minimum is not below the maximum; always true.
    virtual void askingPriceCellShowsInvalidRange(AskingPriceCell* cell, bool showsInvalidRange) = 0;
};

// Two whole-dollar fields, minimum and maximum, written as currency while they are typed ($1,250,000).
// A field cannot be left while both hold prices and the minimum is not below the maximum.
class AskingPriceCell : public platform::TableViewCell, public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    // Longest text that still takes another typed character ($99,999,999).
    static constexpr int maximumGrowableLength = 11;

    explicit AskingPriceCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~AskingPriceCell() override;

    QPointer<platform::TextField> minimumPriceField;
    QPointer<platform::TextField> maximumPriceField;
    platform::DelegateRef<AskingPriceCellDelegate> delegate;

    virtual void awakeFromNib();
    void configureFor(const SearchModel& searchModel);

    // platform::TextFieldDelegate
    void textFieldDidBeginEditing(platform::TextField* textField) override;
    bool textFieldShouldReturn(platform::TextField* textField) override;
    bool textFieldShouldEndEditing(platform::TextField* textField) override;
    void textFieldDidEndEditing(platform::TextField* textField, EndReason reason) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* textField, platform::TextRange range, const QString& replacement) override;

protected:
    void layoutSubviews() override;
};
